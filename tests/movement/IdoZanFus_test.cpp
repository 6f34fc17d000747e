/*
 * Checks how class volumes become a surplus or shortage at each station, and how operations then
 * shift those balances. The first tests fill the volume table by hand and run Ido_ZanFusCalc; the
 * later ones add operations and apply, reset or clear them. Applying changes IdoZan and IdoFus in
 * place, while IdoZan0 and IdoFus0 keep the starting values that a reset returns to.
 */
#include "movement/IdoZanFus.h"

#include "MoveRoute.h"
#include "movement/IdoSagyo.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Class volumes set by hand (stage 2, value set 1) over the class lists.
struct Balances : ::testing::Test, MoveRoute {
  Long cut = 0, fill = 0, backfill = 0, fukaCut = 0, fukaFill = 0;
  void SetUp() override {
    cut = kub("cut", 0);
    backfill = kub("back", 0, {}, 0, -1);
    fukaCut = kub("cut nr", 0, {}, -1);
    fill = kub("fill", 1);
    fukaFill = kub("fill nr", 1, {}, -1);
    // The backfill class stands in the cut column because of its kind, though its volume is to
    // count as fill.
    st.IdoKubList = {{}, {{cut, fill}}, {{backfill, fukaFill}}, {{fukaCut, 0}}};
    st.IdoKiriCnt = 3;
    st.IdoMoriCnt = 3; // fill position 3 holds no class
    for (int i = 1; i <= 3; ++i) no(i);
    // The table is sized from both counts, so classes and stations must be added first.
    st.IdoKubVol.reset(ros.SOKCNT, ros.KUBCNT);
  }
  void vol(Long e, Long k, double v) { st.IdoKubVol.set(e, k, 1, 2, v); }
};

} // namespace

TEST_F(Balances, CutAgainstFillWithBackfillAsFillAndNonReusableApart) {
  // Station 1 has 80 cut against 100 backfill, a shortage of 20. At station 2, 50.04 rounds to
  // 50.0 with one volume decimal, and less 20 fill leaves 30; the non-reusable 7.25 is expected
  // unrounded.
  vol(1, backfill, 100);
  vol(1, cut, 80);
  vol(2, cut, 50.04);
  vol(2, fill, 20);
  vol(2, fukaCut, 7.25);
  vol(2, fukaFill, 3);
  vol(3, cut, 30);
  vol(3, fill, 30.04); // equal after the volume rounding
  Ido_ZanFusCalc(ros, st);
  EXPECT_EQ(st.IdoZan, (std::vector<double>{0, 0, 30, 0}));
  EXPECT_EQ(st.IdoFus, (std::vector<double>{0, 20, 0, 0}));
  EXPECT_EQ(st.IdoFukaKiri, (std::vector<double>{0, 0, 7.25, 0}));
  EXPECT_EQ(st.IdoFukaMori, (std::vector<double>{0, 0, 3, 0}));
  EXPECT_EQ(st.IdoZan0, st.IdoZan);
  EXPECT_EQ(st.IdoFus0, st.IdoFus);
}

TEST_F(Balances, ANonReusableBackfillClassCountsApartAsCut) {
  ros.KubData[backfill].RYU_FUKA = -1;
  vol(1, backfill, 100);
  Ido_ZanFusCalc(ros, st);
  EXPECT_EQ(st.IdoFukaKiri[1], 100);
  EXPECT_EQ(st.IdoFus[1], 0);
}

