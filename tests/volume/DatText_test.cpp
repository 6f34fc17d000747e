/*
 * Checks Dat_TxtLines, which turns a range of stations into the lines of a text data list. The
 * fixture holds route data with two decimals and a "NO." prefix; a test adds stations and items,
 * sets values and compares the returned lines. Each station takes two lines below a two-line
 * header, so lines can be addressed by index. The quote and separator settings are global, so they
 * are reset before and after each test.
 */
#include "volume/data_list/DatText.h"

#include "DrsDatRoute.h"

#include <gtest/gtest.h>

using namespace testroute;

namespace {

struct DataListText : ::testing::Test {
  RosData r = make();
  void SetUp() override {
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
    r.SOKKETA = 2;
    r.DANKETA = 2;
    addPrefix(r, "NO.", 2);
  }
  void TearDown() override {
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
  }
};

} // namespace

TEST_F(DataListText, HeaderAndStationLines) {
  addStations(r, 3, "20");
  r.SokData[1].TANKYO = "123456.789"; // wider than 7 characters: written whole
  const Long a = addItem(r, ShuCut, 1, 1, "Cut");
  // The unused position gets no column: Cut and Fill stand side by side in the expected lines.
  addItem(r, ShuFill, 1, 3, "Fill"); // position 2 holds no item
  const Long b = 2;
  setValue(r, 1, a, 1, "1.005");
  setValue(r, 1, b, 1, "-2");
  setValue(r, 2, a, 1, "x"); // no number: "---", and no fall-back
  setValue(r, 2, a, 2, "9");
  // An excluded station keeps its number, name and distance, but its fields end there, so the 5
  // set below must not appear.
  r.SokData[3].JOGAI = 1;
  setValue(r, 3, a, 1, "5");
  const QStringList expected = {
      R"("","","","[ 1]","[ 2]")",
      R"("測点数","測点番号","単距離","Cut","Fill")",
      R"(1,"NO. 0",123456.79,1.01,-2.00)",
      R"("","","")",
      R"(2,"NO. 1",  20.00,"---","---")",
      R"("","","")",
      R"(3,"NO. 2",  20.00)",
      R"("","","")",
  };
  EXPECT_EQ(Dat_TxtLines(r, 1, 3, 5, 10), expected);
}

TEST_F(DataListText, ValueSetsGoToTheirLines) {
  addStations(r, 1);
  const Long a = addItem(r, ShuCut, 1, 1, "A");
  setValue(r, 1, a, 1, "1");
  setValue(r, 1, a, 2, "2");
  r.DAT_PRN.KOUPRN[2] = 1;
  QStringList lines = Dat_TxtLines(r, 1, 1, 5, 10);
  EXPECT_EQ(lines[2], R"(1,"NO. 0",  20.00,1.00)");
  EXPECT_EQ(lines[3], R"("","","",2.00)");
  r.DAT_PRN.KOUUPDOWN[2] = 1;
  lines = Dat_TxtLines(r, 1, 1, 5, 10);
  EXPECT_EQ(lines[2], R"(1,"NO. 0",  20.00,1.00,2.00)");
  EXPECT_EQ(lines[3], R"("","","")");
  r.DAT_PRN.KOUUPDOWN[2] = 3; // on no line
  EXPECT_EQ(Dat_TxtLines(r, 1, 1, 5, 10)[2], R"(1,"NO. 0",  20.00,1.00)");
  r.DANKKOU = 1;
  r.KouData[a].KETA = 1;
  EXPECT_EQ(Dat_TxtLines(r, 1, 1, 5, 10)[2], R"(1,"NO. 0",  20.00,1.0)");
}

TEST_F(DataListText, PagesAndItemGroups) {
  addStations(r, 7);
  for (int i = 0; i < 3; ++i) addItem(r, ShuCut, 1, Integer(i + 1));
  // Rows per page 3: header, 3 pairs, empty, header, 3 pairs, empty, header, 1 pair.
  QStringList lines = Dat_TxtLines(r, 1, 7, 5, 3);
  // Seven stations split 3 + 3 + 1, and a page has 2 header lines plus 2 per station, so the
  // headers start at 0, 9 and 18.
  ASSERT_EQ(lines.size(), 8 + 1 + 8 + 1 + 4);
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], lines[0]);
  EXPECT_EQ(lines[18], lines[0]);
  // Two items per row: a second group after one empty line with its own header.
  lines = Dat_TxtLines(r, 1, 2, 2, 10);
  ASSERT_EQ(lines.size(), 6 + 1 + 6);
  EXPECT_EQ(lines[0], R"("","","","[ 1]","[ 2]")");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], R"("","","","[ 3]")");
  // A page filled exactly at the end of a group: still one empty line.
  lines = Dat_TxtLines(r, 1, 2, 2, 2);
  EXPECT_EQ(lines.size(), 13);
  EXPECT_EQ(Dat_TxtLines(r, 1, 2, 0, 0).size(), Dat_TxtLines(r, 1, 2, 1, 1).size());
}

TEST_F(DataListText, QuotesAndSeparatorsFollowTheSettings) {
  addStations(r, 1);
  addItem(r, ShuCut, 1, 1, "A");
  // With these settings quotes and commas vanish and empty header fields leave no trace; the
  // blanks before 20.00 remain, as they pad the distance to seven characters.
  Prog().StrDquo = 1;
  Prog().Datakugiri = 2;
  const QStringList lines = Dat_TxtLines(r, 1, 1, 5, 10);
  EXPECT_EQ(lines[0], "[ 1]");
  EXPECT_EQ(lines[1], u"測点数測点番号単距離A"_qs);
  EXPECT_EQ(lines[2], u"1NO. 0  20.00---"_qs);
}
