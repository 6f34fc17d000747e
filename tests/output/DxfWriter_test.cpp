/*
 * The tests draw through the print layer with DXF as its destination, then read the file back and
 * compare it line by line, so a change in padding, group order or number format fails them. A page
 * is opened, drawn and closed; an error met on the way is kept and comes out of DxfClose, with its
 * words in DxfErrorText. Both DxfOpen and DxfClose return -1 for success and an error code
 * otherwise. Sheet y runs down from the top of the paper and DXF y runs up, so an expected y is
 * the paper height less the margin and the drawn y.
 */
#include "output/DxfWriter.h"

#include "DxfAudit.h"
#include "support/FileSizeLimit.h"
#include "TestSheet.h"
#include "output/PrnLayer.h"
#include "route/common/Cp932.h"
#include "route/common/Figures.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

namespace {

class DxfTest : public ::testing::Test {
protected:
  // The print and DXF states are reached through global accessors and outlive a test, so they are
  // replaced whole here; otherwise the margins or origin set by one test would shift the figures
  // of the next. The three text heights differ, which lets a test tell from the height alone which
  // font class was used.
  void SetUp() override {
    Prog().PrnDest = QStringLiteral("DXF");
    Prn() = PrnState{};
    Dxf() = DxfState{};
    Dxf().DxfPaperW = 420;
    Dxf().DxfPaperH = 297;
    Dxf().DxfSizeL = 5;
    Dxf().DxfSizeN = 3.5;
    Dxf().DxfSizeS = 2.5;
    SetScaleUnit();
    SetFontClass(QStringLiteral("NORMAL"));
    dir = makeTempDir();
    file = dir + QStringLiteral("/curve.dxf");
  }

  // The scope refers to the dialogs, so it is declared after them: members are destroyed in
  // reverse order, and the scope must end while the dialogs still exist.
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};

  // The groups written between the start of the entities and the end of the file.
  QStringList entities(const QString& path) {
    QStringList all = lines(path);
    const qsizetype start = all.indexOf(QStringLiteral("ENTITIES"));
    EXPECT_GE(start, 0);
    // The name ENTITIES is followed by at least the four closing lines, a 0 with ENDSEC and a 0
    // with EOF.
    EXPECT_GE(all.size(), start + 5);
    // Those four closing lines are dropped. With ENTITIES at index 100 in a file of 105 lines the
    // length is 105 - 100 - 5 = 0, an empty section.
    return all.mid(start + 1, all.size() - start - 5);
  }

  static QStringList lines(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends with CR LF";
    // The text ends with a line break, so the split leaves an empty last part, which is removed to
    // make the last element the EOF line.
    QStringList all = fromCp932(bytes).split(QStringLiteral("\r\n"));
    all.removeLast();
    return all;
  }

  // The literals are UTF-16, so Japanese texts compare directly with the lines decoded from code
  // page 932. Codes keep their leading blanks, because the comparison is exact.
  static QStringList groups(std::initializer_list<const char16_t*> list) {
    QStringList out;
    for (const char16_t* s : list) out << QString::fromUtf16(s);
    return out;
  }

  QString dir, file;
};

// A name that holds the DXF ending is used as it stands for page 1. For later pages its last four
// characters give way to the number, so "/d/curve.DXF" becomes "/d/curve_2.dxf" with a small
// ending. A name without the ending gets a number on page 1 too.
TEST(DxfNaming, PageFileNames) {
  const struct {
    const char* name;
    int page;
    const char* file;
  } cases[] = {
      {"/d/curve.DXF", 1, "/d/curve.DXF"}, {"/d/curve.DXF", 2, "/d/curve_2.dxf"},
      {"/d/curve.dxf", 1, "/d/curve.dxf"}, {"/d/curve.dxf", 12, "/d/curve_12.dxf"},
      {"/d/curve", 1, "/d/curve_1.dxf"},   {"/d/curve", 3, "/d/curve_3.dxf"},
      {"/d/a.dxf.txt", 2, "/d/a.dxf_2.dxf"}, // ".DXF" anywhere counts, the last four go
  };
  for (const auto& c : cases)
    EXPECT_EQ(DxfPageFileName(QString::fromLatin1(c.name), c.page), QString::fromLatin1(c.file)) << c.name;
}

