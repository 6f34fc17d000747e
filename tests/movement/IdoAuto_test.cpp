/*
 * Checks the automatic assignment of hauls between stations with surplus and stations with
 * shortage, and the distances it works with. A test sets the balances as {surplus, shortage} per
 * station, runs the assignment and compares the recorded hauls {from, to, volume} with what is
 * left. Station numbers and the vectors behind them start at 1, with element 0 unused. The second
 * fixture tests the distance between two stations and the list of volumes a station receives, on a
 * route that mixes NO. stations with intermediate ones.
 */
#include "movement/IdoAuto.h"

#include "MoveRoute.h"
#include "movement/IdoKouVol.h"
#include "movement/IdoSagyo.h"
#include "movement/IdoZanFus.h"

#include <gtest/gtest.h>

namespace {

using Hs = std::vector<Haul>;

struct Assign : ::testing::Test, MoveRoute {
  void SetUp() override { limit(100); }
  void run() { Ido_KukanRun(ros, st); }
  // Leaves out the unused element 0, so the first value returned is station 1.
  std::vector<double> zan() const { return {st.IdoZan.begin() + 1, st.IdoZan.end()}; }
  std::vector<double> fus() const { return {st.IdoFus.begin() + 1, st.IdoFus.end()}; }
};

} // namespace

TEST_F(Assign, TheLargerTotalDrivesThePairing) {
  // The shortages total 10 against a surplus of 5, so the shortage side drives. Station 1 takes
  // all 5 and station 3 keeps its shortage.
  balances({{0, 5}, {5, 0}, {0, 5}}); // shortage-driven: station 1 asks first
  run();
  EXPECT_EQ(Hauls(ros), (Hs{{2, 1, 5}}));
  EXPECT_EQ(fus(), (std::vector<double>{0, 0, 5}));

  MoveRoute surplus;
  surplus.limit(100);
  surplus.balances({{5, 0}, {0, 5}, {5, 0}}); // surplus-driven: station 1 gives first
  Ido_KukanRun(surplus.ros, surplus.st);
  EXPECT_EQ(Hauls(surplus.ros), (Hs{{1, 2, 5}}));
}

TEST_F(Assign, EqualTotalsAreSurplusDrivenTiesGoForwardAndEachStationPairsOncePerPass) {
  // Both totals are 10. Station 2 has a shortage 20 m away on either side and serves the one ahead
  // first, then station 1 in the next pass.
  balances({{0, 5}, {10, 0}, {0, 5}});
  run();
  EXPECT_EQ(Hauls(ros), (Hs{{2, 3, 5}, {2, 1, 5}}));
  EXPECT_EQ(zan(), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(fus(), (std::vector<double>{0, 0, 0}));
  const ActRec& a = op(2, 1);
  EXPECT_EQ(a.MAN, 0);
  EXPECT_EQ(a.ETC, QStringLiteral("20"));
}

TEST_F(Assign, AStationOfTheOwnKindBlocksTheWalk) {
  // Station 1 cannot pass station 2 while that still has a surplus. Station 2 gives its 5 first,
  // and then station 1 covers the remaining 12 - 5 = 7 and keeps 3. The list runs by giving
  // station, so the later haul comes first.
  balances({{10, 0}, {5, 0}, {0, 12}});
  run();
  EXPECT_EQ(Hauls(ros), (Hs{{1, 3, 7}, {2, 3, 5}}));
  EXPECT_EQ(zan(), (std::vector<double>{3, 0, 0}));
}

TEST_F(Assign, TheLimitIsInclusiveAndAFarShortageStays) {
  limit(40);
  balances({{10, 0}, {0, 0}, {0, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 3}});
  run();
  EXPECT_EQ(Hauls(ros), (Hs{{1, 3, 4}})); // 40 m away; station 7 lies 120 m away
  EXPECT_EQ(fus().back(), 3);
  EXPECT_EQ(zan().front(), 6);
}

TEST_F(Assign, TheLastHaulMethodSetsTheLimit) {
  ros.IDO_PTNCNT = 2;
  // The stations are 20 m apart: the limit of 10 from the first method would forbid the haul, the
  // 20 of the last one allows it.
  ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{"a", 10}, IdoPtnRec{"b", 20}};
  balances({{10, 0}, {0, 4}});
  run();
  EXPECT_EQ(Hauls(ros), (Hs{{1, 2, 4}}));
}

