// Movement mode in the running program: the main window's command and the output dialog's
// station lists reach the engine through the hooks it installs.
#include "shell/ui/mfmMain.h"

#include "../shell/ShellFixture.h"
#include "MoveRoute.h"
#include "entry/CondHooks.h"
#include "movement/IdoInstall.h"
#include "output/PrintRun.h"

namespace {

class MovementMode : public ShellFixture {
protected:
  CondHooks cond = CondHook();
  PrintRunHooks run = RunHooks();
  IdoState ido = Ido();
  void TearDown() override {
    CondHook() = cond;
    RunHooks() = run;
    Ido() = ido;
    ShellFixture::TearDown();
  }
};

} // namespace

TEST_F(MovementMode, TheMenuBuildsTheMovementDataAndTheOutputDialogListsTheUsableStations) {
  mfmMain w(prog);
  ASSERT_TRUE(w.MDIForm_Load({true, ""}));
  Ido_InstallHooks();
  MoveRoute r = CutFillRoute();
  r.station("+", "5", "10", {"3", "0"});
  r.no(5, "10", {"0", "0"});
  Ros() = r.ros;
  w.mnuIdo_Click();
  ASSERT_EQ(Prog().ModeCode, "IDO");
  EXPECT_EQ(Ido().IdoZan, (std::vector<double>{0, 100, 0, 0, 0, 0, 30}));
  EXPECT_EQ(Ido().IdoFus, (std::vector<double>{0, 0, 100, 0, 150, 0, 0}));
  EXPECT_EQ(ListedStations(Ros(), Prog().ModeCode, RunHooks().NoKuiList()), (std::vector<Long>{1, 2, 3, 4, 6}));
  EXPECT_TRUE(dialogs.messages.empty());
}
