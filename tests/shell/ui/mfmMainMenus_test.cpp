/*
 * Drives the main window's menus, tool bars, shortcuts and quick menu, and checks which commands
 * they reach. SetUp fills the hook tables with functions that append a short text to one shared
 * call list; start() then builds the window and empties that list, and since() runs one action and
 * returns what it caused. Menu and tool bar expectations come largely from the definition tables,
 * compared with the live Qt objects. The recording functions read the fixture's fields when they
 * are called, so a test can change an answer between two actions.
 */
#include "shell/ui/mfmMain.h"

#include "../ShellFixture.h"
#include "output/ui/frmPrintOut.h"
#include "route/common/Ini.h"
#include "route/common/MemoryShort.h"
#include "hooks/MenuHooks.h"
#include "shell/ui/frmQmenu.h"
#include "shell/ui/frmVerInf.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

// GoogleTest finds this function through the argument's type, so it stands outside the unnamed
// namespace. A failed comparison then prints words such as "visible disabled checked" instead of
// raw bytes.
void PrintTo(const EntryState& s, std::ostream* os) {
  *os << (s.visible ? "visible" : "hidden") << (s.enabled ? " enabled" : " disabled") << (s.checked ? " checked" : "");
}

namespace {

// The main window, started without a route, with every menu hook recording its call.
class MainMenus : public ShellFixture {
protected:
  // Removed in SetUp, so the window starts from its default settings and not from those an earlier
  // test left.
  QString ini = testWinDir() + "/QXWINMOK.INI";
  // Held by pointer because the window may be built only after SetUp has installed the hooks, and
  // because TearDown must destroy it at a chosen moment.
  std::unique_ptr<mfmMain> w;

