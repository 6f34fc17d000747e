/*
 * Checks the commands that recalculate distances, set an exclusion and prepare centroid input. The
 * fixture replaces route and menu hooks with ones that add a line to calls, and ScriptedDialogs
 * gives the answers, so a case can compare what ran and in which order. The commands work on
 * global state, which SetUp copies before changing it and TearDown puts back.
 */
#include "shell/WinCmd.h"

#include "route/RosHooks.h"
#include "route/common/ScriptedDialogs.h"
#include "hooks/MenuHooks.h"

#include <gtest/gtest.h>

namespace {

class WinCmdTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedRos_ = Ros();
    savedHooks_ = Hooks();
    savedMenu_ = MenuHook();
    InitRosData(Ros());
    MenuHooks& m = MenuHook();
    // Notes AUTOCALKYO at the moment of the call, which shows the value the command sets only
    // while it runs.
    m.CalAuto = [this](Long last) { calls << QStringLiteral("CalAuto %1 %2").arg(last).arg(Ros().AUTOCALKYO); };
    m.Refresh_Sheet = [this] { calls << "Refresh_Sheet"; };
    m.JogaiSet = [this](int index) { calls << QStringLiteral("JogaiSet %1").arg(index); };
    m.ShowKeiJo = [this](int tab) { calls << QStringLiteral("KeiJo %1").arg(tab); };
    Hooks().Beep = [this] { calls << "beep"; };
    Hooks().Ido_SagyoClearAll = [this] { calls << "clear operations"; };
    Hooks().Idofuno_Reset = [this] { calls << "clear boundaries"; };
  }
  void TearDown() override {
    Ros() = savedRos_;
    // The recording hooks capture this fixture, so they must not outlive it.
    Hooks() = savedHooks_;
    MenuHook() = savedMenu_;
  }
  void stations(std::initializer_list<std::pair<const char*, const char*>> distances) {
    RosData& r = Ros();
    // Stations count from 1: entry 0 is unused and one blank entry follows the last, so two
    // stations make four entries.
    r.SokData.assign(distances.size() + 2, SokRec{});
    r.SOKCNT = Long(distances.size());
    Long i = 1;
    for (const auto& [tan, tui] : distances) {
      r.SokData[std::size_t(i)].TANKYO = QString::fromLatin1(tan);
      r.SokData[std::size_t(i)].TUIKYO = QString::fromLatin1(tui);
      ++i;
    }
  }
  // Movement work data that the warning protects.
  void movementData() {
    Ros().IdoDataFlag = -1;
    Ros().IdoDataBroken = 0;
  }

  QStringList calls;
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};

private:
  RosData savedRos_;
  RosHooks savedHooks_;
  MenuHooks savedMenu_;
};

} // namespace

TEST_F(WinCmdTest, RecalculationComputesEveryDistanceWhateverTheSettingAndPutsItBack) {
  stations({{"0", "0"}, {"20", "20"}, {"", ""}});
  Ros().AUTOCALKYO = 0;
  ReCalc_Run();
  EXPECT_EQ(calls, QStringList({"CalAuto 3 -1", "Refresh_Sheet"}));
  EXPECT_EQ(Ros().AUTOCALKYO, 0);
  EXPECT_EQ(Ros().IdoDataBroken, -1);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WinCmdTest, RecalculationAndExclusionStopWhenTheMovementWarningIsRefused) {
  stations({{"0", "0"}});
  movementData();
  // One refusal for each command; both must ask before they touch anything.
  dialogs.answers = {MsgAnswer::No, MsgAnswer::No};
  ReCalc_Run();
  Jogaiset_Run(0);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(Ros().IdoDataBroken, 0);

  dialogs.answers = {MsgAnswer::Yes};
  // After a yes the operations and boundaries are cleared first, and only then is the exclusion
  // set.
  Jogaiset_Run(1);
  EXPECT_EQ(calls, QStringList({"clear operations", "clear boundaries", "JogaiSet 1"}));
  EXPECT_EQ(Ros().IdoDataBroken, -1);
}

TEST_F(WinCmdTest, CentroidInputSwitchesTheCentroidDistancesOnWhenTheUserAgrees) {
  stations({{"0", "0"}, {"20", "20"}});
  dialogs.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(JusinSet_Check());
  EXPECT_EQ(Ros().JUDOR_PRN.JUSIN_TYPE, 0);
  EXPECT_TRUE(calls.isEmpty());
  const MsgRequest& ask = dialogs.messages.front();
  EXPECT_EQ(ask.text, QStringLiteral("重心位置のＲを入力する為に、設定を「重心計算を考慮する」に変更します。\n"
                                     "小数点の桁数設定はメニューの\n\n　　　[条件]-[路線条件]-[計算条件]\n\n"
                                     "で変更して下さい。\n（変更後、小数点の桁数設定画面を表示します）"));
  EXPECT_EQ(ask.icon, MsgIcon::Information);
  EXPECT_EQ(ask.buttons, MsgButtons::OkCancel);

  dialogs.answers = {MsgAnswer::Ok};
  EXPECT_TRUE(JusinSet_Check());
  EXPECT_EQ(Ros().JUDOR_PRN.JUSIN_TYPE, 1);
  EXPECT_EQ(calls, QStringList({"KeiJo 1"}));
  // Already on: no question.
  EXPECT_TRUE(JusinSet_Check());
  // Two questions in all, the cancelled and the accepted one; the third call added none.
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(WinCmdTest, CentroidInputNeedsNumericDistancesAtEveryStation) {
  struct Case { const char* tan; const char* tui; bool ok; };
  // Blanks around a number and an exponent are accepted; an empty text, a lone minus sign and the
  // letter O in place of a zero are not.
  const Case cases[] = {{"20", "40", true},  {" 20.5 ", "1e2", true}, {"", "40", false},
                        {"20", "", false},   {"20", "4O", false},     {"-", "40", false}};
  for (const Case& c : cases) {
    stations({{"0", "0"}, {c.tan, c.tui}});
    // Switched on beforehand, so the question about the setting does not come and the distance
    // error is the only message.
    Ros().JUDOR_PRN.JUSIN_TYPE = 1;
    calls.clear();
    dialogs.messages.clear();
    EXPECT_EQ(JusinSet_Check(), c.ok) << c.tan << "/" << c.tui;
    if (c.ok) continue;
    EXPECT_EQ(calls, QStringList({"beep"}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("単距離または追加距離が正しく入力されていません。"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
  }
}
