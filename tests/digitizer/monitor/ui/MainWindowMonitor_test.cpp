// The monitor in the program's main window: its check mark, the digitizer menu, the station
// insert and delete commands and the key legend follow it.
#include "digitizer/DigiState.h"
#include "digitizer/monitor/MonScale.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmSokKyo.h"
#include "hooks/DigiMainHooks.h"
#include "hooks/MenuHooks.h"
#include "shell/ShellFixture.h"
#include "shell/ui/EntryWiring.h"
#include "shell/ui/mfmMain.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

namespace {

class MainWindowMonitor : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    saved_.emplace(Digi(), MonBox(), MenuHook(), EntryHook(), DigiWin(), DigiMain());
    QFile::remove(testWinDir() + "/QXWINMOK.INI");
    Shell() = ShellHooks{};
    RosData ros;
    InitRosData(ros);
    ros.SOKCNT = 2;
    ros.SokData.resize(3);
    for (Long i = 1; i <= 2; ++i) {
      ros.SokData[std::size_t(i)].NAME1 = "NO.";
      ros.SokData[std::size_t(i)].NAME2 = QString::number(i - 1);
    }
    ASSERT_TRUE(WriteRosFile(ros, dat + "r.MOK"));
    w = std::make_unique<mfmMain>(prog);
    InstallEntryWindows(*w);
    InstallMonitor();
    ASSERT_TRUE(w->MDIForm_Load({true, dat + "r.MOK"}));
    w->show();
  }
  void TearDown() override {
    UnloadMonitor();
    UnloadEntryWindows();
    QApplication::processEvents();
    w.reset();
    std::tie(Digi(), MonBox(), MenuHook(), EntryHook(), DigiWin(), DigiMain()) = *saved_;
    ShellFixture::TearDown();
  }
  // The station commands show (and so can be enabled) while the station window is active.
  void stationWindowActive() {
    w->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(SokKyoWin().frame()));
    QApplication::processEvents();
  }
  std::unique_ptr<mfmMain> w;

private:
  std::optional<std::tuple<DigiStateRec, MonExtent, MenuHooks, EntryHooks, DigiWinHooks, DigiMainHooks>> saved_;
};

} // namespace

TEST_F(MainWindowMonitor, TheMainWindowFollowsTheMonitor) {
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
  Shell().MonitorShow();
  frmMonitor* m = MonitorLoaded();
  ASSERT_TRUE(m);
  EXPECT_TRUE(w->mdiArea()->subWindowList().contains(qobject_cast<QMdiSubWindow*>(m->frame())));
  EXPECT_TRUE(w->mnuWin_Monitor->isChecked());
  EXPECT_TRUE(w->mnuDigi->isEnabled());
  stationWindowActive();
  EXPECT_TRUE(w->mnuSoku_Addline->isVisible());
  EXPECT_FALSE(w->mnuSoku_Addline->isEnabled());
  EXPECT_FALSE(w->mnuSoku_DelLine->isEnabled());
  DigiMain().DigiKeyShow("( DIN:読み取り )");
  EXPECT_FALSE(w->picDigiKey->isHidden());
  EXPECT_EQ(w->lblDigiKey->text(), "( DIN:読み取り )");
  // The area grid's rows and cursor reach the reading state.
  EXPECT_EQ(DigiWin().MenchoRows(), Long(Prog().KouUseCnt));

  // Choosing the command again closes the monitor and ends the reading.
  w->mnuWin_Monitor_Click();
  QApplication::processEvents();
  EXPECT_EQ(MonitorLoaded(), nullptr);
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
  EXPECT_FALSE(w->mnuDigi->isEnabled());
  stationWindowActive();
  EXPECT_TRUE(w->mnuSoku_Addline->isEnabled());
  EXPECT_TRUE(w->mnuSoku_DelLine->isEnabled());
  EXPECT_TRUE(w->picDigiKey->isHidden());
}