  void SetUp() override {
    ShellFixture::SetUp();
    QFile::remove(ini);
    MenuHook() = MenuHooks{};
    // Makes a recorder for a hook without arguments. The name is copied into the inner function,
    // which outlives this call; hooks with arguments get their own lambdas so that the argument
    // appears in the text.
    auto note = [this](const QString& name) { return [this, name] { calls << name; }; };
    MenuHooks& m = MenuHook();
    m.Soku_Rev = note("Soku_Rev");
    m.Soku_Fow = note("Soku_Fow");
    m.Insert_AddLine = note("Insert_AddLine");
    m.Insert_DelLine = note("Insert_DelLine");
    m.JogaiSet = [this](int i) { calls << QString("JogaiSet %1").arg(i); };
    m.CalAuto = [this](Long n) { calls << QString("CalAuto %1").arg(n); };
    m.Refresh_Sheet = note("Refresh_Sheet");
    // Returns the field as it stands at the time of the call, so a test moves the active row by
    // assigning activeRow.
    m.SokActiveRow = [this] { return activeRow; };
    m.SokActivateRow = [this](Long n) { calls << QString("SokActivateRow %1").arg(n); };
    m.Digi_ReadStart = note("Digi_ReadStart");
    m.ShowSkset = [this] {
      calls << "Skset";
      return sksetResult;
    };
    m.ShowKmSet = note("KmSet");
    m.ShowCenter = note("Center");
    m.SetDigiSetMode = [this](const QString& mode) { calls << "DigiSetMode " + mode; };
    m.ShowRosSet = note("RosSet");
    m.PaletVisible = [this](bool on) { calls << QString("PaletVisible %1").arg(on); };
    m.ShowKeiJo = [this](int tab) { calls << QString("KeiJo %1").arg(tab); };
    m.ShowKouSet = note("KouSet");
    // The window does not exist yet when this lambda is made; w is read only when the hook runs,
    // after start(). The recorded word shows whether the main window was blocked while the dialog
    // was up.
    m.ShowJusinSet = [this] { calls << QString("JusinSet %1").arg(w->isEnabled() ? "enabled" : "disabled"); };
    m.ShowScrSet = note("ScrSet");
    m.McvShow = [this](bool on) { calls << QString("Mcv %1").arg(on); };
    m.ZFShow = [this](bool on) { calls << QString("ZF %1").arg(on); };
    m.MoveCommand = [this](Cmd c) { calls << QString("Move %1").arg(int(c)); };
    Hooks().SkmPalstrset = note("palstrset");
    ShellHooks& s = Shell();
    s.PaletShow = note("PaletShow");
    s.PaletHide = note("PaletHide");
    s.SokShow = note("SokShow");
    s.SokFocus = note("SokFocus");
    s.MenchoShow = note("MenchoShow");
    PrintOutHooks().ShowSystemSet = [this](QWidget*, int tab) {
      calls << QString("SystemSet %1 %2").arg(tab).arg(w->isEnabled() ? "enabled" : "disabled");
    };
  }
  // The window is destroyed first, while the hooks it might still call are in place. The hooks
  // capture this fixture, so they are cleared before it goes away.
  void TearDown() override {
    w.reset();
    MenuHook() = MenuHooks{};
    PrintOutHooks().ShowSystemSet = nullptr;
    ShellFixture::TearDown();
  }
  // Starts the main window in volume mode with the given number of stations.
  void start(Long stations = 0) {
    w = std::make_unique<mfmMain>(prog);
    ASSERT_TRUE(w->MDIForm_Load({true, ""}));
    Ros().SOKCNT = stations;
    // Stations count from 1, so record 0 is spare and one more record follows the last station for
    // the entry row. With 2 stations that makes four records, 0 to 3.
    Ros().SokData.assign(std::size_t(stations) + 2, SokRec{});
    // Both distances must be filled in for the centroid command to go on; a test that wants the
    // refusal empties one of them again.
    for (Long i = 1; i <= stations; ++i) Ros().SokData[std::size_t(i)].TANKYO = Ros().SokData[std::size_t(i)].TUIKYO = "0";
    // Installed after loading, and the lists are emptied next, so what the start itself called or
    // reported does not show up in a test's expectations.
    Hooks().Beep = [this] { calls << "beep"; };
    calls.clear();
    dialogs.messages.clear();
  }
  // What a key or click made happen: hook calls, message texts, file dialogs, desktop opens.
  QStringList since(const std::function<void()>& act) {
    // The result is grouped by kind, not by time: hook calls come first, then messages, file
    // dialogs and desktop opens. A beep is a hook call, so it stands before a message even if the
    // message came earlier.
    calls.clear();
    // The dialog lists are not emptied here. Their sizes before the action mark where the new
    // entries begin, so older messages stay available to the test.
    const std::size_t msgs = dialogs.messages.size(), files = dialogs.fileRequests.size(),
                      opened = dialogs.opened.size();
    act();
    QStringList seen = calls;
    for (std::size_t i = msgs; i < dialogs.messages.size(); ++i) seen << "msg " + dialogs.messages[i].text;
    for (std::size_t i = files; i < dialogs.fileRequests.size(); ++i) seen << "file " + dialogs.fileRequests[i].title;
    for (std::size_t i = opened; i < dialogs.opened.size(); ++i) seen << "open " + dialogs.opened[i];
    return seen;
  }
  // The state of every menu and entry as the window shows it.
  MenuState shown() const {
    MenuState s;
    for (const MenuDef& def : MainMenuDefs()) {
      QMenu* m = w->menu(def.name);
      // A pop-up menu is not on the menu bar and so counts as hidden. isEnabledTo leaves the main
      // window's own state out, so a window blocked by a dialog would not make its menus read as
      // disabled. Menus themselves carry no check mark.
      s[def.name] = {!def.popup && w->menuBar()->actions().contains(m->menuAction()), m->isEnabledTo(w.get()), false};
      for (const MenuItemDef& item : def.items) {
        QAction* a = w->entry(MenuKey(item));
        s[MenuKey(item)] = {a->isVisible(), a->isEnabled(), a->isChecked()};
      }
    }
    return s;
  }
  void expectTable(const QString& mode) {
    MenuState expected = ModeMenuTable(mode);
    expected["mnuView_QMenu"].checked = true; // the settings' default opens the quick menu
    const MenuState actual = shown();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
      EntryState a = actual[it.key()];
      // Copying the expected value takes the enabled flag of a hidden entry out of the comparison;
      // its visibility and check mark are still compared.
      if (!a.visible) a.enabled = it->enabled; // a hidden entry reads as disabled
      EXPECT_EQ(a, *it) << mode.toStdString() << " " << it.key().toStdString();
    }
  }

  // The station sheet's row as the window sees it. A value above the number of stations means the
  // entry row.
  Long activeRow = 1;
  // The answer of the Skset dialog; a value of "CANCEL" ends the scale command before its second
  // dialog.
  QString sksetResult = "OK";
};

frmQmenu* quickMenu() { return Qmenu(); }
bool topmost(QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

} // namespace

