/*
 * Opens the dialogs for the route's conditions and for the print settings of its sheets from one
 * window. A button's index ties everything together: it selects the caption, the place in the
 * layout and, in cmdJoken_Click, the dialog to open. The quick menu is made inactive while the
 * launcher is open and active again in done(). InstallCondDialogs registers the condition dialogs
 * in the hook tables, so that other windows can open them without this launcher.
 */
#include "entry/ui/frmRosSet.h"

#include "entry/ui/CondUi.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/frmIpset.h"
#include "entry/ui/frmKeiJo.h"
#include "entry/ui/frmKouSet.h"
#include "entry/ui/frmKubset.h"
#include "entry/ui/frmSystemSet.h"
#include "output/ui/frmHyoJo.h"
#include "output/ui/frmPrintOut.h"
#include "route/RosHooks.h"
#include "route/common/ui/WinPlace.h"
#include "hooks/MenuHooks.h"
#include "hooks/ShellHooks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Asked afresh at opening and at closing, so the quick menu is switched only if it is shown at
// that moment.
bool quickMenuShown() { return Ask(PrintOutHooks().QuickMenuShown); }

} // namespace

frmRosSet::frmRosSet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmRosSet"));
  setWindowTitle(QStringLiteral("路線条件"));
  Label1 = new QLabel(QStringLiteral("設定する条件を選択して下さい。"));
  for (int i = 0; i < kRosSetButtons; ++i) {
    cmdJoken[std::size_t(i)] = new QPushButton(RosSetCaption(i));
    // QDialog would otherwise make a focused button its default, and Enter would press it.
    cmdJoken[std::size_t(i)]->setAutoDefault(false);
    connect(cmdJoken[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdJoken_Click(i); });
  }
  Frarosjo = {new QGroupBox(QStringLiteral("計算表1(土量計算)")), new QGroupBox(QStringLiteral("計算表2(移動計算)"))};
  auto* sheets1 = new QGridLayout(Frarosjo[0]);
  // Two columns filled row by row: button 5 goes to row 0, column 0, button 8 to row 1, column 1,
  // and button 12 to row 3, column 1.
  for (int i = 5; i <= 12; ++i) sheets1->addWidget(cmdJoken[std::size_t(i)], (i - 5) / 2, (i - 5) % 2);
  auto* sheets2 = new QVBoxLayout(Frarosjo[1]);
  for (int i = 13; i <= 15; ++i) sheets2->addWidget(cmdJoken[std::size_t(i)]);
  cmdRosset = {new QPushButton(QStringLiteral("基本条件に登録")), new QPushButton(QStringLiteral("閉じる"))};
  for (int i = 0; i < 2; ++i) {
    cmdRosset[std::size_t(i)]->setAutoDefault(false);
    connect(cmdRosset[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdRosset_Click(i); });
  }
  auto* conditions = new QVBoxLayout;
  for (int i = 0; i < 5; ++i) conditions->addWidget(cmdJoken[std::size_t(i)]);
  conditions->addStretch(1);
  auto* sheets = new QVBoxLayout;
  sheets->addWidget(Frarosjo[0]);
  sheets->addWidget(Frarosjo[1]);
  auto* middle = new QHBoxLayout;
  middle->addLayout(conditions);
  middle->addLayout(sheets, 1);
  auto* body = new QVBoxLayout;
  body->addWidget(Label1);
  body->addLayout(middle, 1);
  DialogLayout(this, body, {nullptr, cmdRosset[0], cmdRosset[1]});

  // Form_Load
  if (quickMenuShown()) CallHook(PrintOutHooks().SetQuickMenuActive, false);
  CenterOnScreen(this);
  // Read once at opening: while the monitor's menu entry is checked, the items dialog cannot be
  // reached from here.
  cmdJoken[kRosSetItems]->setEnabled(!Ask(Hooks().MonitorMenuChecked));
}

// The dialogs get the launcher as parent, and it stays open behind them. An index without a case
// of its own is taken as a sheet and turned into a mode by RosSetHyomode, so a new condition
// button needs its own case.
void frmRosSet::cmdJoken_Click(int index) {
  switch (index) {
  case 0: CallHook(Shell().InfOpen, Prog().RosFileName); break;
  case 1: ShowIpset(this); break;
  case 2: ShowKeiJo(this); break;
  case 3: ShowKubset(this); break;
  case kRosSetItems: ShowKouSet(this); break;
  default: ShowHyoJo(this, RosSetHyomode(index)); break;
  }
}

// Saving leaves the launcher open; closing goes through reject() and so reaches done().
void frmRosSet::cmdRosset_Click(int index) {
  if (index == 0) RosSetSaveDin(Ros(), Prog());
  else reject();
}

// QDialog brings accept, reject, Esc and the title bar's close button here, which makes it the one
// place to undo what the constructor did to the quick menu.
void frmRosSet::done(int result) {
  if (quickMenuShown()) CallHook(PrintOutHooks().SetQuickMenuActive, true);
  QDialog::done(result);
}

void ShowRosSet(QWidget* parent) {
  frmRosSet dialog(parent);
  dialog.exec();
}

void InstallCondDialogs() {
  MenuHooks& menu = MenuHook();
  // DialogOwner() is called inside the lambdas, so the owner is looked up when a dialog opens, not
  // when the hooks are installed.
  menu.ShowRosSet = [] { ShowRosSet(DialogOwner()); };
  menu.ShowKeiJo = [](int tab) { ShowKeiJo(DialogOwner(), tab); };
  menu.ShowKouSet = [] { ShowKouSet(DialogOwner()); };
  EntryHook().ShowIpset = [](int tab) { ShowIpset(DialogOwner(), tab); };
  PrintOutHooks().ShowSystemSet = [](QWidget* owner, int tab) { ShowSystemSet(owner, tab); };
}
