// The movement commands: recalculation, initialisation, the automatic option, deleting,
// the presets of the operation dialogs, residual collection and the drag of a surplus.
#include "IdoCmdFixture.h"

#include "movement/IdoSagyo.h"

namespace {

class IdoCommands : public IdoCmdFixture {};

// Route for the tests that need something to haul: station 1 has a surplus and stations 2 and 4 a
// shortage, so a recalculation has at least one haul to assign.
MoveRoute Hauling() {
  MoveRoute r = CutFillRoute();
  r.limit(100);
  return r;
}

} // namespace

// The fixed send of 5 gives a recalculation something to disturb. The refusal has to come before
// the first change, so the whole route, the balances, the change flag and the refresh log are
// compared, not just the message.
TEST_F(IdoCommands, RecalculationRefusesWithoutAHaulMethodAndChangesNothing) {
  MoveRoute r = CutFillRoute();
  r.ros.IDO_PTNCNT = 0;
  Ido_SagyoAdd(r.ros, 1, ActSend, 2, 0, 5);
  enter(r);
  // Taken after enter, because building the movement data is not part of what the command may be
  // blamed for.
  const RosData before = Ros();
  const IdoState balances = Ido();
  MoveCommand(Cmd::Recalc);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "移動方法が設定されていませんん\n[条件]-[路線条件]で設定してください");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(Ros(), before);
  EXPECT_EQ(Ido().IdoZan, balances.IdoZan);
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(IdoCommands, RecalculationAssignsRefreshesAndMarksTheRoute) {
  enter(Hauling());
  // The engine runs on copies first and the command must reach the same hauls and balances. This
  // keeps the test on the command's own work and free of haul figures.
  RosData expected = Ros();
  IdoState st = Ido();
  Ido_Recalc(expected, st);
  MoveCommand(Cmd::Recalc);
  EXPECT_EQ(Hauls(Ros()), Hauls(expected));
  // Without this check two empty haul lists would count as agreement.
  EXPECT_FALSE(Hauls(Ros()).empty());
  EXPECT_EQ(Ido().IdoZan, st.IdoZan);
  // The list is compared whole, so an extra refresh, a missing one or another order fails.
  EXPECT_EQ(calls, (QStringList{"Set_ZanFusRui", "ss_KeyUp 13 0", "McvRefresh"}));
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_EQ(Ros().IdoDataFlag, -1);
}

TEST_F(IdoCommands, InitialisationFollowsTheChoice) {
  struct Case {
    QString answer;
    Long fixedLeft, autoLeft;
    bool changed;
  };
  // Only the first two answers change the route. The second spares the fixed haul of 30 and drops
  // the automatic one of 20; the last two texts leave both hauls and the change flag alone.
  for (const Case& c : {Case{"全ての移動", 0, 0, true}, Case{"固定は除く", 1, 0, true}, Case{"ｷｬﾝｾﾙ", 1, 1, false},
                        Case{"移動処理初期化", 1, 1, false}}) {
    SCOPED_TRACE(c.answer.toStdString());
    MoveRoute r = Hauling();
    Ido_AddMove(r.ros, 1, 2, 30, 20, true);
    Ido_AddMove(r.ros, 1, 4, 20, 60, false);
    enter(r);
    // Prog outlives a pass of the loop, so the -1 set by one case would otherwise be read as the
    // result of the next.
    Prog().RosChanged = 0;
    calls.clear();
    delopt = c.answer;
    MoveCommand(Cmd::CalcInit);
    Long fixed = 0, automatic = 0;
    // The hauls are told apart by volume, 30 for the fixed one and 20 for the automatic one, so
    // the two volumes must stay different.
    for (const Haul& h : Hauls(Ros())) (h.ryo == 30 ? fixed : automatic)++;
    EXPECT_EQ(fixed, c.fixedLeft);
    EXPECT_EQ(automatic, c.autoLeft);
    EXPECT_EQ(Prog().RosChanged, c.changed ? -1 : 0);
    EXPECT_EQ(Ros().IdoDataFlag, 0);
    // This holds even for the answer that keeps the fixed haul: the operation stays in the route
    // but is not yet applied to the balances.
    if (c.changed) {
      // The balances before any operation until the next edit or recalculation.
      EXPECT_EQ(Ido().IdoZan, Ido().IdoZan0);
      EXPECT_EQ(Ido().IdoFus, Ido().IdoFus0);
    }
    // The refresh ends the command on a cancelled choice too.
    EXPECT_EQ(calls.last(), "McvRefresh");
  }
}

