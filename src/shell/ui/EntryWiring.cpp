/*
 * Connects the data-entry windows, the main window's menus and the digitizer by filling shared
 * hook tables with lambdas. Calls from the entry windows and the digitizer arrive at the main
 * window through a guarded pointer, while menu commands go the other way to the station window,
 * the area window and the palette. The entry windows' own hooks are installed first. When the
 * application is about to quit, the entry windows are unloaded.
 */
#include "shell/ui/EntryWiring.h"

#include "digitizer/DigiState.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSkmPalet.h"
#include "entry/ui/frmSokKyo.h"
#include "route/RosHooks.h"
#include "route/common/ui/SsGrid.h"
#include "hooks/DigiMainHooks.h"
#include "hooks/MenuHooks.h"
#include "shell/ui/mfmMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>

namespace {

// Moves the active cell to another row; callers pass the grid's present column to keep it.
void activeRow(SsGrid* grid, Long row, int col) { grid->setActiveCell(int(row), col); }

} // namespace

void InstallEntryWindows(mfmMain& main) {
  // The windows' own side: the route's and the shell's hooks.
  InstallEntryHooks();
  // The hooks can outlive the main window. QPointer turns null when the window is destroyed, so
  // the lambdas test it before use and then do nothing or answer false.
  QPointer<mfmMain> m(&main);

  EntryHooks& e = EntryHook();
  e.Place = [m](QWidget* w) {
    if (m) m->mdiArea()->addSubWindow(w);
  };
  // ActiveFrm is set before mnuSoku_change runs, so the menu update finds the newly activated
  // window there.
  e.FormActivated = [m](QWidget* w) {
    if (!m) return;
    m->ActiveFrm = w;
    m->mnuSoku_change();
  };
  e.MenchoChecked = [m] { return m && m->mnuWin_Mencho->isChecked(); };
  e.PaletteChecked = [m] { return m && m->mnuView_SkmPalet->isChecked(); };
  e.PaletteToggle = [m] {
    if (m) m->mnuView_SkmPalet_Click();
  };
  // Switches the station-dependent commands together. Adding and deleting lines also depend on the
  // monitor's check mark: with on true and the monitor checked, the two stay disabled while the
  // others are enabled.
  e.SokuCommands = [m](bool on) {
    if (!m) return;
    for (QAction* a : {m->mnuWin_Monitor, m->mnuJusinSet, m->mnuReCalc, m->mnuSoku_Jogaiset[0],
                       m->mnuSoku_Jogaiset[1], m->tbButton(0, 8), m->tbButton(0, 9)})
      a->setEnabled(on);
    // No station is inserted or deleted while the monitor is open.
    const bool lines = on && !m->mnuWin_Monitor->isChecked();
    m->mnuSoku_Addline->setEnabled(lines);
    m->mnuSoku_DelLine->setEnabled(lines);
  };
  e.PopupSokuMenu = [m](const QPoint& at) {
    if (m) m->SokuPopup(at);
  };
  // The target hook is looked up at the time of the call, so it may be filled after this one.
  e.ShowKouSet = [] { CallHook(MenuHook().ShowKouSet); };

  MenuHooks& h = MenuHook();
  // Goes through MenchoLoaded, so the command does nothing while the area window is not loaded.
  h.Soku_Rev = [] {
    if (frmMencho* w = MenchoLoaded()) w->Soku_Rev();
  };
  h.Soku_Fow = [] {
    if (frmMencho* w = MenchoLoaded()) w->Soku_Fow();
  };
  h.Insert_AddLine = [] { SokKyoWin().Insert_AddLine(); };
  h.Insert_DelLine = [] { SokKyoWin().Insert_DelLine(); };
  h.JogaiSet = [](int index) { SokKyoWin().JogaiSet(Integer(index)); };
  h.CalAuto = [](Long last) { SokKyoWin().CalAuto(last); };
  h.Refresh_Sheet = [] { SokKyoWin().Refresh_Sheet(); };
  h.SokActiveRow = [] { return Long(SokKyoWin().ss->ActiveRow()); };
  h.SokActivateRow = [](Long row) { activeRow(SokKyoWin().ss, row, SokKyoWin().ss->ActiveCol()); };
  // Hiding asks for the loaded palette alone, so nothing happens when there is none.
  h.PaletVisible = [](bool on) {
    if (on)
      SkmPaletWin().showWindow();
    else if (frmSkmPalet* p = SkmPaletLoaded())
      p->hideWindow();
  };

  // The monitor's and the digitizer's side of the main window.
  DigiMainHooks& d = DigiMain();
  d.DigiMenuEnabled = [m](bool on) {
    if (m) m->mnuDigi->setEnabled(on);
  };
  // Sets the two line commands directly, without looking at the monitor's check mark as
  // SokuCommands does.
  d.SokuLineCommands = [m](bool on) {
    if (!m) return;
    m->mnuSoku_Addline->setEnabled(on);
    m->mnuSoku_DelLine->setEnabled(on);
  };
  d.MonitorCheck = [m](bool on) {
    if (m) m->mnuWin_Monitor->setChecked(on);
  };
  d.DigiKeyShow = [m](const QString& legend) {
    if (!m) return;
    m->lblDigiKey->setText(legend);
    m->picDigiKey->show();
  };
  d.DigiKeyHide = [m] {
    if (m) m->picDigiKey->hide();
  };
  DigiWinHooks& w = DigiWin();
  w.MenchoRows = [] { return Long(MenchoWin().ss->MaxRows()); };
  // Keeps both grids in step: station selects the row in the station window and row the one in the
  // area window, each in its present column.
  w.SetActCell = [](Long station, Long row) {
    activeRow(SokKyoWin().ss, station, SokKyoWin().ss->ActiveCol());
    activeRow(MenchoWin().ss, row, MenchoWin().ss->ActiveCol());
  };

  // The windows write their settings while the main window still holds them.
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, &main, UnloadEntryWindows);
}