// Compares the live menus with their definitions entry by entry, then the states in volume mode,
// movement mode and volume mode again. The last pass shows that switching back undoes what
// movement mode changed. One station is needed, since movement mode is refused without any.
TEST_F(MainMenus, MenusCaptionsShortcutsAndStatesFollowTheTableInBothModes) {
  start(1);
  QStringList titles;
  for (QAction* a : w->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, QStringList({"ﾌｧｲﾙ(&F)", "表示(&V)", "測点(&S)", "移動計算(&C)", "移動(&M)", "条件(&O)",
                                 "読み取り(&D)", "処理(&W)", "ﾍﾙﾌﾟ(&H)"}));
  for (const MenuDef& def : MainMenuDefs()) {
    EXPECT_EQ(w->menu(def.name)->title(), def.caption);
    QList<QAction*> actions = w->menu(def.name)->actions();
    ASSERT_EQ(actions.size(), qsizetype(def.items.size())) << def.name.toStdString();
    for (std::size_t i = 0; i < def.items.size(); ++i) {
      const MenuItemDef& item = def.items[i];
      // Checks that it is the same object, not only an equal caption, so the key lookup and the
      // menu's order are proved to agree.
      EXPECT_EQ(actions[qsizetype(i)], w->entry(MenuKey(item)));
      EXPECT_EQ(actions[qsizetype(i)]->isSeparator(), item.caption == "-");
      if (item.caption != "-") {
        EXPECT_EQ(actions[qsizetype(i)]->text(), item.caption);
      }
      EXPECT_EQ(actions[qsizetype(i)]->shortcut(), QKeySequence(item.shortcut)) << item.name.toStdString();
    }
  }
  expectTable("DOR");
  EXPECT_TRUE(w->picDigiKey->isHidden());
  w->mnuIdo_Click();
  expectTable("IDO");
  w->mnuDor_Click();
  expectTable("DOR");
}

TEST_F(MainMenus, EveryShortcutReachesItsCommandInItsMode) {
  // The F1 command opens the help page only when the file is there, so an empty one is written
  // first.
  QFile help(prog + "/mok.html");
  ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  help.close();
  start(2);
  w->show();
  QApplication::setActiveWindow(w.get());
  // Qt delivers window shortcuts only to the active window; without this wait the key presses
  // could be lost and the empty expectations would pass for the wrong reason.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  // Message boxes without a prepared answer are cancelled, so a command such as Ctrl+F3 stops
  // after its question and leaves the conditions unchanged for the next case.
  dialogs.defaultAnswer = MsgAnswer::Cancel;
  auto press = [&](const char* keys) {
    return since([&] {
      const QKeySequence seq(QString::fromLatin1(keys));
      QTest::keyClick(w.get(), seq[0].key(), seq[0].keyboardModifiers());
    });
  };
  struct Case { const char* mode; const char* keys; QStringList seen; };
  // The order of the rows matters. Ctrl+F1 opens the area window, so Ctrl+F2 after it records only
  // Digi_ReadStart; with that window closed, Sokcng, MenchoShow and IpProtect would come first.
  // Ctrl+F9 passes the number of stations, 2 here, to CalAuto, and Ctrl+S asks for a name because
  // the new route has no file yet.
  const Case cases[] = {
      {"DOR", "Ctrl+O", {"file 開く"}},
      {"DOR", "Ctrl+S", {"MenChoSv 1", "file 名前を付けて保存"}},
      {"DOR", "Ctrl+A", {"file 名前を付けて保存"}},
      {"DOR", "Ctrl+R", {"Soku_Rev"}},
      {"DOR", "Ctrl+F", {"Soku_Fow"}},
      {"DOR", "Ctrl+F9", {"CalAuto 2", "Refresh_Sheet"}},
      {"DOR", "Ctrl+F1", {"Sokcng", "MenchoShow", "IpProtect"}},
      {"DOR", "Ctrl+F2", {"Digi_ReadStart"}},
      {"DOR", "Ctrl+F3", {"msg " + QStringLiteral("重心位置のＲを入力する為に、設定を「重心計算を考慮する」に変更します。\n"
                                                  "小数点の桁数設定はメニューの\n\n　　　[条件]-[路線条件]-[計算条件]\n\n"
                                                  "で変更して下さい。\n（変更後、小数点の桁数設定画面を表示します）")}},
      {"DOR", "F1", {"open " + prog + "/mok.html"}},
      {"DOR", "Ctrl+L", {}},
      {"IDO", "Ctrl+L", {QString("Move %1").arg(int(Cmd::MoveLock))}},
      {"IDO", "Ctrl+I", {QString("Move %1").arg(int(Cmd::MoveAddMove))}},
      {"IDO", "Ctrl+M", {QString("Move %1").arg(int(Cmd::MoveAdddoryo))}},
      {"IDO", "Ctrl+E", {QString("Move %1").arg(int(Cmd::MoveChange))}},
      {"IDO", "Ctrl+D", {QString("Move %1").arg(int(Cmd::MoveDelete))}},
      {"IDO", "Ctrl+R", {}},  // the station menu is disabled
      {"IDO", "Ctrl+F1", {}}, // hidden in movement mode
      {"IDO", "Ctrl+P", {}},  // the output dialog opens (no message)
  };
  for (const Case& c : cases) {
    // The switch happens outside press(), which empties the call list first, so the calls made by
    // changing the mode do not mix with those of the key.
    if (Prog().ModeCode != c.mode) QString(c.mode) == "IDO" ? w->mnuIdo_Click() : w->mnuDor_Click();
    EXPECT_EQ(press(c.keys), c.seen) << c.mode << " " << c.keys;
  }
  // The output dialog opened by Ctrl+P is still on the screen. It is found by class name among the
  // top-level windows and closed so that it does not reach into later tests.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->inherits("frmPrintOut")) top->close();
}

