#pragma once
// Calls from the route-condition dialogs into the movement calculation beyond those of the
// shell's hooks. The movement calculation fills them; an empty entry does nothing, and an
// empty Kub_ListSet answers true.
#include <functional>

struct CondHooks {
  std::function<bool()> Kub_ListSet;        // false when it refused (it has told the user)
  std::function<void()> Ido_SagyoClearAuto; // Ido_SagyoClear keeping the fixed operations
  std::function<void()> IdoRefresh_Sheet;   // frmsok.Refresh_Sheet for every row
};

// The hooks of the running program.
CondHooks& CondHook();

// The rebuilds of the movement set-up after an OK in movement mode, each ending with the
// notice "作業内容を手動（固定）で設定された物を含め初期化します。" and the removal of every operation.
// After the items dialog; false when Kub_ListSet refused (nothing after it ran).
bool IdoRebuildAfterKou();
// After the correction classes dialog (a refusing Kub_ListSet does not stop it).
void IdoRebuildAfterKub();
// After the calculation conditions dialog.
void IdoRebuildAfterCalc();
