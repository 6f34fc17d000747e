/*
 * Checks how the style files of the summary and the data list are read. Most tests write a small
 * file of padded `key=value` lines to a temporary folder, read it into a style object and look at
 * the fields. Reading the same object twice shows which fields a read resets and which keep their
 * earlier value. The last test reads the installed styles and checks that their columns and rows
 * fit the extent in SCALE.
 */
#include "volume/data_list/DatStyle.h"
#include "volume/summary/DrsStyle.h"

#include "route/common/Cp932.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString writeStyle(const QStringList& lines) {
  const QString path = QDir(makeTempDir()).filePath("style.qxp");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  for (const QString& l : lines) f.write(toCp932(l) + kCrLf);
  return path;
}

// Pads the key with blanks to 20 columns, so the reader has to drop the blanks before the equals
// sign. Blanks in the value are kept as given.
QString line(const QString& key, const QString& value) { return key.leftJustified(20) + u'=' + value; }

QString installed(const char* name) { return QStringLiteral(QXMOK_DATA_DIR "/SCR/") + QString::fromUtf8(name); }

} // namespace

TEST(DrsStyle, ResetsThreeKeysAndKeepsTheOthers) {
  DrsStyle st;
  ASSERT_TRUE(Drs_ReadPara(writeStyle({line("KOUPERPAGE", "12.5"), line("koushupp", "4"), line("YOKOSEN", "1"),
                                       line("FONTNOMALSIZE", "9.5"), line("FONTEXSIZE", "11"),
                                       line("SCALE", "0,0,280,195"), line("KETAY", "4.5 mm"),
                                       line("UNKNOWN", "1")}),
                           st));
  EXPECT_EQ(st.KOUPERPAGE, 12); // halves go to the even neighbour
  EXPECT_EQ(st.KOUSHUPP, 4);
  EXPECT_EQ(st.YOKOSEN, 1);
  EXPECT_FLOAT_EQ(st.FONTEXSIZE, 11);
  EXPECT_FLOAT_EQ(st.KETAY, 4.5f);
  EXPECT_DOUBLE_EQ(st.SCALE.x2, 280);
  EXPECT_TRUE(st.usable());

  // Uses the same object again: KOUSHUPP and YOKOSEN fall back to 3 and 0 because this file lacks
  // them, while KOUPERPAGE and KETAY keep what the first read stored.
  ASSERT_TRUE(Drs_ReadPara(writeStyle({line("FONTNOMALSIZE", "10")}), st));
  EXPECT_EQ(st.KOUSHUPP, 3);
  EXPECT_EQ(st.YOKOSEN, 0);
  EXPECT_FLOAT_EQ(st.FONTEXSIZE, 10); // the normal size when the file has none
  EXPECT_EQ(st.KOUPERPAGE, 12);       // kept from the read before
  EXPECT_FLOAT_EQ(st.KETAY, 4.5f);

  EXPECT_FALSE(Drs_ReadPara(QDir(makeTempDir()).filePath("missing.qxp"), st));
}

TEST(DrsStyle, AStyleThatCannotLayOutAPageIsUnusable) {
  DrsStyle st;
  ASSERT_TRUE(Drs_ReadPara(writeStyle({line("KOUPERPAGE", "0"), line("SCALE", "0,0,280,195")}), st));
  EXPECT_FALSE(st.usable());
  // KOUPERPAGE is valid now, but SCALE has three numbers instead of four. The read itself still
  // succeeds; only usable() tells that the style cannot be used.
  ASSERT_TRUE(Drs_ReadPara(writeStyle({line("KOUPERPAGE", "5"), line("SCALE", "0,0,280")}), st));
  EXPECT_FALSE(st.usable());
}

TEST(DatStyle, ReadsEveryKindOfKey) {
  DatStyle st;
  ASSERT_TRUE(Dat_ReadPara(writeStyle({line("MENBAR", "- "), line("SOKUMEIMID", u"測点 : "_qs),
                                       line("LINE1WIDTH", "2.5"), line("SOKKYOBAR", "x"), line("MIDL6", "2")}),
                           st));
  EXPECT_EQ(st.MENBAR, "- "); // texts keep their trailing blanks
  EXPECT_EQ(st.SOKUMEIMID, u"測点 : "_qs);
  EXPECT_EQ(st.LINE1WIDTH, 2);
  EXPECT_FLOAT_EQ(st.MIDL6, 2);
  st.KOUPERPAGE = 7; // as a text output leaves it
  ASSERT_TRUE(Dat_ReadPara(writeStyle({line("SOKPERPAGE", "3")}), st));
  EXPECT_EQ(st.KOUPERPAGE, 7);
}

TEST(InstalledStyles, EveryStyleOfTheSummaryAndTheDataListReads) {
  for (const char* name : {"drs11.qxp", "drs21.qxp"}) {
    DrsStyle st;
    ASSERT_TRUE(Drs_ReadPara(installed(name), st)) << name;
    EXPECT_TRUE(st.usable()) << name;
    EXPECT_EQ(st.KOUSHUPP, st.family() == 1 ? 3 : 4) << name;
    // The item rows and the subtotal slot fit the extent.
    EXPECT_LE(st.MIDL1 + st.MIDL2 + st.MIDL3 + 2 * st.KETAY * (st.KOUPERPAGE + 1), st.SCALE.y2) << name;
    // Each of the KOUSHUPP columns is an item name followed by its volume, and side by side they
    // must not pass the right edge.
    EXPECT_LE(st.KOUSHUPP * (st.KOUMEILENGTH + st.DORLENGTH), st.SCALE.x2) << name;
  }
  DatStyle list;
  ASSERT_TRUE(Dat_ReadPara(installed("dat01.qxp"), list));
  EXPECT_LE(list.MIDL1 + list.MIDL2 + list.MIDL3 + list.MIDL4 + list.MIDL5 + list.MIDL6 + 2 * list.SOKPERPAGE,
            list.SCALE.y2);
  EXPECT_LE(list.SOKCNTLENGTH + list.SOKMEILENGTH + list.SOKKYOLENGTH + list.KOUPERPAGE * list.MENLENGTH,
            list.SCALE.x2);
  DatStyle cards;
  ASSERT_TRUE(Dat_ReadPara(installed("dat11.qxp"), cards));
  // Cards have a gap between them but none after the last, so one SPWIDTH is taken off: three
  // cards need two gaps.
  EXPECT_LE(cards.SOKPERPAGE * (cards.KOULENGTH + cards.MENLENGTH + cards.SPWIDTH) - cards.SPWIDTH, cards.SCALE.x2);
}
