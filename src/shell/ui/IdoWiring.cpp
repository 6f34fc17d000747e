/*
 * Connects the movement windows to the main window's popup menus, check marks and focus. The
 * movement windows are installed first, then the hooks that lead back to the main window are
 * filled. These hold a guarded pointer and do nothing, or answer false, once that window is gone.
 */
#include "shell/ui/IdoWiring.h"

#include "movement/IdoCmd.h"
#include "movement/ui/IdoWindows.h"
#include "route/RosHooks.h"
#include "route/common/ui/WinPlace.h"
#include "hooks/ShellHooks.h"
#include "shell/ui/mfmMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

void InstallIdoWiring(mfmMain& main) {
  InstallIdoWindows();
  QPointer<mfmMain> m(&main);

  IdoMainHooks& h = IdoMain();
  h.PopupPido = [m](const QPoint& at) {
    if (m) m->mnuPido->exec(at);
  };
  h.PopupHanni = [m](const QPoint& at) {
    if (m) m->mnuPHanni->exec(at);
  };
  // The no-move entry is disabled just while this popup is open. exec runs its own event loop, in
  // which the main window may be destroyed, so the pointer is tested again before the entry is
  // enabled.
  h.PopupMove = [m](const QPoint& at) {
    if (!m) return;
    m->mnuMove_Nomove->setEnabled(false);
    m->mnuMove->exec(at);
    if (m) m->mnuMove_Nomove->setEnabled(true);
  };
  h.QMvUncheck = [m] {
    if (m) m->mnuView_QMv->setChecked(false);
  };
  h.ZanFusoUncheck = [m] {
    if (m) m->mnuView_ZanFuso->setChecked(false);
  };

  IdoWinHooks& w = IdoWin();
  w.MainFocus = [m] {
    if (m) ActivateInProgram(m);
  };
  w.AutoRecalcMark = [m] { return m && m->mnuCalc_autoRecalc->isChecked(); };
  w.SetAutoRecalcMark = [m](bool on) {
    if (m) m->mnuCalc_autoRecalc->setChecked(on);
  };

  // The windows write their settings while the main window still holds them.
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, &main, [] {
    CallHook(Shell().ZanFusoUnload);
    IdoWindowsUnload();
  });
}
