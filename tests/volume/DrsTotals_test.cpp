/*
 * Checks Drs_ComputeTotals, which sums volumes over a station range under either calculation
 * method, and Drs_Columns, which arranges the items into the summary's columns. The tests build a
 * small route, set the rules they need on r and read the figures from t, where the first index of
 * DrsVol is the value set. Refusals and cancelling are told by the returned status.
 */
#include "volume/summary/DrsTotals.h"

#include "DrsDatRoute.h"

#include <gtest/gtest.h>

using namespace testroute;

namespace {

struct Summary : ::testing::Test {
  RosData r = make();
  DrsTotals t;
  // Successive runs in a test share t, and a new run replaces the old figures: the 300 below
  // becomes 0 for a shorter range.
  DrsCalcResult run(Long first, Long last) { return Drs_ComputeTotals(r, first, last, t); }
};

} // namespace

TEST_F(Summary, AverageEndAreaSumsIntervalsFromTheSecondStation) {
  addStations(r, 3);
  const Long cut = addItem(r, ShuCut, 3, 1);
  setValue(r, 1, cut, 1, "10");
  setValue(r, 2, cut, 1, "20");
  setValue(r, 3, cut, 1, "0");
  ASSERT_EQ(run(1, 2).status, DrsCalcStatus::Done);
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 300);
  run(2, 2);
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 0);
  // (10 + 20) / 2 × 20 = 300 plus (20 + 0) / 2 × 20 = 200; the first station of a range adds no
  // interval.
  run(1, 3);
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 500);
}

TEST_F(Summary, AverageDistanceCreditsHalfIntervalsAtTheEnds) {
  r.KEIHOU = 2;
  addStations(r, 3);
  r.SokData[3].TANKYO = "15";
  const Long fill = addItem(r, ShuFill, 3, 1);
  for (Long st = 1; st <= 3; ++st) setValue(r, st, fill, 1, "10");
  run(1, 3);
  // Each area takes half the distances to its neighbours inside the range: 10 × 20 / 2, 10 × (20 +
  // 15) / 2 and 10 × 15 / 2.
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 100 + 175 + 75);
  run(2, 2); // a range of one station: both neighbour distances are 0
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 0);
}

TEST_F(Summary, DeductionsCountAtEveryStationAndExcludedStationsCountZero) {
  addStations(r, 3);
  const Long cut = addItem(r, ShuCut, 3, 1);
  const Long deduct = addItem(r, ShuCutDeduct, 3, 2);
  r.DORRUD = 4;
  r.DORKETA = 2;
  for (Long st = 1; st <= 3; ++st) {
    setValue(r, st, cut, 1, "10");
    setValue(r, st, deduct, 1, "12.3456");
  }
  run(1, 1);
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 0);
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 2), 12.35);
  r.SokData[2].JOGAI = 1;
  for (Integer method : {1, 2}) {
    r.KEIHOU = method;
    run(1, 3);
    EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), method == 1 ? 200 : 100 + 100) << method; // 0 at station 2
    // Each deduction is rounded to 12.35 before it is added, giving 24.70 for stations 1 and 3;
    // rounding only the sum 24.6912 would give 24.69.
    EXPECT_DOUBLE_EQ(t.DrsVol(1, 2), 24.7) << method;
  }
}

TEST_F(Summary, ValueSetsFallBackAndOnlyPrintedOnesAreComputed) {
  addStations(r, 2);
  const Long cut = addItem(r, ShuCut, 3, 1);
  setValue(r, 1, cut, 1, "10");
  setValue(r, 2, cut, 1, "10");
  setValue(r, 2, cut, 2, "30"); // value set 2 is blank at station 1: takes 10
  run(1, 2);
  EXPECT_DOUBLE_EQ(t.DrsVol(2, 1), 0); // KOUPRN(2) is off by default
  r.DRS_PRN.KOUPRN[2] = 1;
  run(1, 2);
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 200);
  // The blank at station 1 falls back to 10, so the volume is (10 + 30) / 2 × 20; counting it as 0
  // would give 300.
  EXPECT_DOUBLE_EQ(t.DrsVol(2, 1), 400);
}

TEST_F(Summary, ItemDecimalsRoundTheAreasWhenAsked) {
  addStations(r, 2);
  const Long cut = addItem(r, ShuCut, 3, 1);
  r.KouData[cut].KETA = 1;
  r.DANKKOU = 1;
  setValue(r, 2, cut, 1, "2.25");
  run(1, 2);
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 23); // 2.3 / 2 × 20
}