TEST_F(DxfTest, HeaderAndTables) {
  ASSERT_EQ(DxfOpen(file, 1), -1);
  ASSERT_EQ(DxfClose(), -1);
  const QStringList all = lines(file);
  // The code page follows the version, so that readers decode the texts as code page 932.
  EXPECT_EQ(all.mid(0, 10), groups({u"  0", u"SECTION", u"  2", u"HEADER", u"  9", u"$ACADVER", u"  1", u"AC1009",
                                    u"  9", u"$DWGCODEPAGE"}));
  EXPECT_EQ(all.mid(10, 4), groups({u"  3", u"ANSI_932", u"  9", u"$EXTMIN"}));
  // The upper limits are the paper less 10 millimetres: 420 - 10 = 410 across and 297 - 10 = 287
  // up.
  const qsizetype ext = all.indexOf(QStringLiteral("$EXTMAX"));
  EXPECT_EQ(all.mid(ext + 1, 6), groups({u" 10", u"410", u" 20", u"287", u" 30", u"0.0"}));
  const qsizetype lim = all.indexOf(QStringLiteral("$LIMMAX"));
  EXPECT_EQ(all.mid(lim + 1, 4), groups({u" 10", u"410", u" 20", u"287"}));
  // The first LAYER is the name of the table and the second starts its record, so the search is
  // made twice, the second time from one past the first hit.
  const qsizetype layer = all.indexOf(QStringLiteral("LAYER"), all.indexOf(QStringLiteral("LAYER")) + 1);
  EXPECT_EQ(all.mid(layer + 1, 8),
            groups({u"  2", u"0", u" 70", u"   64", u" 62", u"     7", u"  6", u"CONTINUOUS"}));
  const qsizetype dashed = all.indexOf(QStringLiteral("DASHED3"));
  // The two pattern parts, a dash of 3.75 and a gap of 1.25, add up to the pattern length of 5.0
  // in group 40. A change to one part must change the length with it.
  EXPECT_EQ(all.mid(dashed + 1, 14), groups({u" 70", u"    64", u"  3", u"------  ------  ------  ------  ",
                                             u" 72", u"    65", u" 73", u"     2", u" 40", u"5.0", u" 49",
                                             u"3.75", u" 49", u"-1.25"}));
  const qsizetype fss = all.indexOf(QStringLiteral("FSS"));
  EXPECT_EQ(all.mid(fss + 1, 18), groups({u" 70", u"    64", u" 40", u"0.0", u" 41", u"     1", u" 50", u"0.0",
                                          u" 71", u"     0", u" 42", u"2.5", u"  3", u"MONOTXT", u"  4",
                                          u"BIGFONT", u"  0", u"ENDTAB"}));
  // Twelve lines after the style name stands the value of group 42, as in the FSS record above:
  // STANDARD carries the normal height 3.5 and FSS the small one 2.5.
  EXPECT_EQ(all.mid(all.indexOf(QStringLiteral("STANDARD")) + 12, 1), QStringList{QStringLiteral("3.5")});
  EXPECT_EQ(all.mid(all.size() - 6), groups({u"  2", u"ENTITIES", u"  0", u"ENDSEC", u"  0", u"EOF"}));
  EXPECT_DOUBLE_EQ(Dxf().DxfTextS, 2.5);

  // A paper smaller than 10 millimetres gives negative extents.
  Dxf().DxfPaperW = 5.5;
  // Opening the same name again replaces the page written before. The width now gives 5.5 - 10 =
  // -4.5, which is written as it is and not cut off at 0.
  ASSERT_EQ(DxfOpen(file, 1), -1);
  DxfClose();
  const QStringList small = lines(file);
  EXPECT_EQ(small[small.indexOf(QStringLiteral("$EXTMAX")) + 2], u"-4.5");
}

