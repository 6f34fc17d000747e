// The command surface of the main window: menus, popup menus and tool bars built from their
// tables, and the view, station-menu, window, option and help commands.
#include "shell/ui/mfmMain.h"

#include "output/ui/frmPrintOut.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/MemoryShort.h"
#include "route/common/ui/WinPlace.h"
#include "shell/Help.h"
#include "hooks/MenuHooks.h"
#include "hooks/ShellHooks.h"
#include "shell/WinCmd.h"
#include "shell/ui/ToolFaces.h"
#include "shell/ui/frmQmenu.h"
#include "shell/ui/frmRosInf.h"
#include "shell/ui/frmVerInf.h"

#include <QActionGroup>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace {

// The internet shortcut of the help menu, kept in the program folder.
const QString kWebShortcut = QStringLiteral("QX-MOK.html");

} // namespace

// Builds every menu of MainMenuDefs and files it by name, its entries by MenuKey. The member
// pointers are filled afterwards from those two tables, so the order matters. A name missing from
// the definitions gives a null member, which shows only where that member is first used.
void mfmMain::buildMenus() {
  for (const MenuDef& def : MainMenuDefs()) {
    auto* m = new QMenu(def.caption, this);
    m->setEnabled(def.enabled);
    // A popup menu stays off the menu bar and has to be opened by an exec call; menuState reports
    // it as not visible.
    if (!def.popup) menuBar()->addMenu(m);
    menus_.insert(def.name, m);
    for (const MenuItemDef& item : def.items) {
      QAction* a = item.caption == u"-" ? m->addSeparator() : m->addAction(item.caption);
      if (!item.shortcut.isEmpty()) a->setShortcut(QKeySequence(item.shortcut));
      a->setCheckable(item.checkable);
      a->setChecked(item.checked);
      a->setVisible(item.visible);
      a->setEnabled(item.enabled);
      // Separators are filed too, before the continue below, because menuState looks up each item
      // of the table and uses the pointer unchecked.
      entries_.insert(MenuKey(item), a);
      if (item.caption == u"-") continue;
      const CmdCall call = item.cmd;
      // Qt flips a checkable entry before it emits triggered. A click on an unmarked entry arrives
      // with checked true, the mark is put back to false, and the command, mnuView_QMv_Click for
      // instance, then flips it to true itself. setChecked does not emit triggered, so this cannot
      // loop.
      connect(a, &QAction::triggered, this, [this, a, m, call](bool checked) {
        // The commands set the marks themselves; a disabled menu runs none of its entries.
        if (a->isCheckable()) a->setChecked(!checked);
        // isEnabledTo(this) leaves the main window's own disabled state out of account and asks
        // only whether the menu itself was disabled.
        if (m->isEnabledTo(this)) run(call);
      });
    }
  }
  // The group is exclusive by default, so one window entry at a time carries the mark. It also
  // records what listWindows added, which is how the next rebuild finds the entries to remove.
  winList_ = new QActionGroup(this);
  connect(menus_.value(QStringLiteral("mnuWinT")), &QMenu::aboutToShow, this, &mfmMain::listWindows);

  mnuFileT = menu(QStringLiteral("mnuFileT"));
  mnuFile_Newros = entry(QStringLiteral("mnuFile_Newros"));
  mnuFile_Open = entry(QStringLiteral("mnuFile_Open"));
  mnuFile_Save = entry(QStringLiteral("mnuFile_Save"));
  mnuFile_Add = entry(QStringLiteral("mnuFile_Add"));
  mnuFile_Inf = entry(QStringLiteral("mnuFile_Inf"));
  mnuFile_eXit = entry(QStringLiteral("mnuFile_eXit"));
  mnuViewT = menu(QStringLiteral("mnuViewT"));
  mnuView_SkmPalet = entry(QStringLiteral("mnuView_SkmPalet"));
  mnuView_QMenu = entry(QStringLiteral("mnuView_QMenu"));
  mnuView_QMv = entry(QStringLiteral("mnuView_QMv"));
  mnuView_ZanFuso = entry(QStringLiteral("mnuView_ZanFuso"));
  mnuView_option = entry(QStringLiteral("mnuView_option"));
  mnuSokuT = menu(QStringLiteral("mnuSokuT"));
  mnuCalc = menu(QStringLiteral("mnuCalc"));
  mnuMove = menu(QStringLiteral("mnuMove"));
  mnuWinT = menu(QStringLiteral("mnuWinT"));
  mnuWin_Mencho = entry(QStringLiteral("mnuWin_Mencho"));
  mnuWin_Monitor = entry(QStringLiteral("mnuWin_Monitor"));
  mnuJusinSet = entry(QStringLiteral("mnuJusinSet"));
  mnuWind0 = entry(QStringLiteral("mnuWind0"));
  mnuIdo = entry(QStringLiteral("mnuIdo"));
  mnuDor = entry(QStringLiteral("mnuDor"));
  mnuReCalc = entry(QStringLiteral("mnuReCalc"));
  mnuSoku_Addline = entry(QStringLiteral("mnuSoku_Addline"));
  mnuSoku_DelLine = entry(QStringLiteral("mnuSoku_DelLine"));
  mnuCalc_autoRecalc = entry(QStringLiteral("mnuCalc_autoRecalc"));
  mnuMove_Nomove = entry(QStringLiteral("mnuMove_Nomove"));
  mnuDigi = menu(QStringLiteral("mnuDigi"));
  pmnu_mencho = menu(QStringLiteral("pmnu_mencho"));
  mnuPido = menu(QStringLiteral("mnuPido"));
  mnuPHanni = menu(QStringLiteral("mnuPHanni"));
  // The paired entries share one name and differ by index, so their keys are formed by MenuKey
  // from both.
  for (int i = 0; i < 2; ++i) {
    mnuFile_Print[std::size_t(i)] = entry(MenuKey(QStringLiteral("mnuFile_Print"), i));
    mnuView_Bar[std::size_t(i)] = entry(MenuKey(QStringLiteral("mnuView_Bar"), i));
    mnuSoku_Jogaiset[std::size_t(i)] = entry(MenuKey(QStringLiteral("mnuSoku_Jogaiset"), i));
  }
}