// Checks both bars against their definitions and then presses buttons by position. Bar 0 belongs
// to volume mode and bar 1 to movement mode; an empty key in the definition marks a separator,
// which has no text or icon to compare.
TEST_F(MainMenus, ToolBarsOfBothModesAndTheirButtons) {
  start(0);
  for (int bar = 0; bar < 2; ++bar) {
    const std::vector<ToolButtonDef>& defs = ToolBarDef(bar);
    ASSERT_EQ(w->tbToolBar[std::size_t(bar)]->actions().size(), qsizetype(defs.size()));
    for (std::size_t i = 0; i < defs.size(); ++i) {
      // Button positions count from 1 while the definitions count from 0, so definition 0 is
      // button 1.
      QAction* a = w->tbButton(bar, int(i) + 1);
      EXPECT_EQ(a, w->tbToolBar[std::size_t(bar)]->actions()[qsizetype(i)]);
      EXPECT_EQ(a->isSeparator(), defs[i].key.isEmpty());
      EXPECT_EQ(a->isVisible(), defs[i].visible);
      if (!a->isSeparator()) {
        EXPECT_EQ(a->text(), defs[i].key);
        EXPECT_EQ(a->toolTip(), defs[i].key);
        EXPECT_FALSE(a->icon().isNull());
      }
    }
  }
  EXPECT_EQ(w->tbButton(0, 9)->text(), "再計算");
  // Bar 0 ends at position 17; one past the end gives a null pointer instead of a failure.
  EXPECT_EQ(w->tbButton(0, 18), nullptr);

  auto click = [&](int bar, int position) { return since([&] { w->tbButton(bar, position)->trigger(); }); };
  EXPECT_EQ(click(0, 9), QStringList({"CalAuto 0", "Refresh_Sheet"}));
  EXPECT_EQ(click(0, 17), QStringList({"RosSet"}));
  EXPECT_EQ(click(0, 15), QStringList({"msg 測点を１点以上入力して下さい"}));
  // Without stations the station window disables these entries: their buttons do nothing.
  w->mnuWin_Monitor->setEnabled(false);
  w->mnuJusinSet->setEnabled(false);
  EXPECT_EQ(click(0, 12), QStringList());
  EXPECT_EQ(click(0, 13), QStringList());
  w->mnuWin_Monitor->setEnabled(true);
  // With no station, row 1 is already the entry row (1 is above 0), so row 1 is activated
  // explicitly. The area window is then opened before the reading starts.
  EXPECT_EQ(click(0, 12), QStringList({"SokActivateRow 1", "Sokcng", "MenchoShow", "IpProtect", "Digi_ReadStart"}));

  // start(0) made two records, so record 1 exists and raising the count alone is enough to be let
  // into movement mode.
  Ros().SOKCNT = 1;
  w->mnuIdo_Click();
  EXPECT_EQ(click(1, 9), QStringList({QString("Move %1").arg(int(Cmd::Recalc))}));
  EXPECT_EQ(click(1, 19), QStringList({QString("Move %1").arg(int(Cmd::MoveNomove))}));
  EXPECT_EQ(click(1, 7), QStringList()); // the hidden preview button has no command
  EXPECT_FALSE(w->mnuCalc_autoRecalc->isChecked());
  // This button leaves movement mode, so the palette and the station window are shown again.
  EXPECT_EQ(click(1, 21), QStringList({"PaletShow", "SokShow"}));
  EXPECT_EQ(Prog().ModeCode, "DOR");
}

