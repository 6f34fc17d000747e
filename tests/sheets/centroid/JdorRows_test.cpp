#include "sheets/centroid/JdorRows.h"

#include "JdorRoute.h"

#include <gtest/gtest.h>

namespace {

class Rows : public ::testing::Test {
protected:
  JdorRoute r;
  Long cut = r.item(QStringLiteral("切土"), ShuCut, 1);

  // The rows of item k over every station, one group; shown gets whether R is shown.
  std::vector<JdorRow> rows(Long k, std::vector<bool>* shown = nullptr) {
    JdorRowRule rule(r.ros, 1);
    rule.startGroup(1);
    std::vector<JdorRow> out;
    for (Long st = 1; st <= r.ros.SOKCNT; ++st) {
      rule.stationStep(st);
      if (shown) shown->push_back(rule.shownR().has_value());
      out.push_back(rule.excluded() ? JdorRow{} : rule.itemStep(1, k));
      rule.endStation();
    }
    return out;
  }
};

TEST_F(Rows, TheWorkedRowCarriesRPrimeAndAreaFromThePreviousStation) {
  r.no(0, "0", "200");
  r.value(1, cut, 1, "10", "3.5");
  r.no(1, "20", "200");
  r.value(2, cut, 1, "14", "2.0");
  const auto out = rows(cut);
  EXPECT_DOUBLE_EQ(*out[1].X, 2);
  EXPECT_DOUBLE_EQ(*out[1].Rd, 202);
  EXPECT_DOUBLE_EQ(*out[1].Ls, 20.35);
  EXPECT_DOUBLE_EQ(*out[1].Le, 20.2);
  EXPECT_DOUBLE_EQ(*out[1].D, 20.275);
  EXPECT_DOUBLE_EQ(*out[1].Av, 12);
  EXPECT_DOUBLE_EQ(*out[1].V, 243.3);
}

TEST_F(Rows, TheFirstStationOfAGroupStartsFromLAndHalfItsArea) {
  r.no(0, "10", "100");
  r.value(1, cut, 1, "8", "0");
  const auto out = rows(cut);
  EXPECT_DOUBLE_EQ(*out[0].Ls, 10);
  EXPECT_DOUBLE_EQ(*out[0].Le, 10);
  EXPECT_DOUBLE_EQ(*out[0].Av, 4);
  EXPECT_DOUBLE_EQ(*out[0].V, 40);
}

TEST_F(Rows, MarksTakeTheRadiusOfTheNearestNumericStation) {
  r.no(0, "0", "100");
  r.no(1, "20", u"ｸﾛｿｲﾄﾞ終"_qs);
  r.no(2, "20", u"単ｶｰﾌﾞ始"_qs);
  r.no(3, "20", "50");
  r.no(4, "20", u"ｸﾛｿｲﾄﾞ終"_qs);
  r.no(5, "20", u"ｸﾛｿｲﾄﾞ終"_qs); // searches back through the other mark to station 4
  for (Long st = 1; st <= 6; ++st) r.value(st, cut, 1, "10", "10");
  std::vector<bool> shown;
  const auto out = rows(cut, &shown);
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, false, false}));
  // A clothoid end: X is 0 and not shown, R' = R not shown, L' start from the station before.
  EXPECT_FALSE(out[1].X);
  EXPECT_FALSE(out[1].Rd);
  EXPECT_DOUBLE_EQ(*out[1].Ls, 22); // 110 × 20 / 100
  EXPECT_DOUBLE_EQ(*out[1].Le, 20);
  EXPECT_DOUBLE_EQ(*out[1].D, 21);
  // A simple-curve start: R of the next numeric station, X shown, no R', no L' start, D = L.
  EXPECT_DOUBLE_EQ(*out[2].X, 10);
  EXPECT_FALSE(out[2].Rd);
  EXPECT_FALSE(out[2].Ls);
  EXPECT_DOUBLE_EQ(*out[2].D, 20);
  // The station after it starts from R' = 60 carried with R = 50.
  EXPECT_DOUBLE_EQ(*out[3].Ls, 24);
  EXPECT_DOUBLE_EQ(*out[3].Rd, 60);
  EXPECT_DOUBLE_EQ(*out[5].Le, 20); // R 50 from station 4, R' = R
}

TEST_F(Rows, ARadiusOfZeroActsLikeNoRadius) {
  r.no(0, "0", "0");
  r.no(1, "20", u"ｸﾛｿｲﾄﾞ終"_qs); // finds the stored 0
  r.no(2, "20", "50");
  for (Long st = 1; st <= 3; ++st) r.value(st, cut, 1, "10", "5");
  std::vector<bool> shown;
  const auto out = rows(cut, &shown);
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true}));
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(out[i].X);
    EXPECT_FALSE(out[i].Ls);
    EXPECT_DOUBLE_EQ(*out[i].D, *out[i].L);
  }
  EXPECT_DOUBLE_EQ(*out[2].Ls, 20); // after a station without radius: L
}

TEST_F(Rows, AnExcludedStationIsSkippedAsIfItWereNotThere) {
  r.no(0, "0", "200");
  r.value(1, cut, 1, "10", "4");
  r.no(1, "20", "200", 1);
  r.value(2, cut, 1, "999", "999");
  r.no(2, "20", "200");
  r.value(3, cut, 1, "20", "2");
  const auto out = rows(cut);
  EXPECT_FALSE(out[1].V);
  EXPECT_DOUBLE_EQ(*out[2].Ls, 20.4); // 204 × 20 / 200
  EXPECT_DOUBLE_EQ(*out[2].Av, 15);
}

TEST_F(Rows, TheMenbaSetStandsInForMissingNumbers) {
  r.no(0, "10", "100");
  r.value(1, cut, 1, "a+b");
  r.value(1, cut, 2, "6", "3");
  r.ros.MENBA = 1;
  EXPECT_DOUBLE_EQ(*rows(cut)[0].A, 6);
  EXPECT_DOUBLE_EQ(*rows(cut)[0].X, 3); // set 1 has no strokes at all
  r.ros.MENBA = 5; // no second set: only the printed one is read
  EXPECT_DOUBLE_EQ(*rows(cut)[0].A, 0);
  EXPECT_FALSE(rows(cut)[0].X);
  EXPECT_DOUBLE_EQ(*rows(cut)[0].Rd, 100);
}

TEST_F(Rows, DeductionsGiveOnlyTheirVolume) {
  const Long ded = r.item(QStringLiteral("控除"), ShuCutDeduct, 2);
  r.no(0, "10", "100");
  r.no(1, "10", "100");
  r.value(2, ded, 2, "12.3456");
  r.ros.MENBA = 1;
  const auto out = rows(ded);
  EXPECT_FALSE(out[0].V);
  EXPECT_DOUBLE_EQ(*out[1].V, 12.346);
  EXPECT_FALSE(out[1].L);
}

TEST_F(Rows, AreasRoundWithTheItemDecimalsUnderDankkou) {
  const Long one = r.item(QStringLiteral("一"), ShuCut, 2, 1);
  r.ros.DANKKOU = 1;
  r.no(0, "10");
  r.value(1, one, 1, "12.35");
  EXPECT_DOUBLE_EQ(*rows(one)[0].A, 12.4);
  EXPECT_EQ(JdorDigits(r.ros).A(r.ros, one), 1);
}

} // namespace