// Fills both bars from their tables. The two QToolBar objects must exist before this runs.
void mfmMain::buildToolBars() {
  // The bars are shown and hidden by the View menu only, never by a menu of the window's own.
  setContextMenuPolicy(Qt::NoContextMenu);
  for (int bar = 0; bar < 2; ++bar) {
    for (const ToolButtonDef& def : ToolBarDef(bar)) {
      QAction* a = def.key.isEmpty() ? tbToolBar[std::size_t(bar)]->addSeparator()
                                     : tbToolBar[std::size_t(bar)]->addAction(ToolFace(def.key), def.key);
      if (!def.key.isEmpty()) {
        a->setToolTip(def.key);
        // The key is captured by value, so a later click does not depend on the table entry still
        // being there.
        connect(a, &QAction::triggered, this, [this, key = def.key] { tbToolBar_ButtonClick(key); });
      }
      a->setVisible(def.visible);
      // Separators are stored as well, which keeps the positions of tbButton in step with the
      // table: with a separator in second place, the next button is number 3.
      tbButtons_[std::size_t(bar)].push_back(a);
    }
  }
}

void mfmMain::buildDigiKey() {
  picDigiKey = new QToolBar(QStringLiteral("picDigiKey"), this);
  picDigiKey->setMovable(false);
  picDigiKey->setFloatable(false);
  lblDigiKey = new QLabel(picDigiKey);
  lblDigiKey->setWordWrap(true);
  picDigiKey->addWidget(lblDigiKey);
  // As a bar in the bottom area the legend takes its room from the central widget when shown,
  // instead of covering it.
  addToolBar(Qt::BottomToolBarArea, picDigiKey);
  picDigiKey->hide();
}