TEST_F(MainMenus, StationMenuFollowsTheActiveWindowAndPopsUpWithItsPrintEntry) {
  start(1);
  // Plain widgets stand for the child windows, because the station menu tells them apart by object
  // name alone.
  QWidget sok, mencho, other;
  sok.setObjectName("frmSokKyo");
  mencho.setObjectName("frmMencho");
  w->ActiveFrm = &mencho;
  w->mnuSoku_change();
  auto visible = [&](const char* key) { return w->entry(key)->isVisible(); };
  EXPECT_TRUE(visible("mnuSoku_Rev") && visible("mnuSoku_Fow") && !visible("mnuReCalc") && !visible("mnuSoku_Addline"));
  w->ActiveFrm = &other;
  w->mnuSoku_change();
  EXPECT_TRUE(visible("mnuSoku_Rev"));
  w->ActiveFrm = &sok;
  w->mnuSoku_change();
  EXPECT_TRUE(!visible("mnuSoku_Rev") && visible("mnuReCalc") && visible("mnuSoku_Addline") && visible("mnuSoku_DelLine"));

  bool popped = false;
  // The timer must be set before SokuPopup, which does not return until the menu closes. It fires
  // inside the menu's own event loop, notes which menu is up and closes it; otherwise the test
  // would hang.
  QTimer::singleShot(0, [&] {
    if (QWidget* p = QApplication::activePopupWidget()) {
      popped = p == w->mnuSokuT;
      p->close();
    }
  });
  w->SokuPopup(QPoint(10, 10));
  EXPECT_TRUE(popped);
  // The pop-up form of the menu offers printing in place of recalculation. The change after
  // closing brings recalculation back but leaves the print entry visible.
  EXPECT_TRUE(visible("mnuSoku_Print(0)") && visible("mnuSoku_d0") && !visible("mnuReCalc"));
  EXPECT_EQ(since([&] { w->entry("mnuSoku_Print(0)")->trigger(); }), QStringList()); // the output dialog opens
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->inherits("frmPrintOut")) top->close();
  w->mnuSoku_change();
  EXPECT_TRUE(visible("mnuSoku_Print(0)") && visible("mnuReCalc"));
}

// Each entry is triggered through its action, so the mark, the recorded call and the visible
// effect are checked together. The flag in the texts is 1 for shown and 0 for hidden.
TEST_F(MainMenus, ViewTogglesKeepTheirMarks) {
  start(1);
  auto trigger = [&](const char* key) { return since([&] { w->entry(key)->trigger(); }); };
  EXPECT_EQ(trigger("mnuView_SkmPalet"), QStringList({"PaletVisible 0"}));
  EXPECT_FALSE(w->mnuView_SkmPalet->isChecked());
  // Showing the palette refreshes its contents before it becomes visible and afterwards gives the
  // focus back to the station window; hiding it needs neither step.
  EXPECT_EQ(trigger("mnuView_SkmPalet"), QStringList({"palstrset", "PaletVisible 1", "SokFocus"}));
  EXPECT_TRUE(w->mnuView_SkmPalet->isChecked());
  EXPECT_EQ(trigger("mnuView_Bar(1)"), QStringList());
  EXPECT_TRUE(w->statusBar()->isHidden());
  EXPECT_FALSE(w->mnuView_Bar[1]->isChecked());

  // The entries that follow belong to movement mode and are triggered there.
  w->mnuIdo_Click();
  EXPECT_EQ(trigger("mnuView_QMv"), QStringList({"Mcv 1"}));
  EXPECT_TRUE(w->mnuView_QMv->isChecked());
  EXPECT_EQ(trigger("mnuView_QMv"), QStringList({"Mcv 0"}));
  EXPECT_EQ(trigger("mnuView_ZanFuso"), QStringList({"ZF 1"}));
  EXPECT_TRUE(w->mnuView_ZanFuso->isChecked());
  EXPECT_EQ(trigger("mnuView_option"), QStringList({"ScrSet"}));
  EXPECT_EQ(trigger("mnuCalc_autoRecalc"), QStringList({QString("Move %1").arg(int(Cmd::AutoRecalc))}));
  EXPECT_FALSE(w->mnuCalc_autoRecalc->isChecked()); // the movement command keeps this mark
  EXPECT_EQ(trigger("mnuPIdo_Zan"), QStringList({QString("Move %1").arg(int(Cmd::MoveCollect))}));
  EXPECT_EQ(trigger("mnuPHanni_Print"), QStringList());
  EXPECT_EQ(trigger("pmnu_mencho_Kouset"), QStringList({"KouSet"}));
}

TEST_F(MainMenus, AreaWindowStartsOnStationOneFromTheEntryRow) {
  start(2);
  Prog().EditSokNo = 2;
  // With two stations, row 3 holds no station, so the command moves to row 1 before opening the
  // area window.
  activeRow = 3; // the entry row after the last station
  w->mnuWin_Mencho_Click();
  EXPECT_EQ(calls, QStringList({"SokActivateRow 1", "Sokcng", "MenchoShow", "IpProtect"}));
  EXPECT_EQ(Prog().EditSokNo, 2); // Sokcng commits the station shown before it moves on
  EXPECT_TRUE(w->mnuWin_Mencho->isChecked());
  calls.clear();
  w->mnuWin_Mencho_Click();
  // The same command closes the window when its mark is set, and clears the mark.
  EXPECT_EQ(calls, QStringList({"MenchoHide"}));
  EXPECT_FALSE(w->mnuWin_Mencho->isChecked());
  // Row 2 is a real station, so the area window opens on it and no row is activated.
  activeRow = 2;
  Prog().EditSokNo = 2;
  calls.clear();
  w->mnuWin_Mencho_Click();
  EXPECT_EQ(calls, QStringList({"Sokcng", "MenchoShow", "IpProtect"}));
  EXPECT_EQ(Prog().EditSokNo, 2);
}