// The margin moves x to the right, 0 + 20 = 20 and 100 + 20 = 120, and y down from the top, 297 -
// 15 - 0 = 282. Line style 3 comes out as the line type CENTER2 in group 6.
TEST_F(DxfTest, LinesAreShiftedByTheMarginsAndTurnedOverThePaper) {
  Prn().PrnOffsetX = 20;
  Prn().PrnOffsetY = 15;
  Prn().PrnScaleX = Prn().PrnScaleY = 3; // no scale reaches DXF lines
  ASSERT_EQ(DxfOpen(file, 1), -1);
  SetLineStyle(3);
  PrnLine(0, 0, 100, 0);
  // The origin is changed while the page is open and counts from the next line on: 297 - 15 - 7 -
  // 10 = 265 and 297 - 15 - 7 - 20 = 255. The line already drawn keeps its 282.
  Prn().DxfOriginY = 7;
  PrnLine(0, 10, 0, 20);
  DxfClose();
  EXPECT_EQ(entities(file),
            groups({u"  0", u"LINE", u"  8", u"0", u"  6", u"CENTER2", u" 10", u"20", u" 20", u"282", u" 11", u"120",
                    u" 21", u"282", u"  0", u"LINE", u"  8", u"0", u"  6", u"CENTER2", u" 10", u"20", u" 20",
                    u"265", u" 11", u"20", u" 21", u"255"}));
}

// Style 5 suppresses PrnLine but not PrnBox. The box becomes four LINE entities without a line
// type group, running around from its first corner and back to it; y 20 and 40 become 297 - 20 =
// 277 and 297 - 40 = 257.
TEST_F(DxfTest, TransparentLinesAreLeftOutButBoxesAreWritten) {
  ASSERT_EQ(DxfOpen(file, 1), -1);
  SetLineStyle(5);
  PrnLine(0, 0, 100, 0);
  PrnBox(10, 20, 30, 40);
  DxfClose();
  EXPECT_EQ(entities(file), groups({u"  0", u"LINE", u"  8", u"0", u" 10", u"10", u" 20", u"277", u" 11", u"30",
                                    u" 21", u"277", u"  0", u"LINE", u"  8", u"0", u" 10", u"30", u" 20", u"277",
                                    u" 11", u"30", u" 21", u"257", u"  0", u"LINE", u"  8", u"0", u" 10", u"30",
                                    u" 20", u"257", u" 11", u"10", u" 21", u"257", u"  0", u"LINE", u"  8", u"0",
                                    u" 10", u"10", u" 20", u"257", u" 11", u"10", u" 21", u"277"}));
}

// The centre moves like the end of a line, to 10 + 20 = 30 and 297 - 97 = 200, but the radius is
// written unchanged, even one as small as 0.01. The codes 10, 20 and 40 have no leading blank
// here, unlike those of lines and texts.
TEST_F(DxfTest, CirclesKeepTheirRadius) {
  Prn().PrnOffsetX = 20;
  ASSERT_EQ(DxfOpen(file, 1), -1);
  PrnCircle(10, 97, 0.01);
  DxfClose();
  EXPECT_EQ(entities(file), groups({u"  0", u"CIRCLE", u"  8", u"0", u"10", u"30", u"20", u"200", u"40", u"0.01"}));
}

