/*
 * Checks the text form of the centroid volume table, first as lines collected in memory, then as a
 * file. The base fixture builds a small route, lets Jdor_TxtLines hand its lines to a list, and
 * compares them literally or folded by shape() into marks that make page breaks readable. The
 * derived fixture copies the route into the global Ros(), where the file-writing entries find it,
 * and checks return values, messages and bytes. Prog() is global too, so its quote and separator
 * settings are reset around each test.
 */
#include "sheets/centroid/JdorText.h"

#include "JdorRoute.h"
#include "route/common/Cp932.h"
#include "route/common/ScriptedDialogs.h"
#include "sheets/centroid/JdorPrint.h"
#include "sheets/centroid/JdorStyle.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class TextOutput : public ::testing::Test {
protected:
  JdorRoute r;
  Long cut = r.item(QStringLiteral("切土"), ShuCut, 1);
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};

  void SetUp() override {
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
  }
  void TearDown() override {
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
  }

  QStringList lines(Integer S = 20) {
    QStringList out;
    Jdor_TxtLines(r.ros, 1, r.ros.SOKCNT, S, [&](const QString& l) { out << l; });
    return out;
  }
  // The file as a sequence of marks: H heading lines, s<n> station pairs, S page-subtotal lines,
  // T total lines, E an empty line.
  QString shape(Integer S) {
    // Relies on the quotes given by StrDquo 0: the heading is recognised by its quoted label.
    // Apart from the empty lines of page breaks, the text must come in pairs, because two lines
    // are consumed at a time.
    const QStringList l = lines(S);
    QString out;
    int stations = 0;
    const auto flush = [&] {
      if (stations) out += QStringLiteral("s%1 ").arg(stations);
      stations = 0;
    };
    for (qsizetype i = 0; i < l.size();) {
      if (l[i].isEmpty()) {
        flush();
        out += u"E ";
        ++i;
        continue;
      }
      const QString pair = l[i] + l[i + 1];
      i += 2;
      // flush() runs before the mark is appended, so the pending count lands in front of it: 19
      // pairs and a subtotal give "s19 S".
      if (pair.startsWith(u"\"名称\"")) out += (flush(), u"H ");
      else if (pair.contains(u"小　計")) out += (flush(), u"S ");
      else if (pair.contains(u"合　計")) out += (flush(), u"T ");
      else ++stations;
    }
    flush();
    return out.trimmed();
  }
  void stations(int count) {
    for (int i = 0; i < count; ++i) {
      r.no(i, "20");
      r.value(r.ros.SOKCNT, cut, 1, "10");
    }
  }
};

