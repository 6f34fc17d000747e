#include "volume/JusinKyori.h"

#include "DrsDatRoute.h"

#include <gtest/gtest.h>

using namespace testroute;

namespace {

constexpr Integer kSheet = 3;

// Five stations 20 m apart and one cut item at position 1 of the summary.
struct Curve : ::testing::Test {
  RosData r = make();
  Long item = 0;
  void SetUp() override {
    addStations(r, 5);
    item = addItem(r, ShuCut, kSheet, 1);
  }
  void offsets(const QString& y) {
    for (Long st = 1; st <= r.SOKCNT; ++st) setCentroid(r, st, item, 1, y);
  }
  double cell(Long st, Integer s = 1) const { return Jusin().JusinKyori(1, st, s); }
};

} // namespace

TEST_F(Curve, NeighbouringCurveStationsAverageTheirFactors) {
  for (const auto& [y, second] : {std::pair{"2", 20.2}, {"-2", 19.8}}) {
    offsets(y);
    r.SokData[2].JUSIN_R = r.SokData[3].JUSIN_R = "200";
    ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
    EXPECT_DOUBLE_EQ(cell(1), 20);         // straight: the single distance
    EXPECT_DOUBLE_EQ(cell(2), (20 + second) / 2); // after a straight one: Ls = L, Le = R'L/R
    EXPECT_DOUBLE_EQ(cell(3), second);     // Ls = Le = 20 × 202 / 200
    EXPECT_DOUBLE_EQ(cell(4), 20);         // straight again, whatever came before
  }
}

TEST_F(Curve, EveryStepRoundsWithItsOwnDigits) {
  offsets("2.26");
  r.SokData[1].TANKYO = "20.0004";
  r.SokData[1].JUSIN_R = "200.04";
  r.JHANKETA = 1;     // R = 200.0
  r.JCZUSIKETA = 1;   // X = 2.3
  r.JZUSIKETA = 0;    // R' = 202
  r.JJUDANKETA = 2;   // Ls = 20.00, Le = 20.20
  r.JHEIKYOKETA = 2;  // D = 20.1
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 1, kSheet));
  EXPECT_DOUBLE_EQ(cell(1), 20.1);
}

TEST_F(Curve, TheFirstStationOfTheRangeStartsAsIfAfterAStraight) {
  offsets("2");
  for (Long st = 1; st <= 5; ++st) r.SokData[st].JUSIN_R = "200";
  ASSERT_FALSE(Jusin_KyoriCalc(r, 3, 5, kSheet));
  EXPECT_DOUBLE_EQ(cell(3), 20.1);
  EXPECT_DOUBLE_EQ(cell(4), 20.2);
  EXPECT_EQ(Jusin().JusinSokSt, 3);
  EXPECT_EQ(Jusin().JusinSokEd, 5);
  EXPECT_FALSE(Jusin().cell(1, 2, 1)); // outside the build
}

TEST_F(Curve, ASideWithoutCentroidKeepsTheCentreLine) {
  r.SokData[2].JUSIN_R = r.SokData[3].JUSIN_R = "200";
  setValue(r, 3, item, 1, "text only");
  setCentroid(r, 3, item, 1, "abc");
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
  EXPECT_DOUBLE_EQ(cell(2), 20);
  EXPECT_DOUBLE_EQ(cell(3), 20);
  EXPECT_DOUBLE_EQ(cell(3, 2), 20);
}

TEST_F(Curve, AnEmptyCentroidFallsBackOnTheMenbaValueSet) {
  r.SokData[2].JUSIN_R = "200";
  setCentroid(r, 2, item, 2, "4");
  r.MENBA = 1;
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
  EXPECT_DOUBLE_EQ(cell(2, 1), 20.2); // (20 + 20.4) / 2 with value set 2's offset
  EXPECT_DOUBLE_EQ(cell(2, 2), 20.2);
  r.MENBA = 0; // value set 1 has no offset to fall back on
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
  EXPECT_DOUBLE_EQ(cell(2, 1), 20);
  EXPECT_DOUBLE_EQ(cell(2, 2), 20.2);
  r.MENBA = 2; // no fallback at all
  setCentroid(r, 2, item, 1, "");
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
  EXPECT_DOUBLE_EQ(cell(2, 1), 20);
}

TEST_F(Curve, ASimpleCurveStartTakesTheNextRadiusAndKeepsItsDistance) {
  offsets("3");
  r.SokData[2].JUSIN_R = u"単ｶｰﾌﾞ始"_qs;
  r.SokData[3].JUSIN_R = "abc";
  r.SokData[5].JUSIN_R = "300";
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 2, kSheet)); // the search runs past the range
  EXPECT_DOUBLE_EQ(cell(2), 20);
  r.SokData[3].JUSIN_R = "300";
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 3, kSheet));
  EXPECT_DOUBLE_EQ(cell(2), 20);
  EXPECT_DOUBLE_EQ(cell(3), 20.2); // Ls = 20 × 303 / 300 with the start's R and R'
}

