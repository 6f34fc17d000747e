/*
 * Tests the route conditions launcher, the dialogs its buttons open and the openers that
 * InstallCondDialogs puts into the menu, entry and print hooks. The fixture replaces some hooks
 * with recorders that write to calls, and its qmenu and monitor members decide what the dialog is
 * told about the quick menu and the monitor. They must be set before a frmRosSet is built. Modal
 * dialogs are watched through ModalProbe.
 */
#include "entry/ui/frmRosSet.h"

#include "entry/CondFixture.h"
#include "entry/ui/DialogTest.h"
#include "entry/ui/EntryHooks.h"
#include "output/ui/frmPrintOut.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QPushButton>
#include <memory>

namespace {

class RosSetDialog : public CondFixture {
protected:
  void SetUp() override {
    CondFixture::SetUp();
    PrintOutHooks().QuickMenuShown = [this] { return qmenu; };
    PrintOutHooks().SetQuickMenuActive = [this](bool on) { calls << QStringLiteral("qmenu %1").arg(on); };
    Hooks().MonitorMenuChecked = [this] { return monitor; };
  }
  void TearDown() override {
    // The hooks are global and their lambdas hold this fixture's address, so they are replaced
    // before the fixture goes away.
    PrintOutHooks() = PrintOutUiHooks{};
    CondFixture::TearDown();
  }
  bool qmenu = true;
  bool monitor = false;
};

} // namespace

TEST_F(RosSetDialog, QuickMenuIsSetAsideWhileOpen) {
  for (bool shown : {true, false}) {
    calls.clear();
    qmenu = shown;
    {
      // The inner block ends the dialog's life before the second check, so the menu's return is
      // looked for after both the button and the destructor have run.
      frmRosSet d;
      d.show();
      EXPECT_EQ(calls, shown ? QStringList{"qmenu 0"} : QStringList{});
      d.cmdRosset[1]->click();
    }
    EXPECT_EQ(calls, shown ? QStringList({"qmenu 0", "qmenu 1"}) : QStringList{});
  }
}

TEST_F(RosSetDialog, OnlyTheItemsButtonWaitsForAReading) {
  Prog().ModeCode = "IDO";
  monitor = true;
  frmRosSet d;
  for (int i = 0; i < kRosSetButtons; ++i) EXPECT_EQ(d.cmdJoken[std::size_t(i)]->isEnabled(), i != kRosSetItems) << i;
  monitor = false;
  // The monitor state is taken over when a launcher is built, so a second one is needed to see the
  // changed value.
  frmRosSet again;
  EXPECT_TRUE(again.cmdJoken[kRosSetItems]->isEnabled());
}

TEST_F(RosSetDialog, ButtonsOpenTheirDialogs) {
  Prog().RosFileName = "/r/A.MOK";
  Shell().InfOpen = [this](const QString& path) { calls << "InfOpen " + path; };
  frmRosSet d;
  QStringList seen;
  ModalProbe probe([&](QDialog* dialog) { seen << dialog->objectName() + ' ' + dialog->windowTitle(); });
  // Seven clicks give six dialogs and one InfOpen call. Index 9 is pressed before 8, so the two
  // tables appear in that order. The launcher itself is never shown, yet the quick menu has
  // already been set aside.
  for (int i : {0, 1, 2, 3, 4, 9, 8}) d.cmdJoken_Click(i);
  EXPECT_EQ(calls, QStringList({"qmenu 0", "InfOpen /r/A.MOK"}));
  EXPECT_EQ(seen, QStringList({"frmIpset 値の入力", "frmKeiJo 計算条件", "frmKubset 補正区分", "frmKouSet 項目",
                               "frmHyoJo 計算表[ﾏｽｶｰﾌﾞ]", "frmHyoJo 計算表[土積計算表]"}));
}

TEST_F(RosSetDialog, SavesTheBasicConditionsAndStaysOpen) {
  Prog().Initdir = makeTempDir() + "/";
  Ros().RosInf.ORGDATE = "20230405";
  frmRosSet d;
  d.show();
  // The first save finds no path, as when the file choice is cancelled, and must write nothing;
  // the second gets B.DIN.
  dialogs.paths = {std::nullopt, Prog().Initdir + "B.DIN"};
  d.cmdRosset[0]->click();
  EXPECT_FALSE(QFile::exists(Prog().Initdir + "B.DIN"));
  d.cmdRosset[0]->click();
  EXPECT_TRUE(QFile::exists(Prog().Initdir + "B.DIN"));
  EXPECT_EQ(Ros().RosInf.ORGDATE, "20230405");
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(RosSetDialog, InstallFillsTheOpeners) {
  InstallCondDialogs();
  EXPECT_TRUE(MenuHook().ShowRosSet && MenuHook().ShowKeiJo && MenuHook().ShowKouSet && EntryHook().ShowIpset);
  ASSERT_TRUE(PrintOutHooks().ShowSystemSet);
  int tab = -1;
  ModalProbe probe([&](QDialog* dialog) { tab = dialog->findChild<QTabWidget*>()->currentIndex(); });
  // The argument is the tab's index counted from 0 and reaches currentIndex() unchanged, for all
  // three openers tried here.
  MenuHook().ShowKeiJo(1);
  EXPECT_EQ(tab, 1);
  PrintOutHooks().ShowSystemSet(nullptr, 3);
  EXPECT_EQ(tab, 3);
  EntryHook().ShowIpset(2);
  EXPECT_EQ(tab, 2);
  // The installed openers are global and would otherwise remain for the tests that follow.
  EntryHook() = EntryHooks{};
}

TEST_F(RosSetDialog, OpenedFromTheQuickMenuItTakesInput) {
  // The quick menu is a tool window of the main window and is disabled while the launcher is
  // open: the launcher must not be its child.
  QWidget main;
  QWidget quick(&main, Qt::Tool);
  PrintOutHooks().SetQuickMenuActive = [&quick](bool on) { quick.setEnabled(on); };
  main.show();
  quick.show();
  quick.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &quick);
  InstallCondDialogs();
  bool live = false, quickOff = false;
  // ShowRosSet() blocks while the launcher is open, so its state is captured from inside the probe
  // and compared after the return.
  ModalProbe probe([&](QDialog* d) {
    auto* launcher = qobject_cast<frmRosSet*>(d);
    live = launcher && launcher->isEnabled() && launcher->cmdRosset[1]->isEnabled();
    quickOff = !quick.isEnabled();
  });
  MenuHook().ShowRosSet();
  EXPECT_EQ(probe.count, 1);
  EXPECT_TRUE(live);
  EXPECT_TRUE(quickOff);
  EXPECT_TRUE(quick.isEnabled());
}