// Installs the callbacks through which other code reaches the quick menu and the route information
// window. Two of them capture this window, so clearMenuHooks has to run before the window is gone.
void mfmMain::fillMenuHooks() {
  ShellHooks& s = Shell();
  s.QMenuShow = [this](bool visible) { QmenuShow(this, visible); };
  s.QMenuTopmost = [](bool on) {
    // Qmenu() may give null; the request is then dropped, and likewise in the two hooks below.
    if (frmQmenu* q = Qmenu()) on ? SetTopmost(q) : SetNotTopmost(q);
  };
  s.QMenuEnable = [](int index, bool on) {
    // The slot is tested because a position may hold no button. The index itself is not tested, so
    // a caller must pass one that Command1 has.
    if (frmQmenu* q = Qmenu(); q && q->Command1[std::size_t(index)]) q->Command1[std::size_t(index)]->setEnabled(on);
  };
  s.QMenuCaption = [](int index, const QString& caption) {
    if (frmQmenu* q = Qmenu(); q && q->Command1[std::size_t(index)]) q->Command1[std::size_t(index)]->setText(caption);
  };
  s.InfOpen = [this](const QString& file) { frmRosInf::InfOpen(this, file); };
  PrintOutHooks().SetQuickMenuActive = QmenuSetActive;
}

// Empties exactly the hooks that fillMenuHooks sets. A hook added there needs its line here, or it
// would outlive the window it points to.
void mfmMain::clearMenuHooks() {
  ShellHooks& s = Shell();
  s.QMenuShow = nullptr;
  s.QMenuTopmost = nullptr;
  s.QMenuEnable = nullptr;
  s.QMenuCaption = nullptr;
  s.InfOpen = nullptr;
  PrintOutHooks().SetQuickMenuActive = nullptr;
}

QMenu* mfmMain::menu(const QString& name) const { return menus_.value(name); }

QAction* mfmMain::entry(const QString& key) const { return entries_.value(key); }

QAction* mfmMain::tbButton(int bar, int position) const {
  // The order of the tests matters: bar is checked before it indexes tbButtons_, and position
  // before 1 is subtracted, since a negative value would turn into a huge index.
  if (bar < 0 || bar > 1 || position < 1 || position > int(tbButtons_[std::size_t(bar)].size())) return nullptr;
  return tbButtons_[std::size_t(bar)][std::size_t(position - 1)];
}

// Takes a snapshot of menus and entries in one map, so a menu name must never equal an entry key.
// It can run only after buildMenus, as the looked-up pointers are used unchecked.
MenuState mfmMain::menuState() const {
  MenuState state;
  for (const MenuDef& def : MainMenuDefs()) {
    const QMenu* m = menus_.value(def.name);
    state[def.name] = {!def.popup && m->menuAction()->isVisible(), m->isEnabledTo(this), false};
    for (const MenuItemDef& item : def.items) {
      const QAction* a = entries_.value(MenuKey(item));
      state[MenuKey(item)] = {a->isVisible(), a->isEnabled(), a->isChecked()};
    }
  }
  return state;
}

// Hands a copy of the present state to the change and writes back the differences. The change
// itself therefore touches no widget and can be a plain function over MenuState, as SokuPopupMenu
// is.
void mfmMain::changeMenus(const std::function<void(MenuState&)>& change) {
  // Only what the change alters is written: a hidden entry reads as disabled, and writing
  // that back would keep it disabled once it is shown again.
  const MenuState before = menuState();
  MenuState after = before;
  change(after);
  for (auto it = after.cbegin(); it != after.cend(); ++it) {
    const EntryState& was = before[it.key()];
    // Menu names are tried first, then entry keys; a key found in neither table is passed over.
    if (QMenu* m = menus_.value(it.key())) {
      if (it->visible != was.visible) m->menuAction()->setVisible(it->visible);
      // The menu's own state: its title follows it, and it survives the main window's.
      if (it->enabled != was.enabled) m->setEnabled(it->enabled);
    } else if (QAction* a = entries_.value(it.key())) {
      if (it->visible != was.visible) a->setVisible(it->visible);
      // Example: an entry that was never disabled but is hidden reads as visible false, enabled
      // false. A change that sets only visible to true writes just that, and Qt then shows the
      // entry enabled.
      if (it->enabled != was.enabled) a->setEnabled(it->enabled);
      if (it->checked != was.checked) a->setChecked(it->checked);
    }
  }
}

