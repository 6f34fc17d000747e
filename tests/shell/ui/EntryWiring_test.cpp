/*
 * Checks the data-entry windows against the main window that hosts them: which of them show, how
 * activating one changes the menus, and how commands follow the mode and the station count. The
 * fixture writes a small route, installs the entry windows and loads that route through the main
 * window, so each test starts with the route open. The tests then trigger menu actions or call
 * their handlers, and read the result from the windows, the menu marks and the shared program
 * state.
 */
#include "shell/ui/EntryWiring.h"

#include "../ShellFixture.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSkmPalet.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/ui/SsGrid.h"
#include "hooks/MenuHooks.h"
#include "shell/ui/mfmMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The program's main window with the real data-entry windows, on a route of three stations.
class EntryWiring : public ShellFixture {
protected:
  std::unique_ptr<mfmMain> w;

  void SetUp() override {
    ShellFixture::SetUp();
    // Settings stored by an earlier run would otherwise decide how this window starts.
    QFile::remove(testWinDir() + "/QXWINMOK.INI");
    Shell() = ShellHooks{};
    MenuHook() = MenuHooks{};
    EntryHook() = EntryHooks{};
    RosData ros;
    InitRosData(ros);
    addStations(ros, 3);
    ASSERT_TRUE(WriteRosFile(ros, dat + "r.MOK"));
    w = std::make_unique<mfmMain>(prog);
    // Installed before the load, since the tests expect the windows to exist as soon as it
    // returns.
    InstallEntryWindows(*w);
    ASSERT_TRUE(w->MDIForm_Load({true, dat + "r.MOK"}));
    w->show();
  }
  void TearDown() override {
    // The entry windows sit in frames inside the main window's MDI area, so they are unloaded
    // while it still exists.
    UnloadEntryWindows();
    w.reset();
    MenuHook() = MenuHooks{};
    EntryHook() = EntryHooks{};
    ShellFixture::TearDown();
  }
  void activate(EntryForm* form) {
    // A frame that is no QMdiSubWindow casts to null, which makes Qt deactivate the current window
    // instead.
    w->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->frame()));
  }
};

} // namespace

TEST_F(EntryWiring, StationAndAreaWindowsLiveInTheMainWindowAndSwapTheStationMenu) {
  frmSokKyo* sok = SokKyoLoaded();
  frmMencho* mencho = MenchoLoaded();
  ASSERT_TRUE(sok && mencho);
  EXPECT_TRUE(w->mdiArea()->subWindowList().contains(sok->frame()));
  EXPECT_TRUE(sok->shown());
  EXPECT_TRUE(mencho->shown());
  EXPECT_TRUE(w->mnuWin_Mencho->isChecked());

  activate(sok);
  EXPECT_EQ(w->ActiveFrm, sok);
  EXPECT_TRUE(w->mnuReCalc->isVisible() && w->mnuReCalc->isEnabled());
  EXPECT_FALSE(w->entry("mnuSoku_Fow")->isVisible());
  activate(mencho);
  EXPECT_EQ(w->ActiveFrm, mencho);
  EXPECT_TRUE(w->entry("mnuSoku_Fow")->isVisible());
  EXPECT_FALSE(w->mnuReCalc->isVisible());

  // The station menu moves the area window from station to station.
  EXPECT_EQ(Prog().EditSokNo, 1);
  w->entry("mnuSoku_Fow")->trigger();
  EXPECT_EQ(Prog().EditSokNo, 2);
  EXPECT_EQ(sok->ss->ActiveRow(), 2);
  w->entry("mnuSoku_Rev")->trigger();
  EXPECT_EQ(Prog().EditSokNo, 1);

  // Closing the area window by its close box clears its mark; the menu brings it back.
  mencho->frame()->close();
  EXPECT_FALSE(w->mnuWin_Mencho->isChecked());
  EXPECT_FALSE(mencho->shown());
  w->mnuWin_Mencho_Click();
  EXPECT_TRUE(mencho->shown());
  // The same pointer shows that the close box only hid the window.
  EXPECT_EQ(MenchoLoaded(), mencho);
}

TEST_F(EntryWiring, PaletteToggleHidesWhileTheModeSwitchUnloads) {
  ASSERT_TRUE(SkmPaletLoaded());
  EXPECT_TRUE(SkmPaletLoaded()->shown());
  frmSkmPalet* palet = SkmPaletLoaded();
  w->mnuView_SkmPalet_Click();
  EXPECT_EQ(SkmPaletLoaded(), palet);
  EXPECT_FALSE(palet->shown());
  w->mnuView_SkmPalet_Click();
  EXPECT_TRUE(palet->shown());

  w->mnuIdo_Click();
  // The palette object is gone from here on, so palet must not be used again; the checked mark
  // outlives it.
  EXPECT_FALSE(SkmPaletLoaded());
  EXPECT_FALSE(SokKyoLoaded()->shown());
  EXPECT_FALSE(MenchoLoaded()->shown());
  EXPECT_FALSE(w->mnuWin_Mencho->isChecked());
  EXPECT_TRUE(w->mnuView_SkmPalet->isChecked());
  w->mnuDor_Click();
  ASSERT_TRUE(SkmPaletLoaded());
  EXPECT_TRUE(SkmPaletLoaded()->shown());
  EXPECT_TRUE(SokKyoLoaded()->shown());
  EXPECT_FALSE(MenchoLoaded()->shown());
}

TEST_F(EntryWiring, StationCommandsFollowTheStationCount) {
  SokKyoLoaded()->sokudflg();
  EXPECT_TRUE(w->mnuJusinSet->isEnabled());
  EXPECT_TRUE(w->tbButton(0, 9)->isEnabled());
  // Changing the count alone updates no command; the sokudflg call after it does.
  Ros().SOKCNT = 0;
  SokKyoLoaded()->sokudflg();
  for (QAction* a : {w->mnuWin_Monitor, w->mnuJusinSet, w->mnuReCalc, w->mnuSoku_Jogaiset[0], w->mnuSoku_Jogaiset[1],
                     w->mnuSoku_Addline, w->mnuSoku_DelLine, w->tbButton(0, 8), w->tbButton(0, 9)})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  // The tool-bar button of a disabled entry does nothing.
  calls.clear();
  // Calling the handler directly bypasses the disabled button, so the handler itself has to hold
  // back.
  w->tbToolBar_ButtonClick("重心位置の入力");
  EXPECT_TRUE(dialogs.messages.empty());
}
