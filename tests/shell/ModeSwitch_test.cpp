/*
 * Checks the fixed order of the movement set-up steps and the state of the quick menu buttons in
 * each mode. Both tests replace the global hooks with recorders, run the code and put empty hooks
 * back, so that no recorder outlives the test's local variables.
 */
#include "shell/ModeSwitch.h"

#include "route/RosData.h"
#include "hooks/ShellHooks.h"

#include <QStringList>
#include <map>
#include <gtest/gtest.h>

namespace {

QStringList recordChain() {
  QStringList calls;
  ShellHooks& h = Shell();
  h = ShellHooks{};
  auto note = [&calls](const char* name) { return [&calls, name] { calls << name; }; };
  h.KouReadOnly = note("KouReadOnly");
  h.sok_setsok = note("setsok");
  // The sheet is hidden before the lists are rebuilt and shown again as the last step.
  h.SpreadVisible = [&calls](bool on) { calls << (on ? "SpreadVisible 1" : "SpreadVisible 0"); };
  h.Kub_ListSet = note("Kub_ListSet");
  h.Ido_KouDoryo = note("Ido_KouDoryo");
  h.Ido_AllSokList = note("Ido_AllSokList");
  h.Ido_NoKuiList = note("Ido_NoKuiList");
  h.Kub_DoryoCalc = note("Kub_DoryoCalc");
  h.Kou_Window_Set = note("Kou_Window_Set");
  h.Sok_Window_Set = note("Sok_Window_Set");
  h.Kou_Data_set = note("Kou_Data_set");
  h.Keisen_Set = note("Keisen_Set");
  h.Kub_Data_set = note("Kub_Data_set");
  h.Ido_ZanFusCalc = note("Ido_ZanFusCalc");
  h.Ido_SagyoApply = note("Ido_SagyoApply");
  h.Set_ZanFusRui = note("Set_ZanFusRui");
  h.sok_ss_KeyUp = [&calls](int key, int shift) { calls << QString("ss_KeyUp %1 %2").arg(key).arg(shift); };
  IdoSetupChain();
  // The recorders hold a reference to calls, which ends with this function, so they must be
  // removed before returning.
  h = ShellHooks{};
  return calls;
}

} // namespace

TEST(ModeSwitch, MovementSetUpChainRunsEveryStepInOrder) {
  // Only PLSOUT 1 selects Ido_AllSokList; 0 and 2 both lead to Ido_NoKuiList.
  for (Integer plsout : {1, 0, 2}) {
    Ros().DSK_PRN.PLSOUT = plsout;
    const QStringList calls = recordChain();
    EXPECT_EQ(calls, QStringList({"KouReadOnly", "setsok", "SpreadVisible 0", "Kub_ListSet", "Ido_KouDoryo",
                                  plsout == 1 ? "Ido_AllSokList" : "Ido_NoKuiList", "Kub_DoryoCalc",
                                  "Kou_Window_Set", "Sok_Window_Set", "Kou_Data_set", "Keisen_Set", "Kub_Data_set",
                                  "Ido_ZanFusCalc", "Ido_SagyoApply", "Set_ZanFusRui", "ss_KeyUp 13 0",
                                  "SpreadVisible 1"}));
  }
}

TEST(ModeSwitch, QuickMenuButtonsFollowTheMode) {
  std::map<int, bool> enabled;
  QString caption;
  ShellHooks& h = Shell();
  h.QMenuEnable = [&](int button, bool on) { enabled[button] = on; };
  h.QMenuCaption = [&](int button, const QString& text) {
    EXPECT_EQ(button, 2);
    caption = text;
  };
  QMenuModeButtons("IDO");
  EXPECT_EQ(caption, "土量計算モード");
  // Comparing the whole map also proves that buttons missing from it, such as 2, 3 and 7, got no
  // enable call.
  EXPECT_EQ(enabled, (std::map<int, bool>{{0, true}, {1, true}, {4, false}, {5, false}, {6, false}, {8, true},
                                          {9, true}, {10, true}, {11, true}, {12, false}}));
  QMenuModeButtons("DOR");
  EXPECT_EQ(caption, "移動計算モード");
  for (int button : {4, 5, 6, 12}) EXPECT_TRUE(enabled[button]);
  // contains is used because indexing the map would insert the button and so hide the answer.
  EXPECT_FALSE(enabled.contains(2)); // the mode button keeps its enabled state
  h = ShellHooks{};
}
