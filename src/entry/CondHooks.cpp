/*
 * Rebuilds the movement calculation after a condition dialog is accepted, by running hooks from
 * several tables in a fixed order. Each of the three sequences finishes with refreshCurrent, so
 * the current station is redrawn from the rebuilt state.
 */
#include "entry/CondHooks.h"

#include "route/RosData.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "hooks/ShellHooks.h"

namespace {

// Tested before the call because invoking an empty std::function throws.
bool kubListSet() { return !CondHook().Kub_ListSet || CondHook().Kub_ListSet(); }

// The notice and the removal of every operation, fixed ones included.
void clearOperations() {
  MsgBox(QStringLiteral("作業内容を手動（固定）で設定された物を含め初期化します。"), MsgIcon::Information);
  CallHook(Hooks().Ido_SagyoClearAll);
}

// The surplus and shortage columns and the windows of the current station.
void refreshCurrent() {
  CallHook(Shell().Set_ZanFusRui);
  CallHook(Shell().sok_ss_KeyUp, 13, 0);
}

} // namespace

CondHooks& CondHook() {
  // Built on the first call, so hooks can be filled in from any start-up order.
  static CondHooks hooks;
  return hooks;
}

bool IdoRebuildAfterKou() {
  const ShellHooks& s = Shell();
  // Stops before any hook below has run; KouSetOk reports this as Stopped, with the items already
  // stored.
  if (!kubListSet()) return false;
  CallHook(s.Ido_KouDoryo);
  CallHook(s.Kub_DoryoCalc);
  CallHook(s.Ido_ZanFusCalc);
  clearOperations();
  CallHook(s.Kou_Window_Set);
  CallHook(s.Sok_Window_Set);
  CallHook(s.Kou_Data_set);
  CallHook(s.Keisen_Set);
  CallHook(s.Kub_Data_set);
  refreshCurrent();
  return true;
}

void IdoRebuildAfterKub() {
  const ShellHooks& s = Shell();
  kubListSet();
  CallHook(s.Kub_DoryoCalc);
  CallHook(s.Kou_Window_Set);
  CallHook(s.Sok_Window_Set);
  CallHook(s.Kou_Data_set);
  CallHook(s.Kub_Data_set);
  CallHook(CondHook().Ido_SagyoClearAuto);
  CallHook(s.Ido_ZanFusCalc);
  clearOperations();
  refreshCurrent();
}

void IdoRebuildAfterCalc() {
  const ShellHooks& s = Shell();
  CallHook(CondHook().IdoRefresh_Sheet);
  CallHook(s.Ido_KouDoryo);
  // Only the exact value 1 picks the first hook; every other value picks the second.
  CallHook(Ros().DSK_PRN.PLSOUT == 1 ? s.Ido_AllSokList : s.Ido_NoKuiList);
  CallHook(s.Kub_DoryoCalc);
  CallHook(s.Kou_Window_Set);
  CallHook(s.Sok_Window_Set);
  CallHook(s.Kou_Data_set);
  CallHook(s.Kub_Data_set);
  CallHook(s.Ido_ZanFusCalc);
  clearOperations();
  refreshCurrent();
}
