/*
 * Keeps the movement windows in one slot each and gives the rest of the program access to them
 * through hooks. The Win functions load a window when it is needed, while the Loaded functions
 * return null for one that is not there. InstallIdoWindows fills the hook tables, whose entries
 * look the window up at each call, so windows may be unloaded and loaded again without installing
 * the hooks anew.
 */
#include "movement/ui/IdoWindows.h"

#include "entry/CondHooks.h"
#include "entry/ui/ChildWindow.h"
#include "entry/ui/EntryHooks.h"
#include "movement/IdoCmd.h"
#include "movement/ui/IdoDialogsUi.h"
#include "movement/ui/frmMcv.h"
#include "movement/ui/frmScrSet.h"
#include "movement/ui/frmZF.h"
#include "movement/ui/frmkou.h"
#include "movement/ui/frmnaiyo.h"
#include "movement/ui/frmsok.h"
#include "route/RosHooks.h"
#include "route/common/ui/SsGrid.h"
#include "hooks/MenuHooks.h"
#include "hooks/ShellHooks.h"

#include <QApplication>
#include <QPointer>

namespace {

// A QPointer turns null by itself when its window is destroyed, so a slot never points to a
// deleted window.
QPointer<frmsok> sok;
QPointer<frmkou> kou;
QPointer<frmnaiyo> nai;
QPointer<frmZF> zf;
QPointer<frmMcv> mcv;
bool mcvReopen = false; // the mode switch closed the quick curve; it opens again with the windows

// Loads the window into its slot if needed and shows it; the slot is passed by reference so that
// LoadChild can fill it.
template <typename W>
W& shown(QPointer<W>& slot) {
  W& w = LoadChild(slot);
  w.showWindow();
  return w;
}

} // namespace

IdoMainHooks& IdoMain() {
  static IdoMainHooks hooks;
  return hooks;
}

frmsok& SokWin() { return LoadChild(sok); }
frmkou& KouWin() { return LoadChild(kou); }
frmnaiyo& NaiWin() { return LoadChild(nai); }
frmsok* SokLoaded() { return sok; }
frmkou* KouLoaded() { return kou; }
frmnaiyo* NaiLoaded() { return nai; }
frmZF* ZFLoaded() { return zf; }
frmMcv* McvLoaded() { return mcv; }

void IdoWindowsLoad() {
  shown(kou);
  shown(nai);
  shown(sok);
}

// The quick curve is remembered only if it was open at this moment. SpreadVisible(true) opens it
// again later.
void IdoWindowsUnload() {
  if (mcv) {
    UnloadChild(mcv);
    mcvReopen = true;
  }
  UnloadChild(kou);
  UnloadChild(nai);
  UnloadChild(sok);
}

// Closing also unchecks the main window's entry through the hook. The shell's ZanFusoUnload closes
// the same window without that call.
void ZFShow(bool on) {
  if (on) {
    shown(zf);
    return;
  }
  UnloadChild(zf);
  CallHook(IdoMain().ZanFusoUncheck);
}

void McvShow(bool on) {
  if (on) {
    shown(mcv);
    return;
  }
  UnloadChild(mcv);
  // A curve closed this way stays closed: without the reset, a reopening still pending from a mode
  // switch would bring it back.
  mcvReopen = false;
  CallHook(IdoMain().QMvUncheck);
}

void McvRefresh() {
  if (mcv) mcv->mv_draw(mcv->front());
}

// Connects the shell, condition, menu and movement hooks to the windows. Entries that go through
// SokWin, KouWin or NaiWin create the window if it is not loaded.
void InstallIdoWindows() {
  ShellHooks& s = Shell();
  s.IdoWindowsLoad = IdoWindowsLoad;
  s.IdoWindowsUnload = IdoWindowsUnload;
  s.ZanFusoLoad = [] { shown(zf); };
  s.ZanFusoUnload = [] { UnloadChild(zf); };
  s.KouReadOnly = [] { KouWin().ss->setEditTriggers(QAbstractItemView::NoEditTriggers); };
  s.sok_setsok = [] { SokWin().setsok(); };
  s.SpreadVisible = [](bool on) {
    for (SsGrid* grid : {SokWin().ss, KouWin().ss, NaiWin().ss}) grid->setVisible(on);
    // The set-up is done: a quick curve closed by the mode switch shows this route's balances.
    if (on && mcvReopen) {
      // Cleared first, so one mode switch leads to one reopening and later calls leave the curve
      // as it is.
      mcvReopen = false;
      shown(mcv);
    }
  };
  s.Kou_Window_Set = [] { KouWin().Kou_Window_Set(); };
  s.Sok_Window_Set = [] { SokWin().Sok_Window_Set(); };
  s.Kou_Data_set = [] { SokWin().Kou_Data_set(); };
  s.Keisen_Set = [] { SokWin().Keisen_Set(); };
  s.Kub_Data_set = [] { SokWin().Kub_Data_set(); };
  s.Set_ZanFusRui = [] { SokWin().Set_ZanFusRui(); };
  s.sok_ss_KeyUp = [](int key, int shift) { SokWin().ss_KeyUp(key, shift); };

  CondHook().IdoRefresh_Sheet = [] { SokWin().Refresh_Sheet(); };

  MenuHooks& m = MenuHook();
  m.McvShow = McvShow;
  m.ZFShow = ZFShow;
  m.ShowScrSet = [] { ShowScrSet(QApplication::activeWindow()); };

  IdoWinHooks& w = IdoWin();
  w.SokRow = [] { return Long(SokWin().ss->ActiveRow()); };
  w.SokCell = [](Long row, int fromEnd) {
    const SsGrid* grid = SokWin().ss;
    // fromEnd counts from the last column, starting at 1: with 12 columns, 1 reads column 12 and 3
    // reads column 10.
    return grid->text(int(row), grid->MaxCols() - fromEnd + 1);
  };
  w.Set_ZanFusRui = [] { SokWin().Set_ZanFusRui(); };
  w.ss_KeyUp = [](int key, int shift) { SokWin().ss_KeyUp(key, shift); };
  w.Naiyo_Hyoji = [](Long station) { SokWin().Naiyo_Hyoji(station); };
  w.IdoKeisen = [](Long station) { SokWin().IdoKeisen(station); };
  w.KeisenClear = [] {
    // Clearing needs no window, so this one does not load it.
    if (sok) sok->KeisenClear();
  };
  w.SokRowHeights = [] { SokWin().RowHeights(); };
  w.SokFocus = [] { SokWin().SetFocus(); };
  w.NaiRow = [] { return Long(NaiWin().ss->ActiveRow()); };
  w.NaiRows = [] { return Long(NaiWin().ss->MaxRows()); };
  w.NaiDeleteRow = [] {
    SsGrid* grid = NaiWin().ss;
    grid->cells()->deleteRow(grid->ActiveRow());
    // The grid keeps at least one row: a count of 5 becomes 4, a count of 1 stays 1.
    grid->setMaxRows(std::max(grid->MaxRows() - 1, 1));
  };
  w.NaiFocus = [] { NaiWin().SetFocus(); };
  w.McvRefresh = McvRefresh;
  w.ShowSagyo = ShowSagyo;
  w.ShowJS1 = ShowJS1;
  w.ShowDelopt = ShowDelopt;
  w.ShowHuno = ShowHuno;
}
