/*
 * Exercises DosekiReadParam in two ways: on small style files written on the spot, and on the
 * style files in the data directory. The first test builds its lines with the two helpers below
 * and passes one DskStyle through successive reads, so its expectations depend on the order of
 * those reads. The second collects the raw keys with ReadStyleLines, then has the parser read the
 * same file.
 */
#include "sheets/accumulation/DskStyle.h"

#include "output/StyleFile.h"
#include "route/common/Cp932.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The lines are stored as CP932 with CRLF ends. The local QFile closes on return, so the content
// is flushed before the caller opens the path.
QString writeStyle(const QStringList& lines) {
  const QString path = QDir(makeTempDir()).filePath(QStringLiteral("s.qxp"));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  for (const QString& l : lines) f.write(toCp932(l) + "\r\n");
  return path;
}
// Pads the key to 20 columns and puts '=' in the 21st, so "MIDL5" is followed by 15 blanks.
// leftJustified does not cut a longer key, which would push the '=' out of place.
QString line(const QString& key, const QString& value) { return key.leftJustified(20) + u'=' + value; }

} // namespace

TEST(DskStyle, ValueForms) {
  DskStyle st;
  // Values set beforehand make a kept field distinguishable from one the read has written.
  st.KETAY = 9;
  st.KLSTMID_LFT = 7;
  st.KUBPERPAGE = 5;
  ASSERT_TRUE(DosekiReadParam(writeStyle({line("sokperpage", "25"), "SOKMEILENGTH=30", line("KUBPERPAGE", "99999"),
                                          line("UMEMODOSHI", "-1"), line("DORBAR", "  --  "), line("FUSLENGTH", "4"),
                                          line("FUSOLENGTH", "6"), line("MIDL5", "1"), line("MIDL5", "2"),
                                          line("KLSTMID_LFT", ""), line("RUILENGTH", " 12.50mm"),
                                          line("SCALE", "0,0,420,297")}),
                              st));
  EXPECT_EQ(st.SOKPERPAGE, 25);
  EXPECT_EQ(st.SOKMEILENGTH, 0);   // the key not in its columns
  EXPECT_EQ(st.KUBPERPAGE, 5);     // beyond 16 bits: unchanged
  EXPECT_EQ(st.KETAY, 9);          // not named: kept
  EXPECT_EQ(st.UMEMODOSHI, -1);
  EXPECT_EQ(st.DORBAR, QStringLiteral("  --  "));
  EXPECT_EQ(st.FUSOLENGTH, 6);     // one setting under two keys: the later line
  EXPECT_EQ(st.MIDL5, 2);
  EXPECT_EQ(st.KLSTMID_LFT, 7);    // not a number: kept
  // The blank, the unit and the trailing zero are dropped, though the field stays text.
  EXPECT_EQ(st.RUILENGTH, QStringLiteral("12.5"));
  EXPECT_TRUE(st.SCALE.usable());

  ASSERT_TRUE(DosekiReadParam(writeStyle({line("KETAY", " 3.5mm"), line("KUBPERPAGE", "8.5")}), st));
  EXPECT_EQ(st.KETAY, 3.5f);
  EXPECT_EQ(st.KUBPERPAGE, 8);
  EXPECT_EQ(st.UMEMODOSHI, 0); // every read starts it afresh
  // With 8.5 giving 8 above and 9.5 giving 10 here, halves go to the even number; neither
  // truncation nor rounding half up would pass both.
  ASSERT_TRUE(DosekiReadParam(writeStyle({line("KUBPERPAGE", "9.5")}), st));
  EXPECT_EQ(st.KUBPERPAGE, 10);

  // A successful read would turn this into 0, so a surviving -1 shows that the reset does not
  // happen when the file fails to open.
  st.UMEMODOSHI = -1;
  EXPECT_FALSE(DosekiReadParam(QDir(makeTempDir()).filePath("none.qxp"), st));
  EXPECT_EQ(st.UMEMODOSHI, -1); // a file that cannot be read changes nothing
}

// The installed files name every key their sheet reads (the table's two spellings of the
// shortage width once), and the list's style is not offered as a table layout.
TEST(DskStyle, InstalledFilesNameEveryKeyTheirSheetReads) {
  const QStringList table = {
      "CALCNO", "ORGPAPERSIZE", "ORGORIENT", "KUBPERPAGE", "SOKPERPAGE", "SCALE", "MIDL1", "MIDL2", "MIDL3", "MIDL4",
      "MIDL5", "MIDL6", "MIDL7", "SOKMEILENGTH", "SOKKYOLENGTH", "SOKKYOLENGTH2", "SOKKYOBAR", "SOKKYOBAR2",
      "DORLENGTH", "DORLENGTH2", "DORBAR", "DORBAR2", "UMEMODOSHI", "UMELENGTH", "SASHILENGTH", "RYULENGTH",
      "RYUBAR", "ZANLENGTH", "ZANBAR", "FUSOLENGTH", "FUSOBAR", "RUILENGTH", "RUIBAR", "FONTLARGESIZE",
      "FONTSMALLESIZE", "FONTNOMALSIZE", "KETAY", "SLDTOP", "SLDLFT", "SLDRGT", "SLDTOP0", "SLDLFT0", "PLSPLS"};
  const QStringList list = {
      "ORGPAPERSIZE", "ORGORIENT", "SCALE", "FONTLARGESIZE", "FONTNOMALSIZE", "LCPPAGE", "KLSTMID", "KLSTMID_LFT",
      "HSYUMID", "HSYUMID_LFT", "HSYU_LFT", "KIRIKUB_MID", "MORIKUB_MID", "KUB_MID_LFT", "KUBNAME_MID",
      "KUBNAME_MID_LFT", "HOS_MID1", "HOS_MID2", "HOS_MID_LFT", "KOUNAME1_ON", "KOUNAME1_MID", "KOUNAME1_LFT",
      "KOUNAME2_ON", "KOUNAME2_MID", "KOUNAME2_LFT", "SYUBETU_ON", "SYUBETU_MID", "SYUBETU_LFT"};
  const std::pair<const char*, const QStringList*> files[] = {
      {"dsk01.qxp", &table}, {"dsk02.qxp", &table}, {"DSK_KL01.QXP", &list}};
  // The check runs one way: a listed key must occur in the file, but extra keys pass.
  for (const auto& [name, keys] : files) {
    QStringList found;
    QString calcType;
    ASSERT_TRUE(ReadStyleLines(QStringLiteral(QXMOK_DATA_DIR "/SCR/") + name, [&](const QString& k, const QString& v) {
      found << k;
      if (k == u"CALCTYPE") calcType = v;
    }));
    for (const QString& key : *keys) EXPECT_TRUE(found.contains(key)) << name << " " << key.toStdString();
    // The pointer comparison tells table files from the list file, whose CALCTYPE may be missing
    // or anything but DSK.
    EXPECT_EQ(calcType == u"DSK", keys == &table) << name;
    // A fresh style per file, so a usable SCALE cannot be left over from the previous one.
    DskStyle st;
    ASSERT_TRUE(DosekiReadParam(QStringLiteral(QXMOK_DATA_DIR "/SCR/") + name, st));
    EXPECT_TRUE(st.SCALE.usable()) << name;
  }
}