TEST_F(Assign, ACandidateAtDistanceZeroOnOneSideIsTaken) {
  balances({{0, 3}, {7, 0}, {0, 3}});
  // A distance of 0 must count as a found candidate and not as "none on this side".
  ros.SokData[2].TANKYO = "0"; // stations 1 and 2 coincide
  run();
  EXPECT_EQ(Hauls(ros).front(), (Haul{2, 1, 3}));
  EXPECT_EQ(op(2, 1).ETC, QStringLiteral("0"));
}

TEST_F(Assign, SegmentsEndAtNoMoveBoundaries) {
  balances({{5, 0}, {0, 5}, {0, 5}, {0, 0}, {5, 0}});
  // A mark of -1 ends a segment at that station. The segments are 1, 2 to 3 and 4 to 5, and none
  // holds both a surplus and a shortage. Without the first mark, stations 1 to 3 form one segment
  // and can trade.
  ros.SokData[1].IDOFUNO = -1; // station 1 alone takes no part
  ros.SokData[3].IDOFUNO = -1;
  run();
  EXPECT_EQ(Hauls(ros), (Hs{}));
  ros.SokData[1].IDOFUNO = 0;
  run();
  EXPECT_EQ(Hauls(ros), (Hs{{1, 2, 5}}));
}

TEST_F(Assign, OnlySurplusOrOnlyShortageMakesNoHaul) {
  balances({{5, 0}, {3, 0}});
  run();
  EXPECT_EQ(Hauls(ros), (Hs{}));
  MoveRoute shortage;
  shortage.limit(100);
  shortage.balances({{0, 5}, {0, 3}});
  Ido_KukanRun(shortage.ros, shortage.st);
  EXPECT_EQ(Hauls(shortage.ros), (Hs{}));
}

TEST_F(Assign, ResidualCollectionChainsEverySurplusToTheStation) {
  balances({{4, 0}, {0, 0}, {3, 0}, {0, 0}, {2, 0}, {6, 0}});
  Ido_AutoRun(ros, st, 4);
  // Surplus travels from one surplus station to the next and grows on the way: 4 + 3 = 7 arrive
  // from the left and 6 + 2 = 8 from the right, 15 in all.
  EXPECT_EQ(Hauls(ros), (Hs{{1, 3, 4}, {3, 4, 7}, {5, 4, 8}, {6, 5, 6}}));
  EXPECT_EQ(zan(), (std::vector<double>{0, 0, 0, 15, 0, 0}));
  EXPECT_EQ(op(1, 1).MAN, -1);
  EXPECT_EQ(op(1, 1).ETC, QStringLiteral("0"));
}

TEST_F(Assign, ResidualCollectionIntoAShortageNetsItAsTheLightUpdateDoes) {
  balances({{4, 0}, {0, 0}, {0, 10}, {3, 0}});
  Ido_AutoRun(ros, st, 3);
  // The 4 + 3 = 7 received reduce the shortage of 10 to 3 and leave no surplus at station 3.
  EXPECT_EQ(Hauls(ros), (Hs{{1, 3, 4}, {4, 3, 3}}));
  EXPECT_EQ(zan()[2], 0);
  EXPECT_EQ(fus()[2], 3);
  // Copies the result, then rebuilds the balances from the recorded hauls alone; both ways must
  // agree.
  const std::vector<double> z = st.IdoZan, f = st.IdoFus;
  Ido_ZanFusReset(ros, st);
  Ido_SagyoApply(ros, st);
  EXPECT_EQ(st.IdoZan, z);
  EXPECT_EQ(st.IdoFus, f);

  MoveRoute more;
  more.balances({{9, 0}, {0, 5}});
  Ido_AutoRun(more.ros, more.st, 2);
  EXPECT_EQ(more.st.IdoZan[2], 4);
  EXPECT_EQ(more.st.IdoFus[2], 0);
}

TEST_F(Assign, ResidualCollectionInAOneStationSegmentDoesNothing) {
  balances({{4, 0}, {3, 0}, {2, 0}});
  ros.SokData[1].IDOFUNO = ros.SokData[2].IDOFUNO = -1;
  Ido_AutoRun(ros, st, 2);
  EXPECT_EQ(Hauls(ros), (Hs{}));
  Ido_AutoRun(ros, st, 3); // station 3 is the last segment, also alone
  EXPECT_EQ(Hauls(ros), (Hs{}));
}

