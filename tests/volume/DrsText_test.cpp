/*
 * Checks the lines Drs_TxtLines builds for the volume summary as text: headings, item rows, page
 * subtotals, grand totals, quoting and separators. The tests place items on a two-station route
 * through cut, let the computation fill lines and compare them by index. The quote and separator
 * settings live in the shared Prog() object, so the fixture resets them before and after each
 * test.
 */
#include "volume/summary/DrsText.h"

#include "DrsDatRoute.h"

#include <gtest/gtest.h>

using namespace testroute;

namespace {

// Four columns of two fields, a name and a value; the heading leaves the field above each value
// empty.
const QString kHeading = u"\"切　土　量\",\"\",\"盛　土　量\",\"\",\"法　面　積\",\"\",\"敷　面　積\""_qs;

struct SummaryText : ::testing::Test {
  RosData r = make();
  QStringList lines;
  void SetUp() override {
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
    r.DORKETA = 1;
    addStations(r, 2);
  }
  void TearDown() override {
    Prog().StrDquo = 0;
    Prog().Datakugiri = 0;
  }
  // A cut item at the next position with value v at station 2 (volume 10 × v).
  Long cut(const QString& name, const QString& v, Integer shu = ShuCut) {
    // The area stays blank at station 1 and counts as 0 there, so v = 3 gives (0 + 3) / 2 × 20 =
    // 30.
    const Long k = addItem(r, shu, 3, Integer(r.KOUCNT + 1), name);
    setValue(r, 2, k, 1, v);
    return k;
  }
  void run(Long rowsPerPage) { ASSERT_EQ(Drs_TxtLines(r, 1, 2, rowsPerPage, lines).status, DrsCalcStatus::Done); }
};

} // namespace

TEST_F(SummaryText, OnePageHasItsRowsAndTheTotals) {
  cut("A", "1");
  cut("B", "2", ShuFill);
  cut("C", "3", ShuBase);
  cut("D", "4", ShuFill);
  run(10);
  const QStringList expected = {
      kHeading,
      R"("A",10.0,"B",20.0,"","","C",30.0)",
      R"("","","","","","","","")",
      R"("","","D",40.0,"","","","")",
      R"("","","","","","","","")",
      R"("合　計",10.0,"合　計",60.0,"合　計",0.0,"合　計",30.0)",
      "",
  };
  // The literals above write the total label with one wide space; the replacement widens it to the
  // two the output has.
  EXPECT_EQ(lines.join(u'\n'), expected.join(u'\n').replace(u"合　計"_qs, u"合　　計"_qs));
}

TEST_F(SummaryText, PagesCloseWithSubtotalsAndAnEmptyLine) {
  for (int i = 1; i <= 7; ++i) cut(QString::number(i), QString::number(i));
  run(3);
  // heading, 3 rows × 2, subtotal 2, empty | heading, 6, 2, empty | heading, 2, subtotal 2, total 2
  ASSERT_EQ(lines.size(), 10 + 10 + 3 + 2 + 2);
  EXPECT_EQ(lines[0], kHeading);
  EXPECT_TRUE(lines[7].startsWith(u"\"小　　計\",60.0,"_qs)); // rows 1-3: 10 + 20 + 30
  EXPECT_EQ(lines[8], "");                                     // value set 2 is not printed
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], kHeading);
  EXPECT_TRUE(lines[17].startsWith(u"\"小　　計\",150.0,"_qs));
  EXPECT_EQ(lines[20], kHeading);
  // Page three holds item 7 alone, and its subtotal still comes before the grand total 60 + 150 +
  // 70 = 280.
  EXPECT_TRUE(lines[23].startsWith(u"\"小　　計\",70.0,"_qs));
  EXPECT_TRUE(lines[25].startsWith(u"\"合　　計\",280.0,"_qs));
  EXPECT_EQ(lines.last(), "");
}

TEST_F(SummaryText, PageSizesAtTheEdges) {
  for (int i = 1; i <= 3; ++i) cut(QString::number(i), "1");
  run(3); // exactly one page: no subtotal, no empty line
  EXPECT_EQ(lines.size(), 1 + 6 + 2);
  EXPECT_TRUE(lines[7].startsWith(u"\"合　　計\""_qs));
  run(0); // every page holds one row
  EXPECT_EQ(lines.count(kHeading), 3);
  EXPECT_EQ(lines.filter(u"小　　計"_qs).size(), 3);
}

TEST_F(SummaryText, ValueSetsTakeTheirLines) {
  const Long k = cut("A", "1");
  setValue(r, 2, k, 2, "5");
  r.DRS_PRN.KOUPRN[2] = 1;
  run(10);
  EXPECT_EQ(lines[1], R"("A",10.0,"","","","","","","")");
  EXPECT_EQ(lines[2], R"("","",50.0,"","","","","","")");
  EXPECT_TRUE(lines[3].startsWith(u"\"合　　計\",10.0,\"合　　計\""_qs));
  EXPECT_EQ(lines[4], R"("",50.0,"",0.0,"",0.0,"",0.0)");

  r.DRS_PRN.KOUUPDOWN[2] = 1; // both on the upper line
  run(10);
  // The upper line grows to nine fields, because only the item's own cell gains one; blank cells
  // keep two.
  EXPECT_EQ(lines[1], R"("A",10.0,50.0,"","","","","","")");
  EXPECT_EQ(lines[2], R"("","","","","","","","","")");

  r.DRS_PRN.KOUPRN[1] = 0;
  r.DRS_PRN.KOUUPDOWN[2] = 2;
  run(10);
  EXPECT_EQ(lines[1], R"("A","","","","","","","")");
  EXPECT_EQ(lines[2], R"("",50.0,"","","","","","")");
  // With value set 1 off the upper totals line is an empty string without its label, whereas an
  // item row keeps its upper line for the name.
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], R"("",50.0,"",0.0,"",0.0,"",0.0)");
}

TEST_F(SummaryText, QuotesAndSeparatorsFollowTheSettings) {
  cut("A", "1");
  Prog().StrDquo = 1;
  Prog().Datakugiri = 2;
  run(10);
  EXPECT_EQ(lines[0], u"切　土　量盛　土　量法　面　積敷　面　積"_qs);
  EXPECT_EQ(lines[1], "A10.0");
  Prog().Datakugiri = 1;
  run(10);
  // Eight fields need seven tabs, so empty cells still hold their places.
  EXPECT_EQ(lines[1], "A\t10.0\t\t\t\t\t\t");
}

TEST_F(SummaryText, ARefusedComputationWritesNothing) {
  cut("A", "1");
  r.KEIHOU = 0;
  EXPECT_EQ(Drs_TxtLines(r, 1, 2, 10, lines).status, DrsCalcStatus::BadMethod);
  EXPECT_TRUE(lines.isEmpty());
}
