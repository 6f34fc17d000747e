#include "McvFixture.h"

#include "output/PrintControl.h"
#include "sheets/masscurve/McvBand.h"
#include "sheets/masscurve/McvPreview.h"

using McvScaleTest = McvFixture;

// The figures of the dialog's worked example: maximum 12345.6, minimum -2345, a range of
// 1500 m, usable length 1000 mm and height 250 mm.
TEST_F(McvScaleTest, WorkedExample) {
  EXPECT_EQ(McvDefaultPitch(12345.6, -2345), 10000);
  const std::optional<McvLimits> limits = McvScaleLimits(12345.6, -2345, 10000);
  ASSERT_TRUE(limits);
  EXPECT_EQ(limits->top, 20000);
  EXPECT_EQ(limits->bottom, -10000);
  EXPECT_EQ(McvOnePageScale(1500, 1000), 1500);
  EXPECT_EQ(McvSmallestVScale(*limits, 250), 120001);
  // A new interval applies to the scale boxes, which hold 20000 and -10000 by then.
  const std::optional<McvLimits> wider = McvScaleLimits(20000, -10000, 7000);
  ASSERT_TRUE(wider);
  EXPECT_EQ(wider->top, 21000);
  EXPECT_EQ(wider->bottom, -14000);
  EXPECT_EQ(McvSmallestVScale(*wider, 250), 140001);
}

TEST_F(McvScaleTest, EdgesGiveNoScaleRatherThanInfinity) {
  EXPECT_EQ(McvDefaultPitch(0.4, 0), 1);
  EXPECT_EQ(McvDefaultPitch(0, 0), 1);
  EXPECT_EQ(McvDefaultPitch(5, -123), 100);
  EXPECT_FALSE(McvScaleLimits(100, -100, 0));
  EXPECT_FALSE(McvScaleLimits(100, -100, -5));
  EXPECT_FALSE(McvScaleLimits(1e9, 0, 1)); // past 32767 steps
  EXPECT_FALSE(McvOnePageScale(1500, 0));
  EXPECT_FALSE(McvSmallestVScale({100, 0}, 0));
}

TEST_F(McvScaleTest, DosCalcTakesTheExtremesOfTheDrawnBalance) {
  no(1, "", 0);
  no(2, "20", 0);
  no(3, "", 0); // blank distance: 0
  no(4, "20.5", 0);
  const std::vector<double> drawn{100, -50, -80, -70};
  McvDosCalc r = run_DosCalc(ros, 1, 4, drawn);
  EXPECT_EQ(r.max, 100);
  EXPECT_EQ(r.min, -80);
  EXPECT_EQ(r.kyoriSum, 40.5);
  // All surpluses: the minimum stays 0; the first station's own distance counts.
  r = run_DosCalc(ros, 2, 2, {5});
  EXPECT_EQ(r.max, 5);
  EXPECT_EQ(r.min, 0);
  EXPECT_EQ(r.kyoriSum, 20);
  RosData empty;
  r = run_DosCalc(empty, 1, 4, drawn);
  EXPECT_EQ(r.max, 0);
  EXPECT_EQ(r.kyoriSum, 0);
}

TEST(SpreadLabels, LabelsFarEnoughApartStay) {
  std::vector<double> p;
  for (int k = 0; k < 10; ++k) p.push_back(10.0 * k);
  const std::vector<double> before = p;
  SpreadLabels(p, 9 * 20 / 56.7);
  EXPECT_EQ(p, before);
}

TEST(SpreadLabels, CrowdedLabelsMoveApartWithinTheirNeighboursAndBounds) {
  std::vector<double> p{0, 50, 50.5, 51, 100};
  SpreadLabels(p, 3);
  EXPECT_EQ(p.front(), 0);
  EXPECT_EQ(p.back(), 100);
  for (size_t k = 0; k + 1 < p.size(); ++k) {
    EXPECT_LE(p[k], p[k + 1]);
    EXPECT_GE(p[k + 1] - p[k], 3 - 1e-9) << k;
  }
  // The middle group spreads around where it was.
  EXPECT_LT(p[1], 50);
  EXPECT_GT(p[3], 51);
  // Moves are whole 0.2 mm steps.
  EXPECT_NEAR(std::remainder(p[1] - 50, 0.2), 0, 1e-9);
}

TEST(SpreadLabels, WorkedExamples) {
  std::vector<double> p{10, 10.5, 20};
  SpreadLabels(p, 2); // eight passes
  EXPECT_EQ(p[0], 10);
  EXPECT_NEAR(p[1], 12.1, 1e-9);
  EXPECT_EQ(p[2], 20);
  p = {10, 11}; // neither can move
  SpreadLabels(p, 2);
  EXPECT_EQ(p, (std::vector<double>{10, 11}));
}

TEST(SpreadLabels, ACrowdThatCannotBeResolvedEndsAfterThePassLimit) {
  std::vector<double> p{0, 0.1, 0.2, 0.3};
  SpreadLabels(p, 5);
  EXPECT_EQ(p.front(), 0);
  EXPECT_EQ(p.back(), 0.3);
  for (size_t k = 0; k + 1 < p.size(); ++k) EXPECT_LE(p[k], p[k + 1]);
}

// The quick preview starts the connected line anew on every page and keeps to the layout
// number's pages.
TEST_F(McvScaleTest, PreviewDrawsTheRequestedPageOnly) {
  for (int i = 1; i <= 5; ++i) no(i, i == 1 ? QString() : QStringLiteral("20"), 100.0 * i);
  ros.MCV_PRN.PLOTTYPE = 2;
  McvStyle st;
  ASSERT_TRUE(Plot_ReadPara(style({{"PHEIGHT", "95"}}), st, {}));
  const McvPrevInput in{{"3000", "-2000", "1000", "1000", "50000"}, "2000"};
  PrintControl pic;
  const auto circles = [&] {
    int n = 0;
    for (const PageItem& it : pic.Doc().pages.at(0)) n += it.kind == PageItem::Circle;
    return n;
  };
  McvPrevPages r = McvPrev(pic, ros, st, McvUsableLength(st), McvUsableHeight(st), Mcv().McvRuiVol, 1, 5, 99999, in);
  EXPECT_EQ(r.pageCount, 2);
  EXPECT_TRUE(pic.Doc().pages.at(0).empty()); // every page drawn and cleared
  for (Long page : {1, 2}) {
    r = McvPrev(pic, ros, st, McvUsableLength(st), McvUsableHeight(st), Mcv().McvRuiVol, 1, 5, page, in);
    EXPECT_EQ(r.pageCounter, page + 1);
    EXPECT_EQ(circles(), 1) << page;
  }
  r = McvPrev(pic, ros, st, McvUsableLength(st), McvUsableHeight(st), Mcv().McvRuiVol, 1, 5, 7, in);
  EXPECT_EQ(r.pageCounter, 3);
  EXPECT_TRUE(pic.Doc().pages.at(0).empty());
  // With the one-page scale reached the whole range is one page.
  const McvPrevInput onePage{{"3000", "-2000", "1000", "1000", "50000"}, "1000"};
  r = McvPrev(pic, ros, st, McvUsableLength(st), McvUsableHeight(st), Mcv().McvRuiVol, 1, 5, 99999, onePage);
  EXPECT_EQ(r.pageCount, 1);
}