// Runs each time the menu is about to open, so titles, visibility and the active mark are current
// without any tracking of the child windows.
void mfmMain::listWindows() {
  QMenu* m = menu(QStringLiteral("mnuWinT"));
  // actions() returns a copy of the list, so deleting the entries while looping over it is
  // allowed; a deleted action leaves its group by itself.
  for (QAction* a : winList_->actions()) {
    m->removeAction(a);
    delete a;
  }
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
  int n = 0;
  for (QMdiSubWindow* w : windows) {
    if (!w->isVisible()) continue;
    // The separator comes only with the first visible window, so an empty list leaves no stray
    // line. It joins the group to be removed at the next rebuild.
    if (n == 0) winList_->addAction(m->addSeparator());
    // The third visible window titled Plan becomes "&3 Plan", with 3 as its access key. The title
    // is filled in last, so a percent sign in it is not taken for a place marker.
    QAction* a = m->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
    a->setCheckable(true);
    a->setChecked(w == mdi_->activeSubWindow());
    winList_->addAction(a);
    // The window may be closed and deleted between listing and click; the QPointer is then null
    // and the click does nothing.
    connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
      if (w) mdi_->setActiveSubWindow(w);
    });
  }
}

// Menu entries and tool buttons both come through here. New callers should use run too, since
// dispatch alone would skip the RunAsCommand frame.
void mfmMain::run(CmdCall call) {
  RunAsCommand([&] { dispatch(call); });
}

// Routes a command to its handler or hook. There is no default branch, so a new Cmd value without
// a case does nothing, and a compiler can warn about it. The success results of Save and Add are
// dropped here; code that needs them calls those methods directly.
void mfmMain::dispatch(CmdCall call) {
  MenuHooks& h = MenuHook();
  switch (call.cmd) {
  case Cmd::None: break;
  case Cmd::Newros: mnuFile_Newros_Click(); break;
  case Cmd::Open: mnuFile_Open_Click(); break;
  case Cmd::Save: mnuFile_Save_Click(); break;
  case Cmd::Add: mnuFile_Add_Click(); break;
  case Cmd::Inf: mnuFile_Inf_Click(); break;
  case Cmd::Print: mnuFile_Print_Click(call.index); break;
  case Cmd::Exit: mnuFile_eXit_Click(); break;
  case Cmd::ViewBar: mnuView_Bar_Click(call.index); break;
  case Cmd::SkmPalet: mnuView_SkmPalet_Click(); break;
  case Cmd::QMenu: mnuView_QMenu_Click(); break;
  case Cmd::QMv: mnuView_QMv_Click(); break;
  case Cmd::ZanFuso: mnuView_ZanFuso_Click(); break;
  case Cmd::ViewOption: mnuView_option_Click(); break;
  case Cmd::SokuRev: CallHook(h.Soku_Rev); break;
  case Cmd::SokuFow: CallHook(h.Soku_Fow); break;
  // Not to be confused with Cmd::Recalc below, which differs only in case and goes to the
  // MoveCommand hook.
  case Cmd::ReCalc: mnuReCalc_Click(); break;
  case Cmd::SokuAddline: CallHook(h.Insert_AddLine); break;
  case Cmd::SokuDelLine: CallHook(h.Insert_DelLine); break;
  case Cmd::Jogaiset: mnuSoku_Jogaiset_Click(call.index); break;
  // These commands share one hook, which is given the command itself to tell them apart.
  case Cmd::AutoRecalc:
  case Cmd::Recalc:
  case Cmd::CalcInit:
  case Cmd::MoveLock:
  case Cmd::MoveAddMove:
  case Cmd::MoveAdddoryo:
  case Cmd::MoveChange:
  case Cmd::MoveDelete:
  case Cmd::MoveNomove:
  case Cmd::MoveCollect: CallHook(h.MoveCommand, call.cmd); break;
  case Cmd::OptLocal: mnuOpt_Local_Click(); break;
  case Cmd::OptBasic: mnuOpt_Basic_Click(); break;
  case Cmd::DigiScaleset: mnuDigi_Scaleset_Click(); break;
  case Cmd::DigiCenter: mnuDigi_Center_Click(); break;
  case Cmd::WinMencho: mnuWin_Mencho_Click(); break;
  case Cmd::WinMonitor: mnuWin_Monitor_Click(); break;
  case Cmd::JusinSet: mnuJusinSet_Click(); break;
  case Cmd::Ido: mnuIdo_Click(); break;
  case Cmd::Dor: mnuDor_Click(); break;
  case Cmd::HelpCon: Help_Index(); break;
  case Cmd::HelpKey: Help_KeySearch(); break;
  case Cmd::HelpWeb: mnuHelp_Web_Click(); break;
  case Cmd::HelpAbout: mnuHelp_About_Click(); break;
  case Cmd::MenchoKouset: pmnu_mencho_Kouset_Click(); break;
  }
}