namespace {

// Stations NO.1, +1, +2, NO.2, +3, NO.3 with single distances 0, 5, 7, 8, 4, 16.
struct Kyori : ::testing::Test, MoveRoute {
  void SetUp() override {
    ros.SOKKETA = 1;
    no(1, "0");
    station("+", "1", "5");
    station("+", "2", "7");
    no(2, "8");
    station("+", "3", "4");
    no(3, "16");
    // Needs the finished station list, so it comes after the last station is added.
    Ido_NoKuiList(ros, st);
  }
  double kyori(Long a, Long b, IdoKyoriSw sw = {}) { return Ido_Kyori(ros, st, a, b, sw); }
};

} // namespace

TEST_F(Kyori, UnusedStationsHandTheirDistanceToTheNextUsedOne) {
  // The intermediate stations pass their 5 and 7 on to NO. 2, whose own 8 makes it 20. NO. 3
  // likewise gets 4 + 16 = 20.
  EXPECT_EQ(kyori(1, 4), 20);
  EXPECT_EQ(kyori(4, 1), 20);
  EXPECT_EQ(kyori(1, 6), 40);
  EXPECT_EQ(kyori(4, 6), 20);
  EXPECT_EQ(kyori(3, 4), 20); // the carry reaches back past station 3
  EXPECT_EQ(kyori(2, 2), 0);
  EXPECT_EQ(kyori(0, 1), -999);
  EXPECT_EQ(kyori(1, 7), -999);
  // Equal numbers give 0 even outside the route; otherwise a number outside 1 to 6 gives -999.
  EXPECT_EQ(kyori(0, 0), 0);
}

TEST_F(Kyori, SwitchesAndMethodsChooseTheStartValue) {
  EXPECT_EQ(kyori(2, 3, {true, 0}), 7);   // every station counts while a mass curve is output
  ros.DSK_PRN.PLSOUT = 1;
  EXPECT_EQ(kyori(1, 3), 12);
  ros.DSK_PRN.PLSOUT = 0;
  ros.KEIHOU = 2;
  EXPECT_EQ(kyori(1, 4), 10);             // D(4) / 2 + D(1) / 2
  // Half of each end station's distance: 20 / 2 + 20 / 2.
  EXPECT_EQ(kyori(4, 6), 20);
  EXPECT_EQ(kyori(1, 4, {false, 1}), 20); // HCalc2: as average end area
  ros.KEIHOU = 3;
  EXPECT_EQ(kyori(1, 6), 20);             // only the stations between
}

TEST_F(Kyori, TheResultIsRoundedToTheDistanceDigits) {
  ros.SokData[4].TANKYO = "8.06";
  // 5 + 7 + 8.06 = 20.06, which becomes 20.1 with the one decimal set in SOKKETA.
  EXPECT_EQ(kyori(1, 4), 20.1);
  EXPECT_EQ(IdoKyoriSwitches(ProgState{}, QStringLiteral("移動ﾏｽｶｰﾌﾞ")).allStations, true);
  EXPECT_EQ(IdoKyoriSwitches(ProgState{}, QStringLiteral("ﾏｽｶｰﾌﾞ")).allStations, true);
  EXPECT_EQ(IdoKyoriSwitches(ProgState{}, QStringLiteral("移動計算表")).allStations, false);
}

TEST_F(Kyori, TheReceivedListHoldsTheReceiptsInListOrder) {
  Ido_AddMove(ros, 6, 4, 3.5, 0);
  Ido_AddMove(ros, 4, 1, 2, 0);
  Ido_AddMove(ros, 1, 4, 1.25, 0);
  // Counts the two hauls into station 4, in the order they were added and not by station number;
  // its own haul to station 1 is left out.
  ASSERT_EQ(Ido_UkeList(ros, st, 4, {}), 2);
  EXPECT_EQ(st.IdoUke[1].SOK, 6);
  EXPECT_EQ(st.IdoUke[1].KYORI, 20.f);
  EXPECT_EQ(st.IdoUke[1].RYO, 3.5);
  EXPECT_EQ(st.IdoUke[2].SOK, 1);
  // With nothing received the old list stays in place, so the returned count, not the size, tells
  // how many elements are valid.
  EXPECT_EQ(Ido_UkeList(ros, st, 2, {}), 0);
  EXPECT_EQ(st.IdoUke.size(), 3u); // left as it was
}
