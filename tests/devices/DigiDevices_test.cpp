/*
 * Pins down the digitizer table and the functions that use it: the layout of the names, the list
 * offered for choice, the mapping of earlier names, the button legends and the bytes sent to set a
 * device up. The expected values are literals, so a change to the table has to be matched here.
 */
#include "devices/DigiDevices.h"

#include "devices/DigiPortLists.h"
#include "route/common/Cp932.h"
#include "shell/ProgIni.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(DigiDevices, TableShape) {
  const auto& table = DigiDevices();
  // Stops the test on a wrong size, as rows up to index 40 are read below.
  ASSERT_EQ(table.size(), 41u);
  QSet<QString> makers;
  QSet<int> formats;
  int offered = 0, noStd = 0;
  for (const DigiDevice& d : table) {
    // The maker fills 13 single-byte columns, then at least one blank, then the model.
    const QString maker = d.Name.section(u' ', 0, 0);
    // At most 12 bytes leave a blank within the 13 columns. Half-width kana take one byte in CP932
    // and kanji two, so "ﾕｰﾄ工業" has 3 + 4 = 7 bytes and needs 6 blanks.
    EXPECT_LE(lenB(maker), 12) << d.Name.toStdString();
    const QString head = fromCp932(toCp932(d.Name).left(13));
    EXPECT_EQ(head.trimmed(), maker);
    EXPECT_NE(toCp932(d.Name).at(13), ' ') << d.Name.toStdString();
    makers << maker;
    formats << d.Format;
    offered += d.Dialog;
    noStd += !d.Std;
    EXPECT_FALSE(DigiLegend(d.Name).isEmpty());
  }
  EXPECT_EQ(makers.size(), 12);
  EXPECT_EQ(formats.size(), 24);
  EXPECT_EQ(offered, 31);
  EXPECT_EQ(noStd, 13);
  EXPECT_EQ(table[40].Name, "ﾕｰﾄ工業      ﾐﾆｸﾞﾗﾌ");
  EXPECT_EQ(table[0].No, 1);
  EXPECT_EQ(table[40].No, 41);
}

TEST(DigiDevices, ModelListIsTheOfferedRows) {
  // The list begins with the entry for no device, then follows table order, so sorting it would
  // fail the test.
  QStringList offered{"なし"};
  for (const DigiDevice& d : DigiDevices())
    if (d.Dialog) offered << d.Name;
  EXPECT_EQ(SysModelNames(), offered);
  EXPECT_FALSE(SysStdSettings("なし"));
}

TEST(DigiDevices, EarlierNamesMapToRows) {
  for (const char* old : {"武藤工業     XLC No.0", "武藤工業     ALC 1998年以前製造", "武藤工業     ALC",
                          "武藤工業     ALC 1999年以降製造", "グラフテック KD･KW 0.1mm",
                          "グラフテック KD･KW 0.025mm", "ｾｲｺｰ電子工業 DH"}) {
    const DigiDevice* d = FindDigiDevice(MapDigiType(QString::fromUtf8(old)));
    // Asserted because the pointer is used on the next line.
    ASSERT_TRUE(d) << old;
    EXPECT_TRUE(d->Dialog);
  }
  EXPECT_EQ(FindDigiDevice(MapDigiType("ｾｲｺｰ電子工業 DH"))->No, 22);
}

TEST(DigiDevices, Legends) {
  EXPECT_EQ(DigiLegend("なし"), "");
  EXPECT_EQ(DigiLegend("武藤工業     TXE-1600"), ""); // names are compared whole
  EXPECT_EQ(DigiLegend("ﾕｰﾄ工業      ﾐﾆｸﾞﾗﾌ"), "( 灰色ﾎﾞﾀﾝ:読み取り 黒ﾎﾞﾀﾝ:一項目終了 F8:一筆終了 F9:一点戻る)");
  EXPECT_EQ(DigiLegend("ＴＣＣ       SD-90H"), "( C,F:読み取り D:一点戻る 8:一項目終了 9:一筆終了 )");
}

TEST(DigiDevices, InitialisationWrites) {
  // Takes the device number, which starts at 1, and turns it into the table index.
  const auto writes = [](int no, const QString& disp = {}) { return DigiInitWrites(DigiDevices()[std::size_t(no - 1)], disp); };
  using L = QList<QByteArray>;
  EXPECT_EQ(writes(1), L{"_"});
  // Display text is brought to 16 characters before the carriage return: "LEFT" gains 12 blanks,
  // and the 19 letters below lose their last three. Without a text just "_" is sent.
  EXPECT_EQ(writes(2, "CENTER          "), (L{"CENTER          \r", "_"}));
  EXPECT_EQ(writes(1, "LEFT"), (L{"LEFT            \r", "_"}));
  EXPECT_EQ(writes(1, "ABCDEFGHIJKLMNOPQRS"), (L{"ABCDEFGHIJKLMNOP\r", "_"}));
  EXPECT_EQ(writes(3), L{"_"});
  // An empty list: this device gets no writes at all.
  EXPECT_EQ(writes(7), L{});
  // Devices 10 and 11 differ in the last write alone, as do 13 and 14.
  EXPECT_EQ(writes(10), (L{"N21\r", "O2\r", "HM100\r", "R10", "B"}));
  EXPECT_EQ(writes(11), (L{"N21\r", "O2\r", "HM100\r", "R10", "A"}));
  EXPECT_EQ(writes(13), (L{"N20\r", "HM100\r", "A"}));
  EXPECT_EQ(writes(14), (L{"N20\r", "HM100\r", "B"}));
  EXPECT_EQ(writes(17), L{"A"});
  EXPECT_EQ(writes(18), L{"P"});
  EXPECT_EQ(writes(21), L{"C"});
  EXPECT_EQ(writes(23), L{"\x1b!3"});
  EXPECT_EQ(writes(24), L{"\x1b!4"});
  EXPECT_EQ(writes(28), (L{"\x1b%^4\r", "\x1b%JM100,0\r", "\x1b%P\r"}));
  EXPECT_EQ(writes(29), (L{"\x1b%^4\r", "\x1b%JM100,0\r", "\x1b%T\r", "\x1b%W10\r"}));
  EXPECT_EQ(writes(41), L{QByteArray(1, '\x06')});
}