TEST_F(TextOutput, TheLinesCarryEveryValueOfTheRows) {
  // Station 2 starts from the R' before it, 203.5 × 20 / 200 = 20.35, and ends with its own, 202 ×
  // 20 / 200 = 20.2; their mean 20.275 times the mean area 12 gives 243.3. Station +5 has no R, so
  // L itself counts: 5 × (14 + 4) / 2 = 45.
  r.no(0, "0", "200");
  r.value(1, cut, 1, "10", "3.5");
  r.no(1, "20", "200");
  r.value(2, cut, 1, "14", "2.0");
  r.station("+", "5", "5");
  r.value(3, cut, 1, "4");
  const QStringList expected{
      u"\"名称\",\"切土\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""_qs,
      u"\"測　 点\",\"① (R)半径\",\"②  (X)センターから図心までの距離\",\"③ (R'=①＋②)図心までの距離\","
      u"\"④  (L)センターでの縦断方向距離\",\"⑤ (L=(③×④)/①)図心間の縦断方向距離\",\"平均距離\",\"断面積\","
      u"\"平均断面積\",\"立積\""_qs,
      u"\"\",\"\",\"\",\"\",\"\",0.000,\"\",\"\",\"\",\"\""_qs,
      u"\"NO.0\",200.000,3.500,203.500,0.00,0.000,0.000,10.000,5.000,0.000"_qs,
      u"\"\",\"\",\"\",\"\",\"\",20.350,\"\",\"\",\"\",\"\""_qs,
      u"\"NO.1\",200.000,2.000,202.000,20.00,20.200,20.275,14.000,12.000,243.300"_qs,
      u"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""_qs,
      u"\"+5\",\"\",\"\",\"\",5.00,5.000,5.000,4.000,9.000,45.000"_qs,
      u"\"\""_qs,
      u"\"合　計\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",288.300"_qs};
  EXPECT_EQ(lines(), expected);
}

TEST_F(TextOutput, ValuesAndNamesFollowTheLineSettings) {
  r.no(0, "0");
  r.value(1, cut, 1, "2");
  r.station("+", "5", "10");
  r.value(2, cut, 1, "4");
  r.ros.JUDOR_PRN.SOKUPDOWN = 4;
  r.ros.JUDOR_PRN.COLUPDOWN = 1;
  Prog().StrDquo = 1;
  Prog().Datakugiri = 1;
  const QStringList l = lines();
  // The values move to the upper line, but the L' column stays split: its start belongs above and
  // is blank without R, its end 10.000 remains below.
  EXPECT_EQ(l[4], u"NO.0+5\t\t\t\t10.00\t\t10.000\t4.000\t3.000\t30.000"_qs);
  EXPECT_EQ(l[5], u"\t\t\t\t\t10.000\t\t\t\t"_qs);
  EXPECT_EQ(l[7], u"合　計"_qs);
  EXPECT_EQ(l[6], u"\t\t\t\t\t\t\t\t\t30.000"_qs);
}

TEST_F(TextOutput, EveryItemBlockNamesItsStationsAlike) {
  const Long fill = r.item(QStringLiteral("盛土"), ShuFill, 2);
  r.no(0, "0");
  r.value(1, cut, 1, "2");
  r.value(1, fill, 1, "1");
  r.station("+", "5", "10");
  r.value(2, cut, 1, "4");
  r.value(2, fill, 1, "3");
  r.ros.JUDOR_PRN.SOKUPDOWN = 3;
  const QStringList l = lines();
  // The closing quote in the filter for NO.0 keeps NO.0+5 from matching it. Two hits mean that the
  // second block joins its names afresh.
  const QStringList plus = l.filter(QStringLiteral("\"NO.0+5\""));
  ASSERT_EQ(plus.size(), 2) << l.join(u'\n').toStdString();
  EXPECT_EQ(l.filter(QStringLiteral("\"NO.0\"")).size(), 2);
}

TEST_F(TextOutput, PagesBreakAfterRowsPerPageLessOneStations) {
  struct Case {
    int stations;
    Integer S;
    const char* shape;
  };
  // With S = 20 a page holds 19 stations and one closing row. After exactly 19 the total takes
  // that row; with a 20th to come a subtotal takes it. With 38 the second subtotal fills its page,
  // so the total follows alone, without a heading.
  const Case cases[] = {{5, 20, "H s5 T"},
                        {19, 20, "H s19 T E"},
                        {20, 20, "H s19 S E H s1 S T"},
                        {21, 20, "H s19 S E H s2 S T"},
                        {38, 20, "H s19 S E H s19 S E T"},
                        {2, 2, "H s1 S E H s1 S E T"},
                        // One row or less: the heading lines only at the top of the block.
                        {3, 1, "H s1 S E s1 S E s1 S E T"},
                        {3, 0, "H s1 S E s1 S E s1 S E T"},
                        {2, -5, "H s1 S E s1 S E T"}};
  for (const Case& c : cases) {
    r.ros.SokData.resize(1);
    stations(c.stations);
    EXPECT_EQ(shape(c.S), QString::fromUtf8(c.shape)) << c.stations << " stations, " << c.S << " rows";
  }
  EXPECT_EQ(Jdor_TxtRows(0), 0);
  // Row counts are held at the 16-bit limits. Wrapped instead, 100000 would become -31072 and
  // break after each station.
  EXPECT_EQ(Jdor_TxtRows(-100000), -32768);
  EXPECT_EQ(Jdor_TxtRows(100000), 32767);
}

TEST_F(TextOutput, BlocksFollowThePositionsAndStartAfresh) {
  const Long fill = r.item(QStringLiteral("盛土"), ShuFill, 3);
  stations(2);
  r.value(1, fill, 1, "6");
  const QStringList l = lines();
  // A block has 8 lines (two heading, four station, two total) plus the empty line between blocks,
  // so they begin at 0, 9 and 18. l[21] is then the third block's first station: 6 / 2 = 3, times
  // L 20 gives 60.
  EXPECT_EQ(shape(20).toStdString(), "H s2 T E H s2 T E H s2 T");
  // Position 2 holds no item: labels, names and R only.
  EXPECT_EQ(l[9], u"\"名称\""_qs);
  EXPECT_EQ(l[10], u"\"測　 点\""_qs);
  EXPECT_EQ(l[12], u"\"NO.0\",\"\""_qs);
  EXPECT_EQ(l[16], u"\"合　計\""_qs);
  // The third block's first station again takes half its own area.
  EXPECT_TRUE(l[21].endsWith(u",6.000,3.000,60.000"_qs)) << l[21].toStdString();
}

TEST_F(TextOutput, DeductionsAndExcludedStations) {
  const Long ded = r.item(QStringLiteral("控除"), ShuCutDeduct, 1);
  r.ros.KouData[size_t(cut)].PJUN[8] = 0;
  r.no(0, "0", "100");
  r.no(1, "20", "100", 1);
  r.no(2, "20", "100");
  r.value(3, ded, 1, "2.5");
  const QStringList l = lines();
  // A deduction leaves the columns between R and volume blank, and a missing volume is an empty
  // field without quotes. The excluded station keeps its two lines but shows just its name.
  EXPECT_EQ(l[3], u"\"NO.0\",100.000,\"\",\"\",\"\",\"\",\"\",\"\",\"\","_qs);
  EXPECT_EQ(l[4], u"\"\""_qs);
  EXPECT_EQ(l[5], u"\"NO.1\""_qs);
  EXPECT_EQ(l[7], u"\"NO.2\",100.000,\"\",\"\",\"\",\"\",\"\",\"\",\"\",2.500"_qs);
  EXPECT_TRUE(l.last().endsWith(u",2.500"_qs));
}

class TextFile : public TextOutput {
protected:
  QString file = QDir(makeTempDir()).filePath(QStringLiteral("jdor.txt"));
  void SetUp() override {
    TextOutput::SetUp();
    // This is a copy, so a test that adds stations to r must assign it again.
    Ros() = r.ros;
  }
};

TEST_F(TextFile, TheEntryWritesTheFileInCodePage932AndSetsTheStyleCounts) {
  stations(2);
  Ros() = r.ros;
  Prog().PrnDest = QStringLiteral("FILE");
  Ros().JUDOR_PRN.PFILE.clear(); // not consulted for text
  EXPECT_EQ(Jdor_PrintOut(1, 2, file, 7, 0), 0);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  QByteArray expected;
  for (const QString& l : lines(7)) expected += toCp932(l) + "\r\n";
  EXPECT_EQ(bytes, expected);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.startsWith(u"テキスト出力が正常に行われました"_qs));
  EXPECT_EQ(JdorStyleValues().SOKPERPAGE, 7);
  EXPECT_EQ(JdorStyleValues().KOUPERPAGE, 1);
  EXPECT_EQ(JdorStyleValues().PLSPLS, 1);
}

TEST_F(TextFile, AnotherMethodIsRefusedBeforeTheFileIsTouched) {
  stations(2);
  Ros() = r.ros;
  Ros().KEIHOU = 2;
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("kept");
  old.close();
  // The refusal returns 0 and must come before the file is opened for writing, which would empty
  // it.
  EXPECT_EQ(Jdor_TxtOut(1, 2, file, 0, 20), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"本計算は平均断面法でのみ使用可能です"_qs);
  EXPECT_EQ(dialogs.messages[0].caption, u"印刷"_qs);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "kept");
}

TEST_F(TextFile, NoItemOnTheSheetGivesAnEmptyFile) {
  stations(2);
  Ros() = r.ros;
  Ros().KouData[size_t(cut)].PJUN[8] = 0;
  // Having nothing to list still counts as a finished run: -1, an empty file and one message.
  EXPECT_EQ(Jdor_TxtOut(1, 2, file, 0, 20), -1);
  EXPECT_EQ(QFileInfo(file).size(), 0);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

} // namespace