TEST_F(Curve, AClothoidEndTakesTheRadiusBeforeAndNoOffset) {
  offsets("2");
  r.SokData[1].JUSIN_R = "400"; // before the range
  r.SokData[3].JUSIN_R = "200";
  r.SokData[4].JUSIN_R = u"ｸﾛｿｲﾄﾞ終"_qs;
  ASSERT_FALSE(Jusin_KyoriCalc(r, 2, 5, kSheet));
  EXPECT_DOUBLE_EQ(cell(4), 20.1); // Ls = 20 × 202 / 200 = 20.2, Le = 20 × 200 / 200
  r.SokData[3].JUSIN_R.clear();    // nearest earlier radius is station 1's
  ASSERT_FALSE(Jusin_KyoriCalc(r, 2, 5, kSheet));
  EXPECT_DOUBLE_EQ(cell(4), 20);
}

TEST_F(Curve, DeductionsEmptyPositionsAndExcludedStationsLeaveEmptyCells) {
  const Long deduction = addItem(r, ShuCutDeduct, kSheet, 3);
  offsets("2");
  r.SokData[2].JUSIN_R = "200";
  r.SokData[3].JOGAI = 1;
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
  EXPECT_EQ(Jusin().JusinKouCnt, 3);
  EXPECT_FALSE(Jusin().cell(2, 1, 1)); // no item at position 2
  EXPECT_FALSE(Jusin().cell(3, 2, 1)); // the deduction
  EXPECT_FALSE(Jusin().cell(1, 3, 1)); // the excluded station
  EXPECT_EQ(Jusin().JusinKyori(1, 3, 1), 0);
  EXPECT_EQ(Jusin_KouPos(deduction), 3);
  EXPECT_EQ(Jusin().JusinKouNo[2], -1);
}

TEST_F(Curve, AnExcludedStationPassesOnItsRadiusAndNoStraightMark) {
  offsets("2");
  r.SokData[2].JOGAI = 1;
  r.SokData[3].JUSIN_R = "200";
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
  EXPECT_DOUBLE_EQ(cell(3), 10.1); // Ls = 0 (carried radius 0), Le = 20.2
}

TEST_F(Curve, TwoItemsOnOnePositionGiveItToTheLowerOne) {
  const Long twin = addItem(r, ShuFill, kSheet, 1);
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
  EXPECT_EQ(Jusin_KouPos(item), 1);
  EXPECT_EQ(Jusin_KouPos(twin), -1);
}

TEST_F(Curve, AZeroRadiusIsReportedInsteadOfDividedBy) {
  offsets("2");
  r.SokData[3].JUSIN_R = "0.0001"; // 0 after rounding to 3 decimals
  EXPECT_EQ(Jusin_KyoriCalc(r, 1, 5, kSheet), 3);
  for (Long st = 3; st <= 5; ++st) EXPECT_FALSE(Jusin().cell(1, st, 1));

  r.SokData[3].JUSIN_R = u"単ｶｰﾌﾞ始"_qs; // no radius after it and none before
  EXPECT_EQ(Jusin_KyoriCalc(r, 1, 5, kSheet), 3);
  r.SokData[3].JUSIN_R = u"ｸﾛｿｲﾄﾞ終"_qs;
  EXPECT_EQ(Jusin_KyoriCalc(r, 1, 5, kSheet), 3);
  EXPECT_EQ(Jusin_KyoriCalcIdo(r, 1, 5), std::nullopt); // a mark is straight there

  // A start mark with nothing after it keeps the radius last found in the build.
  r.SokData[2].JUSIN_R = "200";
  r.SokData[3].JUSIN_R = u"単ｶｰﾌﾞ始"_qs;
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
  EXPECT_DOUBLE_EQ(cell(3), 20.2);

  r.SokData[3].JUSIN_R = "0";
  r.SokData[3].JOGAI = 1; // an excluded station is not computed
  EXPECT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
  r.SokData[3].JOGAI = 0;
  EXPECT_EQ(Jusin_KyoriCalcIdo(r, 1, 5), 3);

  r.SokData[4].NAME2 = "12.5";
  addPrefix(r, "NO.", 3);
  EXPECT_EQ(Jusin_NoRadiusMsg(r, 4), u"測点 NO. 12.5 の曲線半径が０のため\n重心位置を考慮した距離を計算できません"_qs);
}

TEST_F(Curve, TheMovementBuildUsesItemNumbersAndKeepsTheSheetPositions) {
  const Long second = addItem(r, ShuFill, 0, 0); // on no sheet
  setCentroid(r, 2, second, 1, "-2");
  r.SokData[2].JUSIN_R = "200";
  r.SokData[3].JUSIN_R = u"単ｶｰﾌﾞ始"_qs;
  r.SokData[4].JUSIN_R = "200";
  ASSERT_FALSE(Jusin_KyoriCalc(r, 1, 5, kSheet));
  ASSERT_FALSE(Jusin_KyoriCalcIdo(r, 2, 4));
  EXPECT_EQ(Jusin().positions, 2);
  EXPECT_EQ(Jusin().JusinKouCnt, 1);
  EXPECT_EQ(Jusin_KouPos(item), 1);
  EXPECT_DOUBLE_EQ(Jusin().JusinKyori(2, 2, 1), 19.9);
  EXPECT_DOUBLE_EQ(Jusin().JusinKyori(2, 3, 1), 20);   // the mark is a straight station
  EXPECT_DOUBLE_EQ(Jusin().JusinKyori(2, 4, 1), 20);   // after a straight one, no offset
}