TEST_F(MainMenus, DrawingReadingAsksTheMovementWarningAndOpensTheAreaWindowFirst) {
  start(1);
  // These two values, movement data present and not yet broken, are what make the command ask
  // before it changes anything the data depends on.
  Ros().IdoDataFlag = -1;
  Ros().IdoDataBroken = 0;
  dialogs.answers = {MsgAnswer::No};
  EXPECT_EQ(since([&] { w->mnuWin_Monitor_Click(); }),
            QStringList({"msg 移動計算データに関係するデータ・条件が変更されます。\n続行しますか？"}));
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
  EXPECT_EQ(Ros().IdoDataBroken, 0);

  dialogs.answers = {MsgAnswer::Yes};
  // The result also holds the warning text, so only the order of the hook calls is checked: the
  // area window has to be open before reading begins.
  const QStringList seen = since([&] { w->mnuWin_Monitor_Click(); });
  EXPECT_TRUE(inOrder(seen, {"Sokcng", "MenchoShow", "IpProtect", "Digi_ReadStart"})) << seen.join(", ").toStdString();
  EXPECT_EQ(Ros().IdoDataBroken, -1);
  EXPECT_TRUE(w->mnuWin_Mencho->isChecked());
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked()); // the monitor sets it when it opens

  // The monitor hook is only a recorder here, so the mark of a running reading is set by hand. The
  // command then unloads the monitor instead of asking again.
  w->mnuWin_Monitor->setChecked(true); // a reading runs
  EXPECT_EQ(since([&] { w->mnuWin_Monitor_Click(); }), QStringList({"UnloadMonitor"}));
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
}

TEST_F(MainMenus, CentroidInputAndDigitizerDialogs) {
  start(2);
  dialogs.answers = {MsgAnswer::Ok};
  // Only the first two entries are compared, because since() puts the text of the confirmed
  // question after the hook calls.
  EXPECT_EQ(since([&] { w->mnuJusinSet_Click(); }).mid(0, 2), QStringList({"KeiJo 1", "JusinSet disabled"}));
  EXPECT_TRUE(w->isEnabled());
  // One empty distance at any station stops the command before its dialog. No question comes this
  // time, as the first run already switched the centroid setting on.
  Ros().SokData[2].TUIKYO = "";
  EXPECT_EQ(since([&] { w->mnuJusinSet_Click(); }),
            QStringList({"beep", "msg 単距離または追加距離が正しく入力されていません。"}));

  // The commands of this menu depend on the menu being enabled. The same entry triggered after it
  // is disabled again records nothing.
  w->mnuDigi->setEnabled(true); // a reading runs
  EXPECT_EQ(since([&] { w->entry("mnuDigi_Scaleset")->trigger(); }), QStringList({"Skset", "DigiSetMode SET", "KmSet"}));
  sksetResult = "CANCEL";
  // Cancelling the first dialog skips KmSet, but the digitizer mode is still put back to SET.
  EXPECT_EQ(since([&] { w->entry("mnuDigi_Scaleset")->trigger(); }), QStringList({"Skset", "DigiSetMode SET"}));
  EXPECT_EQ(since([&] { w->entry("mnuDigi_Center")->trigger(); }), QStringList({"Center", "DigiSetMode SET"}));
  w->mnuDigi->setEnabled(false);
  EXPECT_EQ(since([&] { w->entry("mnuDigi_Center")->trigger(); }), QStringList());

  EXPECT_EQ(since([&] { w->entry("mnuOpt_Basic")->trigger(); }), QStringList({"SystemSet 0 disabled"}));
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(w->sbStatusBar->text(), "少々お待ち下さい");
  EXPECT_EQ(since([&] { w->entry("mnuOpt_Local")->trigger(); }), QStringList({"RosSet"}));
}

TEST_F(MainMenus, StationMenuCommands) {
  start(3);
  EXPECT_EQ(since([&] { w->entry("mnuSoku_Jogaiset(1)")->trigger(); }), QStringList({"JogaiSet 1"}));
  // Excluding a station changes data that the movement calculation rests on, so that data is
  // marked as broken.
  EXPECT_EQ(Ros().IdoDataBroken, -1);
  EXPECT_EQ(since([&] { w->entry("mnuSoku_Addline")->trigger(); }), QStringList({"Insert_AddLine"}));
  EXPECT_EQ(since([&] { w->entry("mnuSoku_DelLine")->trigger(); }), QStringList({"Insert_DelLine"}));
}

TEST_F(MainMenus, HelpMenuOpensItsFilesThroughTheDesktop) {
  start(0);
  EXPECT_EQ(since([&] { w->entry("mnuHelp_Web")->trigger(); }), QStringList({"open " + prog + "/QX-MOK.html"}));
  EXPECT_EQ(since([&] { w->entry("mnuHelp_Key")->trigger(); }), QStringList()); // no help file installed
}

