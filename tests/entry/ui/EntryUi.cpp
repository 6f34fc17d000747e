/*
 * Gives each data-entry test a fresh route, settings and hooks, and creates the windows only when
 * a test asks for them. SetUp fills the global state before a window can read it, and the hooks it
 * installs log into `calls`. The window getters return the one shared window and show it if
 * needed, so they can be called repeatedly. TearDown unloads the windows while the hooks and
 * scripted dialogs are still in place, and only then takes those away.
 */
#include "EntryUi.h"

#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSkmPalet.h"
#include "entry/ui/frmSokID.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/ui/SsGrid.h"
#include "hooks/ShellHooks.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

void EntryUi::SetUp() {
  Ros() = entryRoute();
  Prog() = ProgState{};
  Prog().IniFile = makeTempDir() + QStringLiteral("/QXWINMOK.INI");
  Prog().SokKyoRud = 10;
  Prog().EditSokNo = 1;
  Hooks() = RosHooks{};
  Shell() = ShellHooks{};
  EntryHook() = EntryHooks{};
  area.resize(1200, 900);
  area.show();
  EntryHook().Place = [this](QWidget* w) { area.addSubWindow(w); };
  EntryHook().SokuCommands = [this](bool on) { calls << (on ? "commands on" : "commands off"); };
  EntryHook().ShowIpset = [this](int tab) { calls << QStringLiteral("ipset %1").arg(tab); };
  EntryHook().ShowKouSet = [this] { calls << "kouset"; };
  scope_.emplace(dialogs);
}

void EntryUi::TearDown() {
  UnloadEntryWindows();
  scope_.reset();
  EntryHook() = EntryHooks{};
  Hooks() = RosHooks{};
  Shell() = ShellHooks{};
}

frmSokKyo& EntryUi::sok() {
  frmSokKyo& w = SokKyoWin();
  if (!w.shown()) {
    w.showWindow();
    QCoreApplication::processEvents();
    // Opening the window runs hooks of its own; they are dropped once, on first show, so later
    // calls of sok() keep what a test has logged.
    calls.clear();
  }
  return w;
}

frmMencho& EntryUi::mencho() {
  if (!MenchoLoaded()) {
    frmMencho::SetKoumei();
    MenchoWin().MenChoEd(Prog().EditSokNo);
    MenchoWin().IpProtect();
    MenchoWin().IpProtect();
    MenchoWin().showWindow();
    sok().Sokcng();
  }
  return MenchoWin();
}

frmSkmPalet& EntryUi::palet() {
  frmSkmPalet& w = SkmPaletWin();
  if (!w.shown()) w.showWindow();
  return w;
}

void EntryUi::withMovementData() {
  Ros().IdoDataFlag = -1;
  Ros().IdoDataBroken = 0;
  Hooks().Ido_SagyoClearAll = [this] { calls << "clear operations"; };
  Hooks().Idofuno_Reset = [this] { calls << "clear boundaries"; };
}

void answerSokId(const QString& count, int option, bool ok) {
  // The zero timer fires in the event loop of the modal dialog, so this must be called before the
  // call that opens the dialog, which blocks until it is answered.
  QTimer::singleShot(0, [=] {
    auto* d = qobject_cast<frmSokID*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    d->txtSokId->setText(count);
    // `option` counts from 1 and the button array from 0.
    d->optsokIDmode[option - 1]->setChecked(true);
    d->cmdOkCancel_Click(ok ? 0 : 1);
  });
}