TEST_F(Summary, CorrectedDistancesReplaceTheSingleDistances) {
  addStations(r, 7);
  const Long cut = addItem(r, ShuCut, 3, 1);
  for (Long st = 1; st <= 7; ++st) {
    setValue(r, st, cut, 1, "10");
    setCentroid(r, st, cut, 1, "2");
    r.SokData[st].JUSIN_R = st == 5 ? "" : "200";
  }
  r.JUDOR_PRN.JUSIN_TYPE = 1;
  run(5, 7);
  // Station 5 (straight) adds nothing; 6 uses (20 + 20.2) / 2, 7 uses 20.2.
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 201 + 202);
  r.KEIHOU = 2;
  run(5, 7);
  // Here an area takes half its own corrected distance and half the next station's, 20.1 for
  // station 6 and 20.2 for station 7. Station 5 opens the range, so only the distance after it
  // counts.
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 10 * (20.1 / 2) + 10 * 20.15 + 10 * (20.2 / 2));
  r.JUDOR_PRN.JUSIN_TYPE = 0;
  run(5, 7);
  EXPECT_DOUBLE_EQ(t.DrsVol(1, 1), 400);
}

TEST_F(Summary, RefusesAnUnknownMethodAndAZeroRadius) {
  addStations(r, 3);
  addItem(r, ShuCut, 3, 1);
  r.KEIHOU = 3;
  EXPECT_EQ(run(1, 3).status, DrsCalcStatus::BadMethod);
  EXPECT_FALSE(Drs_RefusalMsg(r, run(1, 3)).isEmpty());
  r.KEIHOU = 1;
  r.SokData[2].JUSIN_R = "0";
  EXPECT_EQ(run(1, 3).status, DrsCalcStatus::Done); // no correction asked for
  r.JUDOR_PRN.JUSIN_TYPE = 1;
  const DrsCalcResult bad = run(1, 3);
  EXPECT_EQ(bad.status, DrsCalcStatus::NoRadius);
  // Station indexes count from 1 while the names start at NO.0, so index 2 appears as NO.1 in the
  // message.
  EXPECT_EQ(bad.station, 2);
  EXPECT_TRUE(Drs_RefusalMsg(r, bad).contains(u"NO.1"_qs));
}

TEST_F(Summary, CancelIsAskedAtEveryStation) {
  addStations(r, 4);
  addItem(r, ShuCut, 3, 1);
  int asked = 0;
  EXPECT_EQ(Drs_ComputeTotals(r, 1, 4, t, [&] { return ++asked == 3; }).status, DrsCalcStatus::Cancelled);
  // The count stays at 3 although the range has four stations: nothing is asked again once the
  // callback has returned true.
  EXPECT_EQ(asked, 3);
}

TEST_F(Summary, ColumnsFollowTheKindsInOutputOrder) {
  addStations(r, 2);
  const Long base = addItem(r, ShuBase, 3, 1);
  const Long cut = addItem(r, ShuCut, 3, 4);
  const Long slope = addItem(r, ShuSlope, 3, 3);
  const Long deduct = addItem(r, ShuCutDeduct, 3, 2);
  const Long twin = addItem(r, ShuFill, 3, 4); // loses position 4 to the cut item
  addItem(r, ShuFill, 0, 0);                   // not on the sheet
  setValue(r, 1, deduct, 1, "1234.5");
  run(1, 2);

  const DrsColumnTable four = Drs_Columns(r, t, 4);
  EXPECT_EQ(four.DrsColCount(1), 2);
  EXPECT_EQ(four.at(1, 1)->item, deduct);
  // Inside a column the sheet position decides: the deduction at 2 precedes the cut item at 4,
  // though it was added later.
  EXPECT_EQ(four.at(1, 2)->item, cut);
  EXPECT_EQ(four.DrsColCount(2), 0);
  EXPECT_EQ(four.at(3, 1)->item, slope);
  EXPECT_EQ(four.at(4, 1)->item, base);
  EXPECT_FALSE(four.DrsHasBase);
  EXPECT_EQ(four.rows(), 2);
  EXPECT_EQ(four.at(1, 3), nullptr);

  const DrsColumnTable three = Drs_Columns(r, t, 3);
  // With three columns the base areas share column 3 with the slopes, again by position: base at
  // 1, slope at 3.
  EXPECT_EQ(three.DrsColCount(3), 2);
  EXPECT_EQ(three.at(3, 1)->item, base);
  EXPECT_EQ(three.at(3, 2)->item, slope);
  EXPECT_TRUE(three.DrsHasBase);
  (void)twin;
}
