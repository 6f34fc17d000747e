/*
 * Runs the mode switch as fixed sequences of shell hooks, taken afresh from Shell() at each call.
 */
#include "shell/ModeSwitch.h"

#include "route/RosData.h"
#include "route/RosHooks.h"
#include "hooks/ShellHooks.h"

void IdoSetupChain() {
  const ShellHooks& h = Shell();
  CallHook(h.KouReadOnly);
  CallHook(h.sok_setsok);
  // Turned off here and on again by the last step, so an early return in between would leave it
  // off.
  CallHook(h.SpreadVisible, false);
  CallHook(h.Kub_ListSet);
  CallHook(h.Ido_KouDoryo);
  if (Ros().DSK_PRN.PLSOUT == 1)
    CallHook(h.Ido_AllSokList);
  else
    CallHook(h.Ido_NoKuiList);
  CallHook(h.Kub_DoryoCalc);
  CallHook(h.Kou_Window_Set);
  CallHook(h.Sok_Window_Set);
  CallHook(h.Kou_Data_set);
  CallHook(h.Keisen_Set);
  CallHook(h.Kub_Data_set);
  CallHook(h.Ido_ZanFusCalc);
  CallHook(h.Ido_SagyoApply);
  CallHook(h.Set_ZanFusRui);
  CallHook(h.sok_ss_KeyUp, 13, 0);
  CallHook(h.SpreadVisible, true);
}

void QMenuModeButtons(const QString& mode) {
  const ShellHooks& h = Shell();
  const bool dor = mode == u"DOR";
  for (int button : {0, 1, 8, 9, 10, 11}) CallHook(h.QMenuEnable, button, true);
  for (int button : {4, 5, 6, 12}) CallHook(h.QMenuEnable, button, dor);
  // Button 2 is captioned with the other mode: "DOR" shows 移動計算モード.
  CallHook(h.QMenuCaption, 2, dor ? QStringLiteral("移動計算モード") : QStringLiteral("土量計算モード"));
}
