/*
 * Runs the recalculation and the movement set-up, first directly on a local route and then through
 * the installed hooks on the current one. The set-up goes from items and volumes to usable
 * stations, balances and finally the stored operations; the recalculation then drops automatic
 * hauls and assigns what the fixed ones leave. The hook tests replace global state, so their
 * fixture saves and restores it. They also check that a second, smaller route inherits nothing
 * from the first.
 */
#include "movement/IdoRecalc.h"

#include "MoveRoute.h"
#include "entry/CondHooks.h"
#include "movement/IdoInstall.h"
#include "movement/IdoKouVol.h"
#include "movement/IdoSagyo.h"
#include "movement/IdoZanFus.h"
#include "movement/KubList.h"
#include "output/PrintRun.h"
#include "route/RosHooks.h"
#include "shell/ModeSwitch.h"
#include "hooks/ShellHooks.h"

#include <gtest/gtest.h>

namespace {

// The set-up chain's engine steps.
void SetUpMovement(MoveRoute& r) {
  // The operations come last because they are applied to the balances computed before them. A
  // failed assertion leaves just this helper, so the calling test carries on with unfinished data.
  ASSERT_TRUE(Kub_ListSet(r.ros, r.st));
  ASSERT_TRUE(Ido_KouDoryo(r.ros, r.st));
  Ido_NoKuiList(r.ros, r.st);
  Kub_DoryoCalc(r.ros, r.st);
  Ido_ZanFusCalc(r.ros, r.st);
  Ido_SagyoApply(r.ros, r.st);
}

// The movement hooks installed on the current route for one test; everything put back after.
struct Installed : ::testing::Test {
  // These members copy the globals before the constructor body installs the movement hooks, and
  // the destructor writes them back. A further global changed by a test needs its own copy here,
  // or it leaks into later tests.
  ShellHooks shell = Shell();
  CondHooks cond = CondHook();
  RosHooks route = Hooks();
  PrintRunHooks run = RunHooks();
  RosData ros = Ros();
  IdoState ido = Ido();
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  Installed() { Ido_InstallHooks(); }
  ~Installed() override {
    Shell() = shell;
    CondHook() = cond;
    Hooks() = route;
    RunHooks() = run;
    Ros() = ros;
    Ido() = ido;
  }
};

} // namespace

TEST(Recalc, DropsTheAutomaticHaulsKeepsTheFixedOnesAndAssignsAgain) {
  MoveRoute r = CutFillRoute();
  Ido_AddMove(r.ros, 1, 4, 50, 60);                  // automatic: dropped
  Ido_SagyoAdd(r.ros, 4, ActNetFill, 0, 0, 100);     // fixed: applied first
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  SetUpMovement(r);
  ASSERT_TRUE(Ido_RecalcAllowed(r.ros, r.st));
  Ido_Recalc(r.ros, r.st);
  // Station 1 has 100 too much and stations 2 and 4 lack 100 each. The fixed net fill covers
  // station 4, so the whole 100 goes to station 2. Without the fixed operation being applied
  // first, station 4 would still be asking for material.
  EXPECT_EQ(Hauls(r.ros), (std::vector<Haul>{{1, 2, 100}}));
  EXPECT_EQ(r.count(4), 1);
  EXPECT_EQ(r.st.IdoZan, (std::vector<double>{0, 0, 0, 0, 0}));
  EXPECT_EQ(r.st.IdoFus, (std::vector<double>{0, 0, 0, 0, 0}));
  // The starting balances keep the shortage at station 4: operations change the working balances
  // only.
  EXPECT_EQ(r.st.IdoFus0, (std::vector<double>{0, 0, 100, 0, 100}));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(Recalc, RefusesWithoutHaulMethods) {
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  MoveRoute r = CutFillRoute();
  r.ros.IDO_PTNCNT = 0;
  EXPECT_FALSE(Ido_RecalcAllowed(r.ros, r.st));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            QStringLiteral("移動方法が設定されていませんん\n[条件]-[路線条件]で設定してください"));
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
}

TEST_F(Installed, TheSetUpChainBuildsTheMovementDataOfTheCurrentRoute) {
  MoveRoute r = CutFillRoute();
  r.station("+", "5", "10", {"3", "0"});
  r.no(5, "10", {"0", "0"});
  Ros() = r.ros;
  IdoSetupChain();
  // The plus station at index 5 is missing, and the list for printing has the same stations
  // without the filler at 0.
  EXPECT_EQ(Ido().NoKuiList, (std::vector<Long>{0, 1, 2, 3, 4, 6}));
  EXPECT_EQ(RunHooks().NoKuiList(), (std::vector<Long>{1, 2, 3, 4, 6}));
  // The cut of 3 over half of 10 m on either side gives 30. Station 5 is not usable, so the amount
  // appears at station 6.
  EXPECT_EQ(Ido().IdoZan0, (std::vector<double>{0, 100, 0, 0, 0, 0, 30})); // the plus station's cut carried
  EXPECT_EQ(Ido().IdoFus0, (std::vector<double>{0, 0, 100, 0, 150, 0, 0}));
  // Leaves extra entries behind on purpose; the next set-up has to bring the size back to 1.
  Ido().IdoUke.resize(5);

  // A smaller route afterwards: nothing of the first one remains.
  MoveRoute small = CutFillRoute();
  small.ros.SokData.resize(3);
  small.ros.SOKCNT = 2;
  // All stations take part now, which is expressed by an empty usable list with count 0, not by a
  // full one.
  small.ros.DSK_PRN.PLSOUT = 1;
  Ros() = small.ros;
  IdoSetupChain();
  EXPECT_EQ(Ido().IdoZan, (std::vector<double>{0, 100, 0}));
  EXPECT_EQ(Ido().IdoFus, (std::vector<double>{0, 0, 50}));
  EXPECT_EQ(Ido().IdoZan0.size(), 3u);
  EXPECT_EQ(Ido().NoKuiCnt, 0);
  EXPECT_EQ(Ido().IdoUke.size(), 1u);
  EXPECT_TRUE(RunHooks().NoKuiList().empty());
}

TEST_F(Installed, TheConditionAndRouteHooksReachTheEngine) {
  MoveRoute r = CutFillRoute();
  Ido_AddMove(r.ros, 1, 2, 5, 20);
  Ido_SagyoAdd(r.ros, 3, ActWaste, 0, 0, 1);
  r.ros.SokData[2].IDOFUNO = -1;
  Ros() = r.ros;
  EXPECT_TRUE(CondHook().Kub_ListSet());
  // The automatic haul goes and the fixed waste at station 3 stays until the call that clears
  // everything.
  CondHook().Ido_SagyoClearAuto();
  EXPECT_EQ(Ros().SokData[1].ACTCNT, 0);
  EXPECT_EQ(Ros().SokData[3].ACTCNT, 1);
  Hooks().Ido_SagyoClearAll();
  EXPECT_EQ(Ros().SokData[3].ACTCNT, 0);
  Hooks().Idofuno_Reset();
  EXPECT_EQ(Ros().SokData[2].IDOFUNO, 0);

  // With both order fields of both items at 0 no item list can be made, and the hook must pass
  // that failure on.
  Ros().KouData[1].IDOPJUN = Ros().KouData[2].IDOPJUN = 0;
  Ros().KouData[1].YJUN = Ros().KouData[2].YJUN = 0;
  EXPECT_FALSE(CondHook().Kub_ListSet());
}