TEST_F(MainMenus, WindowMenuListsTheChildWindows) {
  start(0);
  w->show();
  auto* child = new QWidget;
  child->setWindowTitle("測点・距離");
  w->mdiArea()->addSubWindow(child)->show();
  QMenu* menu = w->mnuWinT;
  // The list of windows is built when the menu is about to open, so sending the signal by hand is
  // enough and no menu has to appear.
  emit menu->aboutToShow();
  emit menu->aboutToShow(); // the list is rebuilt, not added twice
  const QList<QAction*> actions = menu->actions();
  // Menu 7 has its fixed entries plus two: a separator and the one open child window, whose number
  // serves as its access key.
  ASSERT_EQ(actions.size(), qsizetype(MainMenuDefs()[7].items.size()) + 2);
  EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
  EXPECT_EQ(actions.last()->text(), "&1 測点・距離");
}

TEST_F(MainMenus, QuickMenuOpensAtItsPlaceOnTopAndRunsTheMainCommands) {
  start(0);
  frmQmenu* q = quickMenu();
  ASSERT_TRUE(q);
  EXPECT_TRUE(w->mnuView_QMenu->isChecked());
  EXPECT_TRUE(q->isVisible());
  EXPECT_TRUE(topmost(q));
  EXPECT_EQ(q->windowTitle(), "簡易メニュー");
  // 100 twips below and right of the main window as the first start places it.
  ASSERT_NE(w->geometry().topLeft(), QPoint(0, 0));
  // Places are kept in twips, 15 to the pixel. QPoint rounds the division, so 100 twips become 7
  // pixels in each direction.
  EXPECT_EQ(q->geometry().topLeft(), w->geometry().topLeft() + QPoint(100, 100) / 15);
  // Numbers 3 and 7 have no button, which is why the loops below leave them out.
  EXPECT_EQ(q->Command1[3], nullptr);
  EXPECT_EQ(q->Command1[7], nullptr);

  auto click = [&](int index) { return since([&] { q->Command1[std::size_t(index)]->click(); }); };
  // Without stations these three only tell so.
  for (int index : {5, 6, 12}) EXPECT_EQ(click(index), QStringList({"msg 測点が１点も入力されていません"})) << index;
  EXPECT_EQ(click(1), QStringList({"RosSet"}));
  EXPECT_EQ(click(4), QStringList({"SokShow", "SokFocus"}));
  EXPECT_EQ(click(11), QStringList({"file 基本条件を選択"}));
  EXPECT_EQ(click(2), QStringList({"msg 測点を１点以上入力して下さい"}));

  Ros().SOKCNT = 1;
  Ros().SokData.assign(3, SokRec{});
  Ros().SokData[1].TANKYO = "0";
  Ros().SokData[1].TUIKYO = "";
  // The centroid button makes the menu command's checks.
  dialogs.answers = {MsgAnswer::Ok};
  // The Ok answers the question about the centroid setting. The distance check comes after it and
  // fails on the empty TUIKYO, so KeiJo is recorded but JusinSet is not.
  const QStringList centroid = click(12);
  EXPECT_EQ(centroid.mid(0, 2), QStringList({"KeiJo 1", "beep"}));
  EXPECT_EQ(centroid.last(), "msg 単距離または追加距離が正しく入力されていません。");
  Ros().SokData[1].TUIKYO = "0";
  // The setting is on and both distances are filled in, so neither a question nor a refusal is
  // left and the dialog opens at once.
  EXPECT_EQ(click(12), QStringList({"JusinSet disabled"}));
  EXPECT_EQ(click(5), QStringList({"Sokcng", "MenchoShow", "IpProtect"}));

  // The mode button acts by the mode; the mode switch sets the buttons.
  click(2);
  EXPECT_EQ(Prog().ModeCode, "IDO");
  EXPECT_EQ(q->Command1[2]->text(), "土量計算モード");
  // The station, area, reading and centroid buttons work on volume data, so movement mode disables
  // them and the return to volume mode enables them again.
  for (int i : {4, 5, 6, 12}) EXPECT_FALSE(q->Command1[std::size_t(i)]->isEnabled()) << i;
  for (int i : {0, 1, 2, 8, 9, 10, 11}) EXPECT_TRUE(q->Command1[std::size_t(i)]->isEnabled()) << i;
  click(2);
  EXPECT_EQ(Prog().ModeCode, "DOR");
  EXPECT_EQ(q->Command1[2]->text(), "移動計算モード");
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12}) EXPECT_TRUE(q->Command1[std::size_t(i)]->isEnabled()) << i;
}