void mfmMain::tbToolBar_ButtonClick(const QString& key) {
  const ToolCommand t = ToolBarCommand(key);
  // The guard names the menu entry that governs the button, so a button needs no enabled state of
  // its own. A hidden entry reads as disabled and blocks it too. The guard must be a known key, as
  // the result is used unchecked.
  if (!t.guard.isEmpty() && !entry(t.guard)->isEnabled()) return;
  run(t.cmd);
}

void mfmMain::mnuSoku_change() {
  // With no active child window the menus stay as they were last arranged.
  if (!ActiveFrm) return;
  // The window's class name, or else its object name, tells which window it is.
  QString name = QString::fromLatin1(ActiveFrm->metaObject()->className());
  if (name != u"frmSokKyo" && name != u"frmMencho") name = ActiveFrm->objectName();
  changeMenus([&name](MenuState& state) { ArrangeSokuMenu(state, name); });
}

void mfmMain::SokuPopup(const QPoint& globalPos) {
  changeMenus(SokuPopupMenu);
  // exec returns only when the menu has closed; the entries keep the state SokuPopupMenu gave
  // them.
  mnuSokuT->exec(globalPos);
}

void mfmMain::mnuView_SkmPalet_Click() {
  // The mark is flipped first and then decides the branch, so the command is a toggle wherever it
  // is called from.
  mnuView_SkmPalet->setChecked(!mnuView_SkmPalet->isChecked());
  if (mnuView_SkmPalet->isChecked()) {
    CallHook(Hooks().SkmPalstrset);
    CallHook(MenuHook().PaletVisible, true);
    CallHook(Shell().SokFocus);
  } else {
    CallHook(MenuHook().PaletVisible, false);
  }
}

void mfmMain::mnuView_QMv_Click() {
  mnuView_QMv->setChecked(!mnuView_QMv->isChecked());
  CallHook(MenuHook().McvShow, mnuView_QMv->isChecked());
}

void mfmMain::mnuView_ZanFuso_Click() {
  mnuView_ZanFuso->setChecked(!mnuView_ZanFuso->isChecked());
  CallHook(MenuHook().ZFShow, mnuView_ZanFuso->isChecked());
}

void mfmMain::mnuView_option_Click() { CallHook(MenuHook().ShowScrSet); }

void mfmMain::mnuReCalc_Click() { ReCalc_Run(); }

void mfmMain::mnuSoku_Jogaiset_Click(int index) { Jogaiset_Run(index); }