// The anchor is shifted by both margins: 10.1 + 20 = 30.1 and 297 - 17 - 100 = 180. The last
// argument starts with a letter that picks the alignment and goes on with a coordinate for the
// second point. The font class in force at the call gives the height, 3.5, 2.5 or 5.
TEST_F(DxfTest, TextsWithHeightsAlignmentsAndTheExtraGroup) {
  Prn().PrnOffsetX = 20;
  Prn().PrnOffsetY = 17;
  ASSERT_EQ(DxfOpen(file, 1), -1);
  PrnText(10.1, 100, QStringLiteral("土量"));
  SetFontClass(QStringLiteral("SMALL"));
  // With "s" the number is an x, so the second point lies at 150 + 20 = 170 on the height of the
  // anchor, 180.
  PrnText(10, 100, QStringLiteral("A"), nullptr, QStringLiteral("s150"));
  SetFontClass(QStringLiteral("LARGE"));
  // With "C" the number is a y: 297 - 17 - 80 = 200 at the x of the anchor. "R50" below works
  // alike and gives 297 - 17 - 50 = 230.
  PrnText(10, 100, QStringLiteral("B"), nullptr, QStringLiteral("C80"));
  // The extra group follows the text value while its code is set. Clearing the code alone ends it,
  // even though the value 90.0 is still there for the next text.
  Prn().DxfTextExtraCode = QStringLiteral(" 50");
  Prn().DxfTextExtraValue = QStringLiteral("90.0");
  PrnText(10, 100, QStringLiteral("C"), nullptr, QStringLiteral("R50"));
  Prn().DxfTextExtraCode.clear();
  // A letter that stands for no alignment is ignored: the text is written without group 72 and
  // without a second point.
  PrnText(10, 100, QStringLiteral("D"), nullptr, QStringLiteral("x5"));
  PrnTextRight(10, 100, QStringLiteral("E"));  // not written in DXF
  PrnTextCenter(10, 100, QStringLiteral("F"), 20);
  DxfClose();
  EXPECT_EQ(entities(file),
            groups({u"  0", u"TEXT", u"  8", u"0", u" 10", u"30.1", u" 20", u"180", u" 30", u" 0.0", u" 40", u" 3.5",
                    u"  1", u"土量",
                    u"  0", u"TEXT", u"  8", u"0", u" 10", u"30", u" 20", u"180", u" 30", u" 0.0", u" 40", u" 2.5",
                    u" 72", u"   3", u" 11", u"170", u" 21", u"180", u" 31", u"0.0", u"  1", u"A",
                    u"  0", u"TEXT", u"  8", u"0", u" 10", u"30", u" 20", u"180", u" 30", u" 0.0", u" 40", u" 5",
                    u" 72", u"   4", u" 11", u"30", u" 21", u"200", u" 31", u"0.0", u"  1", u"B",
                    u"  0", u"TEXT", u"  8", u"0", u" 10", u"30", u" 20", u"180", u" 30", u" 0.0", u" 40", u" 5",
                    u" 72", u"   2", u" 11", u"30", u" 21", u"230", u" 31", u"0.0", u"  1", u"C", u" 50", u"90.0",
                    u"  0", u"TEXT", u"  8", u"0", u" 10", u"30", u" 20", u"180", u" 30", u" 0.0", u" 40", u" 5",
                    u"  1", u"D"}));
}

TEST_F(DxfTest, ATextAtAPositionThatIsNotANumberFailsTheFile) {
  ASSERT_EQ(DxfOpen(file, 1), -1);
  // The position may be given as text, and an empty one is no number. PrnText itself reports
  // nothing, so the caller learns of it from the close.
  PrnText(QString(), 10, QStringLiteral("A"));
  EXPECT_EQ(DxfClose(), DxfErrType);
  EXPECT_FALSE(DxfErrorText().isEmpty());
}

TEST_F(DxfTest, AFileThatCannotBeOpenedIsReportedUpToTheClose) {
  const QString missing = dir + QStringLiteral("/no such folder/curve.dxf");
  EXPECT_EQ(DxfOpen(missing, 1), DxfErrPath);
  EXPECT_TRUE(DxfErrorText().contains(QStringLiteral("no such folder")));
  PrnLine(0, 0, 10, 10); // the drawing goes on without a file
  PrnText(1, 2, QStringLiteral("A"));
  EXPECT_EQ(DxfClose(), DxfErrPath);
  EXPECT_FALSE(QFile::exists(missing));

  QFile::remove(file);
  ASSERT_EQ(DxfOpen(file, 1), -1); // the next opening starts clean
  EXPECT_EQ(DxfClose(), -1);
  // The close before has already ended the page, so a second one finds no open file and says so
  // instead of returning success again.
  EXPECT_EQ(DxfClose(), DxfErrBadFile); // closing twice
}