TEST_F(IdoCommands, TheAutomaticOptionRecalculatesWhenSwitchedOnOnly) {
  enter(Hauling());
  MoveCommand(Cmd::AutoRecalc);
  EXPECT_TRUE(autoMark);
  EXPECT_EQ(AutoRecalc(), -1);
  EXPECT_FALSE(Hauls(Ros()).empty());
  // Snapshot of the recalculated route. Switching the option off may flip the mark and the setting
  // from -1 to 0, but must neither recalculate nor drop the hauls; clearing RosChanged makes a
  // stray edit visible.
  const RosData after = Ros();
  Prog().RosChanged = 0;
  MoveCommand(Cmd::AutoRecalc);
  EXPECT_FALSE(autoMark);
  EXPECT_EQ(AutoRecalc(), 0);
  EXPECT_EQ(Ros(), after);
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(IdoCommands, DeletingAnOperationAsksDeletesItsMirrorAndFinishesTheEdit) {
  MoveRoute r = Hauling();
  // The move puts a send at station 1 and its receipt at station 2. The command deletes the
  // selected row, which is 1 for both station and operation by the fixture's defaults, and both
  // counts must fall to 0.
  Ido_AddMove(r.ros, 1, 2, 30, 20, true);
  enter(r);
  dialogs.answers = {MsgAnswer::Ok};
  MoveCommand(Cmd::MoveDelete);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The last value is the default button, here Cancel, so a careless Return does not delete.
  EXPECT_EQ(dialogs.messages[0], (MsgRequest{"作業の削除", "この作業を削除します", MsgIcon::Exclamation,
                                             MsgButtons::OkCancel, 2}));
  EXPECT_EQ(count(1), 0);
  EXPECT_EQ(count(2), 0);
  EXPECT_TRUE(calls.contains("NaiDeleteRow"));
  // The light update: the balances as before any operation.
  EXPECT_EQ(Ido().IdoZan, Ido().IdoZan0);
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_EQ(calls.last(), "McvRefresh");
}

TEST_F(IdoCommands, DeletingNothingOrCancellingLeavesEverything) {
  MoveRoute r = Hauling();
  Ido_AddMove(r.ros, 1, 2, 30, 20, true);
  enter(r);
  const RosData before = Ros();
  sokRow = 3; // a station without operations: nothing asked
  Delete_Row(3, 1);
  EXPECT_TRUE(dialogs.messages.empty());
  Delete_Row(1, 2); // beyond the station's operations
  EXPECT_TRUE(dialogs.messages.empty());
  // The first two calls return before asking, so this answer is still unused when the third call
  // needs it, and one message in total is expected.
  dialogs.answers = {MsgAnswer::Cancel};
  Delete_Row(1, 1);
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(Ros(), before);
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_FALSE(calls.contains("NaiDeleteRow"));
}

TEST_F(IdoCommands, DeletingWithTheAutomaticOptionRecalculatesAndKeepsItOn) {
  MoveRoute r = Hauling();
  Ido_AddMove(r.ros, 1, 2, 30, 20, true);
  enter(r);
  autoMark = true;
  AutoRecalc() = -1;
  dialogs.answers = {MsgAnswer::Ok};
  Delete_Row(1, 1);
  // Recalculating a copy of the result must change nothing, which shows that the delete already
  // recalculated. Had it only removed the single move, the route would have no hauls while the
  // copy gained some.
  RosData expected = Ros();
  IdoState st = Ido();
  Ido_Recalc(expected, st);
  EXPECT_EQ(Hauls(Ros()), Hauls(expected));
  EXPECT_FALSE(Hauls(Ros()).empty());
  EXPECT_EQ(Ros().IdoDataFlag, -1);
  EXPECT_EQ(AutoRecalc(), -1);
  EXPECT_TRUE(autoMark);
}

TEST_F(IdoCommands, FixingAskedAndRefreshed) {
  MoveRoute r = Hauling();
  // Added as automatic, so both members start with MAN 0. Fixing the send at station 1 must turn
  // the receipt at station 2 to -1 as well, or the pair would no longer match.
  Ido_AddMove(r.ros, 1, 2, 30, 20, false);
  enter(r);
  dialogs.answers = {MsgAnswer::Ok};
  MoveCommand(Cmd::MoveLock);
  EXPECT_EQ(op(1, 1).MAN, -1);
  EXPECT_EQ(op(2, 1).MAN, -1);
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_TRUE(calls.contains("ss_KeyUp 13 0"));
}

TEST_F(IdoCommands, AddingAMoveFromTheMenuPresetsTheDirectionByTheSelectedOperation) {
  struct Case {
    Integer act;
    int dir;
  };
  // In the dialog dir 1 makes the station the sender and dir 0 the receiver. The preset is
  // therefore the opposite of a selected haul: a send proposes receiving, a receipt proposes
  // sending. With net fill, waste or no operation it is sending.
  for (const Case& c : {Case{ActSend, 0}, Case{ActReceive, 1}, Case{ActNetFill, 1}, Case{ActWaste, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.act);
    MoveRoute r = Hauling();
    // With PLSOUT 1 the partner list holds every station, hence 1 to 4 below; with 0 it holds just
    // the usable ones.
    r.ros.DSK_PRN.PLSOUT = 1;
    // A haul needs a partner, here station 3, while net fill and waste are stored with partner 0.
    if (c.act == ActSend || c.act == ActReceive)
      Ido_SagyoAdd(r.ros, 1, c.act, 3, 0, 12.25);
    else if (c.act != 0)
      Ido_SagyoAdd(r.ros, 1, c.act, 0, 0, 12.25);
    enter(r);
    // A form left from the previous pass would satisfy the check even if the command opened no
    // dialog.
    sagyo.reset();
    MoveCommand(Cmd::MoveAddMove);
    ASSERT_TRUE(sagyo);
    EXPECT_EQ(sagyo->caption, "点間移動の追加");
    EXPECT_EQ(sagyo->dir, c.dir);
    EXPECT_EQ(sagyo->DDMode, 0);
    EXPECT_EQ(sagyo->help, 302);
    // 12.25 is exact in binary, so this is a true tie at one decimal and shows the rounding
    // direction.
    EXPECT_EQ(sagyo->volume, c.act == 0 ? "" : "12.3"); // DORKETA 1, half up
    EXPECT_EQ(sagyo->label, "[1] NO.1");
    EXPECT_EQ(sagyo->list, (std::vector<Long>{1, 2, 3, 4}));
    SagyoActivate(Ros(), Ido(), *sagyo);
    EXPECT_EQ(sagyo->sel, 0); // the station itself: OK stays disabled
    EXPECT_FALSE(SagyoOkEnabled(*sagyo));
  }
}

TEST_F(IdoCommands, ADragPresetsThePartnerAndTheAmount) {
  MoveRoute r = Hauling();
  // The plus station takes index 5, so NO.5 to NO.8 sit at indices 6 to 9. List positions count
  // from zero: with all stations listed, station 7 is at position 6.
  r.station("+", "5", "10", {"0", "0"});
  for (int n = 5; n <= 8; ++n) r.no(n, "20", {"0", "0"});
  r.ros.DSK_PRN.PLSOUT = 1;
  enter(r);
  // The amount arrives as cell text; its leading blank must not reach the volume box.
  Ido_AddTenkan(1, 1, 7, QStringLiteral(" 12.5"));
  ASSERT_TRUE(sagyo);
  EXPECT_EQ(sagyo->dir, 1);
  EXPECT_EQ(sagyo->sel, 6);
  EXPECT_EQ(SagyoPartner(*sagyo), 7);
  EXPECT_EQ(sagyo->volume, "12.5");
  EXPECT_EQ(sagyo->DDMode, -1);
  SagyoActivate(Ros(), Ido(), *sagyo); // the drag's partner stays
  EXPECT_EQ(SagyoPartner(*sagyo), 7);

  // Only usable stations: the plus station is not one, and nothing is selected.
  Ros().DSK_PRN.PLSOUT = 0;
  // Changing PLSOUT does not rebuild the station list, so it is done by hand. It becomes 1, 2, 3,
  // 4, 6, 7, 8, 9, which gives 8 entries with station 9 at position 7.
  Ido_NoKuiList(Ros(), Ido());
  Ido_AddTenkan(1, 1, 5, QStringLiteral("3"));
  EXPECT_EQ(sagyo->sel, -1);
  EXPECT_EQ(sagyo->list.size(), 8u);
  Ido_AddTenkan(1, 1, 9, QStringLiteral("3"));
  EXPECT_EQ(sagyo->sel, 7);
  EXPECT_EQ(SagyoPartner(*sagyo), 9);
}

TEST_F(IdoCommands, NetFillOrWastePresetsFromTheBalanceCells) {
  struct Case {
    QString zan, fus, volume;
    int kind;
  };
  // A shortage proposes net fill, kind 0, and a surplus proposes waste, kind 1, each with its own
  // amount. Two zeros, or empty cells, give volume 0 and kind 0.
  for (const Case& c : {Case{"0.000", "30.000", "30", 0}, Case{"12.345", "0.000", "12.345", 1},
                        Case{"0.000", "0.000", "0", 0}, Case{"", "", "0", 0}}) {
    SCOPED_TRACE(c.volume.toStdString());
    enter(Hauling());
    sokRow = 2;
    // Cells are addressed from the last column: 3 is the surplus and 2 the shortage. The presets
    // come from these displayed texts, not from the balances in Ido.
    cells = {{{2, 3}, c.zan}, {{2, 2}, c.fus}};
    MoveCommand(Cmd::MoveAdddoryo);
    ASSERT_TRUE(js1);
    EXPECT_EQ(js1->caption, "純盛土・捨土の追加");
    EXPECT_EQ(js1->station, 2);
    EXPECT_EQ(js1->volume, c.volume);
    EXPECT_EQ(js1->kind, c.kind);
  }
}

TEST_F(IdoCommands, ChangingOpensTheDialogOfTheSelectedOperation) {
  MoveRoute r = Hauling();
  r.ros.DORKETA = 3;
  // Operation 1 is a net fill and operation 2 a receipt, so the selected index alone decides which
  // dialog opens.
  Ido_SagyoAdd(r.ros, 1, ActNetFill, 0, 0, 234.5);
  Ido_SagyoAdd(r.ros, 1, ActReceive, 3, 0, 8);
  r.ros.DSK_PRN.PLSOUT = 1;
  enter(r);
  Ido_ChgSagyo(1, 1);
  ASSERT_TRUE(js1);
  EXPECT_EQ(js1->caption, "純盛土・捨土の変更");
  // The stored 234.5 is padded to the 3 decimals of DORKETA, unlike the add preset from the cells,
  // which loses its trailing zeros.
  EXPECT_EQ(js1->volume, "234.500");
  EXPECT_EQ(js1->kind, 0);
  EXPECT_FALSE(sagyo);
  Ido_ChgSagyo(1, 2);
  ASSERT_TRUE(sagyo);
  EXPECT_EQ(sagyo->caption, "作業内容の変更");
  EXPECT_EQ(sagyo->help, 304);
  // A change cannot turn a send into a receipt, so the direction is shown but locked; 0 is the
  // receiving side, as stored.
  EXPECT_FALSE(sagyo->dirEnabled);
  EXPECT_EQ(sagyo->dir, 0);
  SagyoActivate(Ros(), Ido(), *sagyo);
  EXPECT_EQ(SagyoPartner(*sagyo), 3);
  // Both forms are emptied so that an index without an operation can be seen to open neither
  // dialog.
  sagyo.reset();
  js1.reset();
  Ido_ChgSagyo(2, 1); // no operation there
  EXPECT_FALSE(sagyo);
  EXPECT_FALSE(js1);
}

TEST_F(IdoCommands, ResidualCollectionAsksAndCancelLeavesEverything) {
  enter(Hauling());
  sokRow = 3;
  const RosData before = Ros();
  dialogs.answers = {MsgAnswer::Cancel};
  MoveCommand(Cmd::MoveCollect);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // Here OK is the default button, unlike in the delete question.
  EXPECT_EQ(dialogs.messages[0], (MsgRequest{"残土集積指定", "この測点に残土を集めます", MsgIcon::Information,
                                             MsgButtons::OkCancel, 1}));
  EXPECT_EQ(Ros(), before);
  EXPECT_EQ(Prog().RosChanged, 0);
  dialogs.answers = {MsgAnswer::Ok};
  MoveCommand(Cmd::MoveCollect);
  // The loop below would pass on an empty list, so hauls must exist first.
  EXPECT_FALSE(Hauls(Ros()).empty());
  for (const Haul& h : Hauls(Ros())) EXPECT_EQ(h.to, 3);
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_TRUE(calls.contains("Set_ZanFusRui"));
}

TEST_F(IdoCommands, ResidualCollectionLeavesWhatTheNextLightUpdateComputes) {
  // Rounding up to 3 decimals: surplus 0.1 and 0.2 collected at station 3, where 0.1 + 0.2
  // is 0.30000000000000004 as a double.
  MoveRoute r;
  r.limit(100);
  r.ros.DORRUD = 9;
  r.ros.DORKETA = 3;
  r.ros.KIRIHOSE = 1;
  r.kub("A", 0);
  // A deduction item carries its volume directly, with no area times distance, so the surpluses
  // are just 0.1 and 0.2.
  r.item(ShuCutDeduct, 1);
  r.no(1, "0", {"0.1"});
  r.no(2, "20", {"0.2"});
  r.no(3, "20");
  enter(r);
  ASSERT_EQ(Ido().IdoZan, (std::vector<double>{0, 0.1, 0.2, 0}));
  sokRow = 3;
  dialogs.answers = {MsgAnswer::Ok};
  MoveCommand(Cmd::MoveCollect);
  // Rounding the raw sum up to 3 decimals would give 0.301. The collected balance has to be 0.3.
  EXPECT_EQ(Ido().IdoZan, (std::vector<double>{0, 0, 0, 0.3}));
  EXPECT_EQ(Ido().IdoFus, (std::vector<double>{0, 0, 0, 0}));
  const IdoState collected = Ido();
  naiRow = 1;
  // The light update works the balances out again from the stored operations. The vectors are
  // compared exactly, so collection and update must agree to the last bit, or the figures would
  // shift at the next unrelated edit.
  Ido_FinishEdit(); // the light update of the next hand edit
  EXPECT_EQ(Ido().IdoZan, collected.IdoZan);
  EXPECT_EQ(Ido().IdoFus, collected.IdoFus);
}

TEST_F(IdoCommands, ResidualCollectionIntoAShortageHoldsNoStationWithBoth) {
  MoveRoute r;
  r.ros.DORRUD = 9;
  r.ros.DORKETA = 3;
  // Each pair is surplus and shortage, from station 1 on. Station 3 lacks 0.25 and the others hold
  // 0.1, 0.2 and 0.65, so collecting leaves 0.95 - 0.25 = 0.7 there and no shortage.
  r.balances({{0.1, 0}, {0.2, 0}, {0, 0.25}, {0.65, 0}});
  Ido_AddMove(r.ros, 4, 3, 0.05, 20, true); // the balances before it: 0.7 and 0.3
  // The starting balances must fit the fixed haul of 0.05: 0.7 - 0.05 = 0.65 and 0.3 - 0.05 =
  // 0.25. The update starts from them and gets 1.0 - 0.3 = 0.7, the same result by another path.
  r.st.IdoZan0[4] = 0.7;
  r.st.IdoFus0[3] = 0.3;
  // The balances are taken as set; enter would build them anew from the route and lose these
  // figures.
  enterBalances(r);
  sokRow = 3;
  dialogs.answers = {MsgAnswer::Ok};
  MoveCommand(Cmd::MoveCollect);
  const IdoState collected = Ido();
  EXPECT_EQ(collected.IdoZan, (std::vector<double>{0, 0, 0, 0.7, 0}));
  EXPECT_EQ(collected.IdoFus, (std::vector<double>{0, 0, 0, 0, 0}));
  Ido_LightUpdate(Ros(), Ido());
  EXPECT_EQ(Ido().IdoZan, collected.IdoZan);
  EXPECT_EQ(Ido().IdoFus, collected.IdoFus);
}

TEST_F(IdoCommands, DraggingASurplusProposesAMoveOfWhatTheTargetLacks) {
  MoveRoute r = Hauling();
  r.ros.DSK_PRN.PLSOUT = 1;
  enter(r);
  // Station 1 has 120 to give and station 2 lacks 45.5, so the first drag proposes 45.5. Station 3
  // lacks nothing, so the second proposes the whole 120.
  cells = {{{1, 3}, "120.000"}, {{2, 2}, "45.500"}, {{3, 2}, "0.000"}, {{4, 3}, "0.000"}};
  Ido_DragDropBlock(3, 1, 2);
  ASSERT_TRUE(sagyo);
  EXPECT_EQ(sagyo->station, 1);
  EXPECT_EQ(SagyoPartner(*sagyo), 2);
  EXPECT_EQ(sagyo->volume, "45.5");
  Ido_DragDropBlock(3, 1, 3);
  EXPECT_EQ(sagyo->volume, "120");
  sagyo.reset();
  calls.clear();
  Ido_DragDropBlock(3, 4, 2); // a zero surplus
  Ido_DragDropBlock(7, 1, 2); // the single-distance column
  EXPECT_FALSE(sagyo);
  // The log covers both refused drags together: two beeps and one refresh, and no dialog.
  EXPECT_EQ(calls, (QStringList{"Beep", "McvRefresh", "Beep"}));
}