void mfmMain::mnuWin_Mencho_Click() {
  mnuWin_Mencho->setChecked(!mnuWin_Mencho->isChecked());
  if (!mnuWin_Mencho->isChecked()) {
    CallHook(Shell().MenchoHide);
    return;
  }
  // From the entry row the window starts on station 1. The station it showed before keeps
  // what was typed into it: Sokcng commits there first.
  const MenuHooks& h = MenuHook();
  // With SOKCNT 20, active row 21 is the entry row and row 1 is activated, while row 20 stays. The
  // hook is tested first because its result is needed.
  if (h.SokActiveRow && Ros().SOKCNT < h.SokActiveRow()) CallHook(h.SokActivateRow, 1);
  CallHook(Shell().Sokcng);
  CallHook(Shell().MenchoShow);
  CallHook(Hooks().MenchoIpProtect);
}

void mfmMain::mnuWin_Monitor_Click() {
  mnuWin_Monitor->setChecked(!mnuWin_Monitor->isChecked());
  if (!mnuWin_Monitor->isChecked()) {
    // A reading was running: closing the monitor ends it and clears the mark.
    CallHook(Hooks().UnloadMonitor);
    mnuWin_Monitor->setChecked(false);
    return;
  }
  // A refusal has to take back the mark set at the top, otherwise the next click would count as
  // closing the monitor.
  if (!ChkIdoChange()) {
    mnuWin_Monitor->setChecked(false);
    return;
  }
  Ros().IdoDataBroken = -1;
  // The monitor sets the mark when it opens; a refused or cancelled start leaves it clear.
  mnuWin_Monitor->setChecked(false);
  // The call is a toggle, so it is made only while the mark is off; otherwise it would hide a
  // window already open.
  if (!mnuWin_Mencho->isChecked()) mnuWin_Mencho_Click();
  CallHook(MenuHook().Digi_ReadStart);
}

void mfmMain::mnuJusinSet_Click() {
  // The check comes before the window is disabled, so a refusal can simply return.
  if (!JusinSet_Check()) return;
  // The centroid window enables the main window when it closes; so does its end here.
  enableWhileWorking(false);
  CallHook(MenuHook().ShowJusinSet);
  enableWhileWorking(true);
}

void mfmMain::mnuDigi_Scaleset_Click() {
  const MenuHooks& h = MenuHook();
  // Without the hook the result is empty: the mode is still set to SET, and only the ShowKmSet
  // step is left out.
  const QString result = h.ShowSkset ? h.ShowSkset() : QString();
  CallHook(h.SetDigiSetMode, QStringLiteral("SET"));
  if (result == u"OK") CallHook(h.ShowKmSet);
}

void mfmMain::mnuDigi_Center_Click() {
  CallHook(MenuHook().ShowCenter);
  CallHook(MenuHook().SetDigiSetMode, QStringLiteral("SET"));
}

void mfmMain::mnuOpt_Local_Click() { CallHook(MenuHook().ShowRosSet); }

void mfmMain::mnuOpt_Basic_Click() {
  ShowState(QStringLiteral("少々お待ち下さい"));
  enableWhileWorking(false);
  // A missing hook must not return early, since the window has to be enabled again below.
  if (PrintOutHooks().ShowSystemSet) PrintOutHooks().ShowSystemSet(this, 0);
  enableWhileWorking(true);
}

void mfmMain::pmnu_mencho_Kouset_Click() { CallHook(MenuHook().ShowKouSet); }

void mfmMain::mnuHelp_Web_Click() { OpenWithDesktop(AddBackslash(progDir_) + kWebShortcut); }

void mfmMain::mnuHelp_About_Click() {
  // A topmost quick menu could cover the modal box, so it is lowered for as long as exec runs. The
  // mark is read again afterwards, so the quick menu is raised only if still shown as on.
  if (mnuView_QMenu->isChecked()) CallHook(Shell().QMenuTopmost, false);
  frmVerInf about(this);
  about.exec();
  if (mnuView_QMenu->isChecked()) CallHook(Shell().QMenuTopmost, true);
}
