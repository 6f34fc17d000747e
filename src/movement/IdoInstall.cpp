/*
 * Connects the rest of the program to the movement functions by storing small callables in the
 * shared hook tables. They fetch Ros() and Ido() when called, not when installed, so they go on
 * working after the movement data has been replaced. Hooks fire only once this has run.
 */
#include "movement/IdoInstall.h"

#include "entry/CondHooks.h"
#include "movement/IdoAuto.h"
#include "movement/IdoCmd.h"
#include "movement/IdoKouVol.h"
#include "movement/IdoState.h"
#include "movement/IdoZanFus.h"
#include "movement/KubList.h"
#include "output/PrintRun.h"
#include "route/RosHooks.h"
#include "hooks/MenuHooks.h"
#include "hooks/ShellHooks.h"

void Ido_InstallHooks() {
  ShellHooks& shell = Shell();
  // The set-up chain starts from empty movement data, so nothing of a previous route remains.
  shell.Kub_ListSet = [] {
    Ido() = IdoState{};
    Kub_ListSet(Ros(), Ido());
  };
  shell.Ido_KouDoryo = [] { Ido_KouDoryo(Ros(), Ido()); };
  // The usable-station lists also show or hide the station window's rows.
  shell.Ido_AllSokList = [] {
    Ido_AllSokList(Ido());
    CallHook(IdoWin().SokRowHeights);
  };
  shell.Ido_NoKuiList = [] {
    Ido_NoKuiList(Ros(), Ido());
    CallHook(IdoWin().SokRowHeights);
  };
  shell.Kub_DoryoCalc = [] { Kub_DoryoCalc(Ros(), Ido()); };
  shell.Ido_ZanFusCalc = [] { Ido_ZanFusCalc(Ros(), Ido()); };
  shell.Ido_SagyoApply = [] { Ido_SagyoApply(Ros(), Ido()); };

  CondHooks& cond = CondHook();
  // Unlike the shell's entry, this one keeps the existing movement data and hands the result back
  // to its caller.
  cond.Kub_ListSet = [] { return Kub_ListSet(Ros(), Ido()); };
  cond.Ido_SagyoClearAuto = [] { Ido_SagyoClear(Ros(), false); };

  RosHooks& route = Hooks();
  route.Ido_SagyoClearAll = [] { Ido_SagyoClear(Ros(), true); };
  route.Idofuno_Reset = Ido_IdofunoReset;

  MenuHook().MoveCommand = MoveCommand;

  RunHooks().NoKuiList = [] {
    const IdoState& st = Ido();
    // Index 0 is filler and is left out, and the count is capped by the list's real length: four
    // slots with NoKuiCnt 3 give the three stations in slots 1 to 3.
    const auto begin = st.NoKuiList.begin() + 1;
    return std::vector<Long>(begin, begin + std::min<Long>(st.NoKuiCnt, Long(st.NoKuiList.size()) - 1));
  };
}