TEST_F(DxfTest, AFullDiskLeavesTheOldFileAndShowsWhy) {
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old drawing\r\n");
  }
  {
    // A LINE entity takes more than 50 bytes, so 200 of them come to over 10000 and pass the limit
    // of 4096 before the page is complete. The inner block confines the limit to this page, so
    // that the one written at the end of the test can succeed.
    FileSizeLimit limit(4096);
    ASSERT_EQ(DxfOpen(file, 1), -1);
    for (int i = 0; i < 200; ++i) PrnLine(0, i, 10, i);
    EXPECT_EQ(DxfClose(), DxfErrIo);
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "old drawing\r\n");
  EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"curve.dxf"}); // no temporary file left
  EXPECT_TRUE(dialogs.messages.empty()); // the drawing that wrote it tells, once
  EXPECT_EQ(DxfErrorText(), QStringLiteral("ファイルに書き込めません。\n") + file +
                                QStringLiteral("\nファイルの大きさが上限を超えました"));

  // Written whole, the page replaces the old file.
  ASSERT_EQ(DxfOpen(file, 1), -1);
  PrnLine(0, 0, 10, 10);
  EXPECT_EQ(DxfClose(), -1);
  EXPECT_EQ(lines(file).last(), QStringLiteral("EOF"));
}

// A coordinate that is not finite, drawn or in an alignment text, fails the page with the
// place the sheet named: the old file stays and no temporary file is left.
TEST_F(DxfTest, AFigureThatIsNotFiniteFailsThePageNamingItsPlace) {
  const double inf = std::numeric_limits<double>::infinity();
  // The figures reach the writer in three ways: as the end of a line, as the centre of a circle,
  // and as the text "sinf", where the number must first be read out of the alignment.
  const std::function<void()> draws[] = {
      [&] { PrnLine(0, 0, 10, -inf); },
      [&] { PrnCircle(std::nan(""), 0, 1); },
      [&] { PrnText(1, 2, QStringLiteral("A"), nullptr, QStringLiteral("s") + QString::number(inf)); },
  };
  for (const auto& draw : draws) {
    {
      // The old file is written anew in each round, so that a round which damaged it could not
      // hide behind the next.
      QFile old(file);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old drawing\r\n");
    }
    dialogs.messages.clear();
    ASSERT_EQ(DxfOpen(file, 1), -1);
    // The place is named before drawing, and the error text ends with it, which tells the user
    // where in the sheet to look.
    FigurePlace(QStringLiteral("NO.7"));
    // A good line goes first, so the page already has content when the bad figure makes it fail.
    PrnLine(0, 0, 10, 10);
    draw();
    EXPECT_EQ(DxfClose(), DxfErrOverflow);
    EXPECT_EQ(DxfErrorText(), QStringLiteral("オーバーフローしました。\nNO.7"));
    EXPECT_TRUE(dialogs.messages.empty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old drawing\r\n");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"curve.dxf"});
  }
}

// A text with a line break or a tab (a name read from elsewhere) stays one value line.
TEST_F(DxfTest, AControlCharacterInATextIsWrittenAsABlank) {
  ASSERT_EQ(DxfOpen(file, 1), -1);
  DxfText(1, 2, QStringLiteral("12\n13\t14\r\n15"), {});
  EXPECT_EQ(DxfClose(), -1);
  const QStringList groups = entities(file);
  ASSERT_FALSE(groups.isEmpty());
  // A carriage return and line feed together become one blank, not two: "14\r\n15" gives "14 15".
  // A break left in the value would put the following code and value lines out of step.
  EXPECT_EQ(groups.back(), "12 13 14 15");
}

TEST_F(DxfTest, ACharacterTheCodePageCannotHoldFailsThePage) {
  // The character lies outside the basic plane and takes two UTF-16 units. The refusal must name
  // it as one character, and must not name the 吉 before it, which the code page has.
  const QString yoshi = QString::fromUtf16(u"\U00020BB7");
  ASSERT_EQ(DxfOpen(file, 1), -1);
  DxfText(1, 2, QStringLiteral("吉") + yoshi, {});
  EXPECT_EQ(DxfClose(), DxfErrIo);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(DxfErrorText(), Cp932Refusal(yoshi));
}

// A page that cannot be created is named with why, as every file that cannot be written.
TEST_F(DxfTest, AFileThatCannotBeCreatedIsNamedWithWhy) {
  // A folder that bears the name of the page makes the path exist but not open for writing, which
  // is told apart from a missing parent folder by its own code and words.
  ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("taken.dxf")));
  const struct {
    QString path, why;
    Integer err;
  } cases[] = {
      {dir + "/taken.dxf", "同じ名前のフォルダがあります", DxfErrAccess},
      {dir + "/no/such/folder/x.dxf", "保存先のフォルダが見つかりません", DxfErrPath},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DxfOpen(c.path, 1), c.err);
    EXPECT_EQ(DxfClose(), c.err);
    EXPECT_EQ(DxfErrorText(), QStringLiteral("ファイルに書き込めません。\n") + c.path + u'\n' + c.why);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// Every file the writer writes is read and audited by a real DXF reader.