TEST_F(Balances, ThePartOfAVolumeBeyondTheBalanceTurnsOver) {
  struct Case {
    double zan, fus;
    Integer act;
    double ryo, wantZan, wantFus;
  };
  // Surplus less shortage acts as one signed balance: receiving and net fill raise it, sending and
  // waste lower it. Receiving 80 against a shortage of 50 gives -50 + 80, a surplus of 30.
  for (const Case& c : {Case{0, 50, ActReceive, 80, 30, 0}, Case{20, 0, ActWaste, 50, 0, 30},
                        Case{10, 0, ActNetFill, 5, 15, 0}, Case{0, 50, ActNetFill, 20, 0, 30},
                        Case{40, 0, ActSend, 15, 25, 0}, Case{0, 5, ActSend, 10, 0, 15}}) {
    MoveRoute r;
    // The second station is there so that partner 2 below names a station of the route; otherwise
    // the haul would count for nothing.
    r.balances({{c.zan, c.fus}, {0, 0}});
    Ido_SagyoAdd(r.ros, 1, c.act, 0, 0, c.ryo);
    r.ros.SokData[1].ACTION[1].SOK = 2; // a haul without its mirror: only station 1 counts
    Ido_SagyoApply(r.ros, r.st, 1, 1);
    EXPECT_EQ(r.st.IdoZan[1], c.wantZan) << c.act << " " << c.ryo;
    EXPECT_EQ(r.st.IdoFus[1], c.wantFus) << c.act << " " << c.ryo;
  }
}

TEST_F(Balances, AHaulNamingNoStationOfTheRouteCountsForNothing) {
  for (const Long partner : {Long(0), Long(-1), Long(3), std::numeric_limits<Long>::min(), std::numeric_limits<Long>::max()}) {
    for (const Integer act : {ActSend, ActReceive}) {
      MoveRoute r;
      r.balances({{40, 0}, {0, 25}});
      Ido_AddMove(r.ros, 1, 2, 10, 20);
      // Station 2 already holds the receiving side of the move, so this becomes its operation 2.
      // Had the 7 counted, the shortage would be 8 or 22 instead of 15.
      Ido_SagyoAdd(r.ros, 2, act, 0, 0, 7);
      r.ros.SokData[2].ACTION[2].SOK = partner;
      Ido_SagyoApply(r.ros, r.st);
      EXPECT_EQ(r.st.IdoZan, (std::vector<double>{0, 30, 0})) << partner << " " << act;
      EXPECT_EQ(r.st.IdoFus, (std::vector<double>{0, 0, 15})) << partner << " " << act;
    }
  }
}

TEST_F(Balances, TheLightUpdateStartsFromTheStateBeforeTheOperations) {
  MoveRoute r;
  r.balances({{40, 0}, {0, 25}});
  Ido_AddMove(r.ros, 1, 2, 10, 20);
  Ido_SagyoApply(r.ros, r.st);
  Ido_SagyoApply(r.ros, r.st); // twice without a reset applies twice
  EXPECT_EQ(r.st.IdoZan[1], 20);
  EXPECT_EQ(r.st.IdoFus[2], 5);
  Ido_ZanFusReset(r.ros, r.st);
  Ido_SagyoApply(r.ros, r.st);
  EXPECT_EQ(r.st.IdoZan[1], 30);
  EXPECT_EQ(r.st.IdoFus[2], 15);
  EXPECT_EQ(r.st.IdoZan0[1], 40);
}

TEST_F(Balances, ClearingKeepsTheFixedOperationsInTheirOrder) {
  Ido_AddMove(ros, 1, 2, 1, 0);
  Ido_SagyoAdd(ros, 1, ActWaste, 0, 0, 2);
  Ido_AddMove(ros, 1, 3, 3, 0);
  Ido_SagyoAdd(ros, 1, ActNetFill, 0, 0, 4);
  // The hauls of 1 and 3 go, and the waste of 2 and net fill of 4 close up to places 1 and 2.
  Ido_SagyoClear(ros, false);
  ASSERT_EQ(count(1), 2);
  EXPECT_EQ(op(1, 1).RYO, 2);
  EXPECT_EQ(op(1, 2).RYO, 4);
  EXPECT_EQ(count(2), 0); // only automatic operations: emptied
  Ido_SagyoClear(ros, true);
  EXPECT_EQ(count(1), 0);
  // Slot 0 remains because operations are numbered from 1.
  EXPECT_EQ(ops(1).size(), 1u);
}
