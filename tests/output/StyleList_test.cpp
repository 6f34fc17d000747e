/*
 * Checks the list of style files offered for one kind of sheet. BuildStyleList goes through a
 * folder, keeps the style files whose CALCTYPE is the kind's code, and returns file names and
 * display names as parallel lists, with select as the index of the stored style. The tests write
 * small files into temporary folders and cover filtering, preselection, names left out and the two
 * empty results. The last one runs on the installed styles.
 */
#include "output/StyleList.h"

#include "output/HyoSettings.h"
#include "route/common/Cp932.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

void writeStyle(const QString& dir, const QString& name, const QString& text) {
  QFile f(QDir(dir).filePath(name));
  f.open(QIODevice::WriteOnly);
  f.write(toCp932(text));
}

// Both keys are padded to put "=" in column 21. Code and name go in unchanged, so a test can pass
// blanks or lower case on purpose.
QString style(const QString& code, const QString& name) {
  return QStringLiteral("CALCTYPE            =") + code + QStringLiteral("\r\nSTYLENAME           =") +
         name + QStringLiteral("\r\n");
}

} // namespace

// The letter case of the key does not matter, but the code must match exactly: "DOR " and "dor"
// are left out. The display name comes from the first line that contains STYLENAME anywhere, as
// the text after its "=", so g.QXP is called "remark" and not "real". A file without a name is
// still listed, with an empty one.
TEST(StyleList, ListsTheFilesOfTheKindByName) {
  const QString dir = makeTempDir();
  writeStyle(dir, "a.QXP", style("DOR", QString::fromUtf16(u" 標準 A4横 ")));
  writeStyle(dir, "b.qxp", QStringLiteral("calctype            =DOR\r\n")); // no style name
  writeStyle(dir, "c.QXP", QString());                                     // empty: unreadable
  writeStyle(dir, "d.QXP", style("DOR ", "trailing blank"));
  writeStyle(dir, "e.QXP", style("dor", "lower-case code"));
  writeStyle(dir, "f.QXP", style("DRS", "other kind"));
  writeStyle(dir, "g.QXP", QStringLiteral("remark STYLENAME here=remark\r\n") + style("DOR", "real"));
  writeStyle(dir, "h.QXP", style("DOR", QString::fromUtf16(u" 標準 A4横 ")));
  writeStyle(dir, "i.txt", style("DOR", "not a style file"));
  StyleList l = BuildStyleList(dir, "DOR", "h.QXP");
  EXPECT_EQ(l.result, StyleList::Result::Listed);
  EXPECT_EQ(l.files, (QStringList{"a.QXP", "b.qxp", "g.QXP", "h.QXP"}));
  EXPECT_EQ(l.names, (QStringList{QString::fromUtf16(u"標準 A4横"), "", "remark",
                                  QString::fromUtf16(u"標準 A4横")}));
  // a.QXP and h.QXP show the same name, so the selection has to go by file name; h.QXP is at index
  // 3.
  EXPECT_EQ(l.select, 3);
}

// An empty stored name selects the first entry. A stored name that is not found is added at the
// end and selected, here at index 2 after the two real files; files holds the bare name, and just
// the display name carries the notice.
TEST(StyleList, ShowsTheStoredStyleInAnyLetterCaseOrAsMissing) {
  const QString dir = makeTempDir();
  writeStyle(dir, "DOR01.QXP", style("DOR", "one"));
  writeStyle(dir, "DOR02.QXP", style("DOR", "two"));
  EXPECT_EQ(BuildStyleList(dir, "DOR", "dor02.qxp").select, 1);
  EXPECT_EQ(BuildStyleList(dir, "DOR", "DOR02.QXP").select, 1);
  EXPECT_EQ(BuildStyleList(dir, "DOR", "").select, 0);
  for (const char* gone : {"gone.qxp", "MCV22.QXP"}) {
    const StyleList l = BuildStyleList(dir, "DOR", gone);
    EXPECT_EQ(l.files, (QStringList{"DOR01.QXP", "DOR02.QXP", gone}));
    EXPECT_EQ(l.names.last(), QString::fromLatin1(gone) + QString::fromUtf16(u"（見つかりません）"));
    EXPECT_EQ(l.select, 2);
  }
}