TEST_F(DxfTest, EzdxfReadsAndAuditsEveryPageClean) {
  // The given name already has the ending, so page 1 keeps "sheet.DXF" and pages 2 and 3 get
  // numbered names with a small ending.
  ASSERT_EQ(WriteTestDxf(dir + QStringLiteral("/sheet.DXF"), 3), -1);
  const QStringList files{dir + QStringLiteral("/sheet.DXF"), dir + QStringLiteral("/sheet_2.dxf"),
                          dir + QStringLiteral("/sheet_3.dxf")};
  for (const QString& f : files) ASSERT_TRUE(QFile::exists(f)) << f.toStdString();

  const DxfAuditResult audit = DxfAudit(files);
  // A reason to skip is looked at before the failure, so a run that gives one is reported as
  // skipped and not as failed.
  if (!audit.skip.isEmpty()) GTEST_SKIP() << audit.skip.toStdString();
  ASSERT_TRUE(audit.failure.isEmpty()) << audit.failure.toStdString();
  const std::vector<QByteArray>& reports = audit.raw;
  ASSERT_EQ(reports.size(), size_t(files.size()));
  for (size_t i = 0; i < reports.size(); ++i) {
    const QJsonObject& r = audit.reports[i];
    SCOPED_TRACE(r.value(QStringLiteral("file")).toString().toStdString());
    EXPECT_EQ(r.value(QStringLiteral("version")).toString(), u"AC1009");
    // Fixes count as failures like errors do: the page must need no repair by the reader.
    EXPECT_EQ(r.value(QStringLiteral("errors")).toInt(), 0) << reports[i].toStdString();
    EXPECT_EQ(r.value(QStringLiteral("fixes")).toInt(), 0) << reports[i].toStdString();
    const QJsonArray texts = r.value(QStringLiteral("texts")).toArray();
    // The title is taken as the first text and the turned text as the last, so an empty list has
    // to end the test before either is read.
    ASSERT_FALSE(texts.isEmpty());
    const QJsonObject title = texts.first().toObject();
    EXPECT_EQ(title.value(QStringLiteral("text")).toString(), TestSheetTitle(int(i) + 1));
    EXPECT_DOUBLE_EQ(title.value(QStringLiteral("x")).toDouble(), 25);
    // The title stands 18 below the top of a paper 210 high, which is 192 counted from the bottom.
    EXPECT_DOUBLE_EQ(title.value(QStringLiteral("y")).toDouble(), 210 - 18);
    EXPECT_DOUBLE_EQ(title.value(QStringLiteral("height")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(texts.last().toObject().value(QStringLiteral("rotation")).toDouble(), 90);
    // Four lines of the frame and eleven rules (the line of style 5 is left out), ten circles.
    const QJsonArray entities = r.value(QStringLiteral("entities")).toArray();
    EXPECT_EQ(std::count(entities.begin(), entities.end(), QJsonValue(QStringLiteral("LINE"))), 4 + 11);
    EXPECT_EQ(std::count(entities.begin(), entities.end(), QJsonValue(QStringLiteral("CIRCLE"))), 10);
  }
}

} // namespace