TEST_F(MainMenus, QuickMenuHintsEndAndClose) {
  start(0);
  frmQmenu* q = quickMenu();
  ASSERT_TRUE(q);
  // Moving the pointer tests the path from the button to the hint; the next check calls the
  // handler directly with a button number.
  QTest::mouseMove(q->Command1[5]);
  EXPECT_EQ(w->sbStatusBar->text(), "面積・長さの入力を行います");
  q->Command1_MouseMove(2);
  EXPECT_EQ(w->sbStatusBar->text(), "移動計算モードに入ります");

  w->show();
  dialogs.answers = {MsgAnswer::Cancel};
  EXPECT_EQ(since([&] { q->Command1[10]->click(); }), QStringList({"msg QX-MOK for Windowを終了します"}));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(dialogs.messages.back().icon, MsgIcon::Information);
  EXPECT_EQ(dialogs.messages.back().buttons, MsgButtons::OkCancel);

  // The close box stores the place and clears the mark.
  q->move(q->pos() + QPoint(20, 30));
  const QPoint place = q->geometry().topLeft();
  QPointer<frmQmenu> guard(q);
  q->close();
  // The closed window is deleted later through a posted event. No event loop runs here, so the
  // event is sent by hand before the guard is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(guard);
  EXPECT_FALSE(w->mnuView_QMenu->isChecked());
  // The pixel position is stored in twips, times 15, so dividing it again on loading gives exactly
  // the same place.
  EXPECT_EQ(GetIni(Prog().IniFile, "ALLWINDOW", "QMENUTOP", ""), QString::number(place.y() * 15));
  EXPECT_EQ(GetIni(Prog().IniFile, "ALLWINDOW", "QMENULEFT", ""), QString::number(place.x() * 15));
  // Shown again, it loads at the stored place.
  w->mnuView_QMenu_Click();
  ASSERT_TRUE(quickMenu());
  EXPECT_EQ(quickMenu()->geometry().topLeft(), place);

  // Two questions follow each other: Ok confirms the end of the program, and No declines saving
  // the route marked as changed.
  dialogs.answers = {MsgAnswer::Ok, MsgAnswer::No};
  Prog().RosChanged = -1;
  since([&] { quickMenu()->Command1[10]->click(); });
  EXPECT_FALSE(w->isVisible());
}

TEST_F(MainMenus, QuickMenuLeavesTheTopmostBandForTheAboutBoxAndDialogs) {
  start(0);
  frmQmenu* q = quickMenu();
  ASSERT_TRUE(q);
  // Starts as true so that the test fails if the timer never gets to look at the window while the
  // about box is open.
  bool duringAbout = true;
  QString version;
  QTimer::singleShot(0, [&] {
    duringAbout = topmost(q);
    if (auto* about = qobject_cast<frmVerInf*>(QApplication::activeModalWidget())) {
      version = about->lblVerinf[1]->text();
      about->cmdOk->click();
    }
  });
  w->mnuHelp_About_Click();
  EXPECT_FALSE(duringAbout);
  EXPECT_EQ(version, "Version  2.08c");
  EXPECT_TRUE(topmost(q));

  // The output dialog uses this hook to put the quick menu aside; it must both lose its topmost
  // flag and stop taking input, and get both back.
  PrintOutHooks().SetQuickMenuActive(false);
  EXPECT_FALSE(q->isEnabled());
  EXPECT_FALSE(topmost(q));
  PrintOutHooks().SetQuickMenuActive(true);
  EXPECT_TRUE(q->isEnabled());
  EXPECT_TRUE(topmost(q));

  // Hidden by its menu command, not unloaded.
  w->mnuView_QMenu_Click();
  // The menu command only hides the window, so the pointer stays valid, whereas the close box
  // deletes it.
  EXPECT_EQ(quickMenu(), q);
  EXPECT_FALSE(q->isVisible());
}

// A command of the menus in which memory runs short where nothing caught it (its std::bad_alloc
// reaching the menu's entry) ends there, inside the slot the entry's triggering calls: the user
// is told that memory is short and to save, and the next command runs.
TEST_F(MainMenus, AMenuCommandShortOfMemoryEndsInItsSlotAndIsTold) {
  start(3);
  // The hook is replaced after start(), since menu commands read the hook table at the moment they
  // run.
  MenuHook().Insert_AddLine = [] { throw std::bad_alloc(); };
  QStringList seen;
  // The message list is filled only if since() returns, so the exception has to be caught below
  // it, before it can pass through Qt's signal call.
  EXPECT_NO_THROW(seen = since([&] { w->entry("mnuSoku_Addline")->trigger(); }));
  EXPECT_EQ(seen, QStringList({"msg " + QString::fromUtf8(kMemoryShortText)}));
  EXPECT_EQ(since([&] { w->entry("mnuSoku_DelLine")->trigger(); }), QStringList({"Insert_DelLine"}));
}
