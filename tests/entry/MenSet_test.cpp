/*
 * Covers the input settings form: its choice lists and captions, the way from route to form and
 * back, and the OK step. IpLoad turns stored settings into list selections, IpStore reverses that,
 * and IpSetOk checks the form before storing it and refreshing the windows. Stored references to
 * prefixes count from 1 with 0 for none, whereas the form counts from 0 with -1 for none.
 */
#include "entry/MenSet.h"

#include "CondFixture.h"

namespace {

class IpSetOkTest : public CondFixture {};

// Prefixes are numbered from 1, so a blank element 0 goes in first and SKMCNT leaves it out.
void prefixes(RosData& ros, std::initializer_list<const char*> names) {
  ros.SkmData.assign(1, SkmRec{});
  for (const char* n : names) ros.SkmData.push_back({QString::fromUtf8(n), 1, 0, 0});
  ros.SKMCNT = Integer(names.size());
}

} // namespace

TEST(MenSet, FunctionKeyAndDigitLists) {
  EXPECT_EQ(IpFuncKeyList("AT", 12), QStringList({"--", "(F1)", "(F2)", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
                                                  "(F10)", "F11", "F12"}));
  EXPECT_EQ(IpFuncKeyList("NEC", 3), QStringList({"--", "(f･1)", "(f･2)", "f･3"}));
  EXPECT_EQ(IpKetaList().size(), 11);
  EXPECT_EQ(IpKetaList().first(), "-");
  EXPECT_EQ(IpKetaList().last(), "10");
}

TEST(MenSet, AutomaticCalculationCaption) {
  const QString fromTa = "自動で単距離の値から追加距離を計算", fromTu = "自動で追加距離の値から単距離を計算";
  // Of the pairs tried, only false with true calculates single distances from added ones; with
  // both flags off the caption falls back to the other direction.
  EXPECT_EQ(IpEtcCaption(true, true), fromTa);
  EXPECT_EQ(IpEtcCaption(false, true), fromTu);
  EXPECT_EQ(IpEtcCaption(false, false), fromTa);
  EXPECT_EQ(IpEtcCaptionAfterClick(false), fromTu);
}

TEST(MenSet, LoadCopesWithValuesItsListsCannotShow) {
  RosData ros;
  InitRosData(ros);
  prefixes(ros, {"NO.", "BC.", "SP."});
  ros.SkmData[1].FUNC = 13;
  ros.SkmData[2].FUNC = 3;
  ros.SkmData[2].KETA = 12;
  ros.AUTOSKMIDX = 7;
  ros.KUIBC = 2;
  ros.KUISP = 9;
  ros.KUIEC = 0;
  ros.IPMENCHO = 0;
  ros.JUKEI = 5;
  ros.SOKKETA = 3;
  ros.AUTOKUIKYO = "20";
  // Values outside a list are handled in different ways. Function key 13 of 12 and digit count 12
  // become entry 0, and prefix 7 of 3 becomes no selection. KUISP 9, however, lands on the last
  // prefix, index 2, and IPMENCHO is held to the form's 0 or 1.
  IpForm f = IpLoad(ros, 12);
  EXPECT_EQ(f.Skm[0].Func, 0);
  EXPECT_EQ(f.Skm[1].Func, 3);
  EXPECT_EQ(f.Skm[1].Keta, 0);
  EXPECT_EQ(f.AutoSkmSel, -1);
  EXPECT_EQ(f.BSE, (std::array<int, 3>{1, 2, -1}));
  EXPECT_EQ(f.IpMencho, 0);
  EXPECT_EQ(f.Jukei, -1);
  EXPECT_EQ(f.Kuikyo, "20.000");
  EXPECT_EQ(f.Names, QStringList({"NO.", "BC.", "SP."}));
  ros.IPMENCHO = 3;
  EXPECT_EQ(IpLoad(ros, 12).IpMencho, 1);
  EXPECT_EQ(IpKuikyoText("abc", 2), "0.00");
  // A selection survives a refill only while its index is below the new count: 1 of 2 stays, 2 of
  // 2 is dropped.
  EXPECT_EQ(IpRefillSel(2, 2), -1);
  EXPECT_EQ(IpRefillSel(1, 2), 1);
}

TEST(MenSet, StoreWritesEverySetting) {
  RosData ros;
  InitRosData(ros);
  prefixes(ros, {"NO."});
  IpForm f = IpLoad(ros, 12);
  f.InpNo = true;
  f.InpTa = false;
  f.InpTu = true;
  f.AutoSkm = true;
  f.AutoSkmSel = 0;
  f.Kuikyo = "25.0";
  f.BSE = {0, -1, 0};
  f.Skm.push_back(IpNewSkmRow());
  f.IpMencho = 1;
  f.DigiUse = f.Dbeep = true;
  f.XYLog = false;
  f.Jukei = -1;
  // Set after loading, so that the final check shows an unselected Jukei leaving the route's own
  // value alone.
  ros.JUKEI = 1;
  IpStore(ros, f);
  EXPECT_EQ(ros.IPSOK_NO, 1);
  EXPECT_EQ(ros.IPSOK_Ta, 0);
  EXPECT_EQ(ros.IPSOK_tu, 1);
  EXPECT_EQ(ros.AUTOSKM, 1);
  EXPECT_EQ(ros.AUTOSKMIDX, 1);
  EXPECT_EQ(ros.AUTOKUIKYO, "25.0");
  EXPECT_EQ(ros.KUIBC, 1);
  EXPECT_EQ(ros.KUISP, 0);
  EXPECT_EQ(ros.KUIEC, 1);
  ASSERT_EQ(ros.SKMCNT, 2);
  EXPECT_EQ(ros.SkmData[2], (SkmRec{"", 1, 0, 0}));
  EXPECT_EQ(ros.IPMENCHO, 2);
  EXPECT_EQ(ros.DIGIUSE, 1);
  EXPECT_EQ(ros.DIGIBEEP, 1);
  EXPECT_EQ(ros.XYLOG, 0);
  EXPECT_EQ(ros.JUKEI, 1);
}

TEST_F(IpSetOkTest, ChecksStopOkWithNothingStored) {
  IpForm f = IpLoad(Ros(), 12);
  f.InpNo = f.InpTa = f.InpTu = false;
  const RosData before = Ros();
  EXPECT_FALSE(IpSetOk(f));
  // Satisfies the first check so that the second one, automatic names without a chosen prefix, is
  // reached.
  f.InpNo = true;
  f.AutoSkm = true;
  f.AutoSkmSel = -1;
  EXPECT_FALSE(IpSetOk(f));
  EXPECT_EQ(messages(), QStringList({"入力項目は最低でも１つ設定して下さい", "自動測点名が設定されていません"}));
  EXPECT_EQ(dialogs.messages[0].caption, "値の入力");
  EXPECT_EQ(Ros(), before);
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(IpSetOkTest, VolumeModeRefreshesTheEntryWindowsMovementModeNone) {
  prefixes(Ros(), {"NO."});
  EXPECT_TRUE(IpSetOk(IpLoad(Ros(), 12)));
  EXPECT_EQ(calls, QStringList({"SokIpProtect", "Refresh_Sheet", "palstrset", "MenchoIpProtect"})) << str(calls);
  EXPECT_EQ(Prog().RosChanged, -1);
  // Clears the recorded calls and the route, which is why the prefix has to be set up again.
  SetUp();
  prefixes(Ros(), {"NO."});
  Prog().ModeCode = "IDO";
  EXPECT_TRUE(IpSetOk(IpLoad(Ros(), 12)));
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(Prog().RosChanged, -1);
}