TEST(StyleList, LeavesOutTheReplacedNamesOfEachKind) {
  const QString dir = makeTempDir();
  for (const char* f : {"MCV21.QXP", "mcv11.qxp", "Mcv13.QXP"}) writeStyle(dir, f, style("MCV", f));
  // The files carry the code IKEI while the list is asked for I_KEI; I_MCV and IMCV differ in the
  // same way.
  for (const char* f : {"I_KEI01.QXP", "i_kei01.qxp", "I_KEI11.QXP"}) writeStyle(dir, f, style("IKEI", f));
  for (const char* f : {"I_MCV12.qxp", "I_MCV21.QXP"}) writeStyle(dir, f, style("IMCV", f));
  EXPECT_EQ(BuildStyleList(dir, "MCV", "").files, QStringList{"MCV21.QXP"});
  // Letter case counts for this kind: I_KEI01.QXP is dropped but i_kei01.qxp stays, whereas
  // mcv11.qxp and Mcv13.QXP are dropped in any case. Upper case sorts before lower case, which
  // puts I_KEI11.QXP first.
  EXPECT_EQ(BuildStyleList(dir, "I_KEI", "").files, (QStringList{"I_KEI11.QXP", "i_kei01.qxp"}));
  EXPECT_EQ(BuildStyleList(dir, "I_MCV", "").files, QStringList{"I_MCV21.QXP"});
  EXPECT_FALSE(StyleLeftOut("DOR", "MCV11.QXP"));
}

// A missing folder gives the same result as an empty one. When there are files but none of the
// kind, select is -1, so callers should look at result before using it as an index.
TEST(StyleList, TellsAnEmptyFolderFromAFolderWithoutTheKind) {
  const QString dir = makeTempDir();
  EXPECT_EQ(BuildStyleList(dir, "DAT", "").result, StyleList::Result::NoFiles);
  EXPECT_EQ(BuildStyleList(dir + "/missing", "DAT", "").result, StyleList::Result::NoFiles);
  writeStyle(dir, "x.QXP", style("DOR", "x"));
  StyleList l = BuildStyleList(dir, "DAT", "");
  EXPECT_EQ(l.result, StyleList::Result::NoneOfKind);
  EXPECT_EQ(l.select, -1);
  EXPECT_TRUE(l.files.isEmpty());
  // The program's folder stands between these two parts and varies, so the text is compared at its
  // start and end.
  EXPECT_TRUE(Scr_NotFoundMsg().startsWith(QStringLiteral("インストール先(")));
  EXPECT_TRUE(Scr_NotFoundMsg().endsWith(
      QStringLiteral("SCR/)の下に\n対応する計算表様式ファイル(*.SCR)が見つかりません")));
}

// Each kind finds the installed style that a new route names, preselected.
TEST(StyleList, InstalledStylesServeEveryKind) {
  RosData r;
  InitRosData(r);
  // Entry i belongs to HyoModes()[i]. The two lists must keep the same order and length, as the
  // loop below runs over HyoModes() and indexes this array.
  const QString pfile[] = {r.DAT_PRN.PFILE, r.DOR_PRN.PFILE, r.DRS_PRN.PFILE, r.DSK_PRN.PFILE,
                           r.MCV_PRN.PFILE, r.ZLT_PRN.PFILE, r.JSK_PRN.PFILE, r.JUDOR_PRN.PFILE,
                           "I_KEI11.QXP", r.ISYUKEI_PRN.PFILE, "I_MCV21.QXP"};
  const QString scr = QStringLiteral(QXMOK_DATA_DIR "/SCR");
  for (int i = 0; i < HyoModes().size(); ++i) {
    StyleList l = BuildStyleList(scr, HyoModes()[i], pfile[i]);
    ASSERT_EQ(l.result, StyleList::Result::Listed) << HyoModes()[i].toStdString();
    // value() returns an empty string for an index out of range, so a select of -1 fails the
    // comparison instead of crashing the test.
    EXPECT_EQ(l.files.value(l.select), pfile[i]);
    EXPECT_FALSE(l.names.value(l.select).isEmpty());
  }
}
