// The OKs of the operation dialogs: point-to-point moves, net fill and waste, no-move
// boundaries, with their refusals and the finishing of the edit.
#include "IdoCmdFixture.h"

#include "movement/IdoSagyo.h"
#include "movement/IdoText.h"

namespace {

class IdoDialogs : public IdoCmdFixture {
protected:
  void SetUp() override {
    // The base set-up comes first: it clears the program state and installs the recording hooks
    // that the route and the tests rely on.
    IdoCmdFixture::SetUp();
    MoveRoute r = CutFillRoute();
    r.limit(100);
    // Stations 5 to 8 have zero areas and so no balance of their own. Any amount seen at station 7
    // comes from an operation.
    for (int n = 5; n <= 8; ++n) r.no(n, "20", {"0", "0"});
    r.ros.DSK_PRN.PLSOUT = 1;
    enter(r);
  }
  // Stands in for a user filling in the dialog. The form is loaded for the station, then
  // direction, partner and volume are overwritten; the partner is given as a station index and
  // turned into a list position.
  SagyoForm adding(Long s, Long partner, const QString& volume, int dir = 1) {
    SagyoForm f = SagyoLoad(Ros(), Ido(), s, 1);
    f.caption = kSagyoAdd;
    f.dir = dir;
    f.sel = IdoListPos(Ros(), Ido(), partner);
    f.volume = volume;
    return f;
  }
};

} // namespace

TEST_F(IdoDialogs, AddingAMoveStoresAFixedPairAndTheLightUpdate) {
  const DlgEnd end = SagyoOk(adding(3, 7, "120.5"));
  EXPECT_EQ(end, DlgEnd::Done);
  ASSERT_EQ(count(3), 1);
  ASSERT_EQ(count(7), 1);
  // Direction 1 stores the send at the edited station and the receipt at the partner, both fixed
  // and with an empty distance text.
  EXPECT_EQ(op(3, 1), (ActRec{-1, ActSend, 7, 0, 120.5, {}}));
  EXPECT_EQ(op(7, 1), (ActRec{-1, ActReceive, 3, 0, 120.5, {}}));
  EXPECT_EQ(Ido().IdoZan[7], 120.5); // applied: station 7 had no balance
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_EQ(calls, (QStringList{"Set_ZanFusRui", "ss_KeyUp 13 0"}));
  // Direction 0 swaps the roles: station 3 now receives and station 7 sends. Both are appended
  // after the first pair.
  EXPECT_EQ(SagyoOk(adding(3, 7, "4", 0)), DlgEnd::Done);
  EXPECT_EQ(op(3, 2).ACT, ActReceive);
  EXPECT_EQ(op(7, 2).ACT, ActSend);
}

TEST_F(IdoDialogs, BadMovesChangeNothing) {
  const RosData before = Ros();
  struct Case {
    Long partner;
    QString volume;
    DlgEnd end;
  };
  // Choosing the station itself as partner closes the dialog, while a zero or empty volume or a
  // missing partner keeps it open for correction. Each of the four beeps once.
  for (const Case& c : {Case{3, "10", DlgEnd::Closed}, Case{7, "0", DlgEnd::StayOpen}, Case{7, "", DlgEnd::StayOpen},
                        Case{0, "10", DlgEnd::StayOpen}}) {
    SCOPED_TRACE(c.partner);
    EXPECT_EQ(SagyoOk(adding(3, c.partner, c.volume)), c.end);
  }
  EXPECT_EQ(Ros(), before);
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_EQ(calls.count("Beep"), 4);
}

TEST_F(IdoDialogs, ChangingAMoveKeepsItsDirectionAndMovesTheMirror) {
  Ido_SagyoAdd(Ros(), 3, ActSend, 7, 0, 10);
  SagyoForm f = SagyoLoad(Ros(), Ido(), 3, 1);
  f.caption = kSagyoChg;
  SagyoActivate(Ros(), Ido(), f);
  EXPECT_EQ(SagyoPartner(f), 7);
  EXPECT_EQ(f.volume, "10.0");
  // Moving the partner from 7 to 5 must remove the receipt at station 7 and create one at station
  // 5, or station 7 would keep an amount nobody sends.
  f.sel = IdoListPos(Ros(), Ido(), 5);
  // Adding refuses the same 0, so the two paths through the OK check the volume differently.
  f.volume = "0"; // a change to 0 is accepted
  EXPECT_EQ(SagyoOk(f), DlgEnd::Done);
  EXPECT_EQ(op(3, 1), (ActRec{-1, ActSend, 5, 0, 0, {}}));
  EXPECT_EQ(count(7), 0);
  EXPECT_EQ(op(5, 1), (ActRec{-1, ActReceive, 3, 0, 0, {}}));
}

TEST_F(IdoDialogs, TheVolumeBoxesDropWhatTheyCannotTake) {
  EXPECT_EQ(SagyoVolumeKeyUp("12.5"), "12.5");
  // The whole text is emptied, not just the offending character. The net fill box instead strips a
  // leading minus and keeps the number.
  EXPECT_EQ(SagyoVolumeKeyUp("-3"), "");
  EXPECT_EQ(SagyoVolumeKeyUp("1a"), "");
  EXPECT_EQ(JS1VolumeKeyUp("-35.2"), "35.2");
  EXPECT_EQ(JS1VolumeKeyUp("12"), "12");
}

TEST_F(IdoDialogs, NetFillIsAddedFixedWithDistanceTextZero) {
  // The form's fields are caption, station, operation index, kind and volume text. The caption
  // decides between adding and changing: the later call with the change caption overwrites
  // operation 1 of the same station.
  EXPECT_EQ(JS1Ok({kJS1Add, 2, 1, 0, "35.2"}), DlgEnd::Done);
  ASSERT_EQ(count(2), 1);
  EXPECT_EQ(op(2, 1), (ActRec{-1, ActNetFill, 0, 0, 35.2, "0"}));
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_EQ(calls, (QStringList{"Naiyo_Hyoji 2", "Set_ZanFusRui", "ss_KeyUp 13 0"}));
  // Changing it into waste.
  EXPECT_EQ(JS1Ok({kJS1Chg, 2, 1, 1, "7"}), DlgEnd::Done);
  EXPECT_EQ(op(2, 1), (ActRec{-1, ActWaste, 0, 0, 7, "0"}));
}

TEST_F(IdoDialogs, AZeroVolumeClosesOrStaysByTheTableOfItsKind) {
  const RosData before = Ros();
  // With no entry in the table a zero net fill just closes. Its station is still redrawn, but
  // nothing is stored.
  EXPECT_EQ(JS1Ok({kJS1Add, 2, 1, 0, "0"}), DlgEnd::Closed);
  EXPECT_EQ(calls, (QStringList{"Naiyo_Hyoji 2"}));
  // KIRIKJCNT matters to net fill only: kind 0 now stays open, while waste, kind 1, still closes.
  // Both "abc" and an empty text count as zero.
  Ros().KIRIKJCNT = 1;
  EXPECT_EQ(JS1Ok({kJS1Add, 2, 1, 0, "abc"}), DlgEnd::StayOpen);
  EXPECT_EQ(JS1Ok({kJS1Add, 2, 1, 1, ""}), DlgEnd::Closed);
  // Put back so that the comparison with the snapshot shows the dialog's changes alone.
  Ros().KIRIKJCNT = 0;
  EXPECT_EQ(Ros(), before);
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(IdoDialogs, AutomaticRecalculationAfterAnAddKeepsTheOption) {
  AutoRecalc() = -1;
  EXPECT_EQ(JS1Ok({kJS1Add, 2, 1, 0, "5"}), DlgEnd::Done);
  EXPECT_EQ(AutoRecalc(), -1);
  EXPECT_EQ(Ros().IdoDataFlag, -1);
  // Net fill is not a haul, so any haul found here comes from the automatic recalculation.
  EXPECT_FALSE(Hauls(Ros()).empty());
}

TEST_F(IdoDialogs, BoundariesAreListedKeptAndReplaced) {
  Ros().SokData[3].IDOFUNO = -1;
  Ros().SokData[7].IDOFUNO = -1;
  // Station 2 is where the dialog is opened and becomes the preselected entry, position 1 counted
  // from zero. The rows come from the stations already flagged.
  HunoForm f = HunoLoad(Ros(), Ido(), 2);
  ASSERT_EQ(f.rows.size(), 2u);
  EXPECT_EQ(f.rows[0].text, "[3] NO.3");
  EXPECT_EQ(f.rows[1].id, 7);
  EXPECT_EQ(f.sel, 1);
  EXPECT_EQ(f.entries.size(), 8);
  HunoOk(f);
  // The OK writes the flags of all stations from the rows, so an untouched dialog must give back
  // the same two boundaries.
  for (Long i = 1; i <= 8; ++i) EXPECT_EQ(Ros().SokData[size_t(i)].IDOFUNO, i == 3 || i == 7 ? -1 : 0) << i;
  // The old lines are cleared before the new ones are drawn; the other way round would wipe them.
  EXPECT_EQ(calls.mid(0, 3), (QStringList{"KeisenClear", "IdoKeisen 3", "IdoKeisen 7"}));
  EXPECT_EQ(Prog().RosChanged, -1);

  // The same station twice gives one boundary; deleting asks with Cancel as the default.
  f.sel = 4;
  ASSERT_TRUE(HunoAdd(f));
  ASSERT_TRUE(HunoAdd(f));
  EXPECT_EQ(f.rows.size(), 4u);
  // The active row counts from one, so this is station 3, as the question text confirms.
  f.active = 1;
  dialogs.answers = {MsgAnswer::Cancel, MsgAnswer::Ok};
  EXPECT_FALSE(HunoDelete(f));
  EXPECT_EQ(f.rows.size(), 4u);
  f.active = 1;
  EXPECT_TRUE(HunoDelete(f));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0], (MsgRequest{"移動不能境界", "移動不能境界 「[3] NO.3」を削除します",
                                             MsgIcon::Exclamation, MsgButtons::OkCancel, 2}));
  HunoOk(f);
  for (Long i = 1; i <= 8; ++i) EXPECT_EQ(Ros().SokData[size_t(i)].IDOFUNO, i == 5 || i == 7 ? -1 : 0) << i;
}

TEST_F(IdoDialogs, BoundariesOfUsableStationsAreStoredAtTheirIndex) {
  MoveRoute r = CutFillRoute();
  r.station("+", "5", "10", {"0", "0"});
  for (int n = 5; n <= 8; ++n) r.no(n, "20", {"0", "0"});
  enter(r);
  HunoForm f = HunoLoad(Ros(), Ido(), 6); // NO.5 is the fifth usable station, index 6
  EXPECT_EQ(f.sel, 4);
  ASSERT_TRUE(HunoAdd(f));
  // A row's id is the place in the usable list counted from one, not the station index. The fifth
  // usable station is index 6, because the plus station sits at 5, and the OK has to translate it
  // back.
  EXPECT_EQ(f.rows.back().id, 5);
  HunoOk(f);
  EXPECT_EQ(Ros().SokData[6].IDOFUNO, -1);
  EXPECT_EQ(Ros().SokData[5].IDOFUNO, 0);
}

TEST_F(IdoDialogs, AddingABoundaryWithoutAStationIsRefused) {
  MoveRoute r = CutFillRoute();
  r.station("+", "5", "10", {"0", "0"});
  r.no(5, "20", {"0", "0"});
  enter(r);
  HunoForm f = HunoLoad(Ros(), Ido(), 5); // the plus station is not usable
  // A station missing from the usable list leaves no selection, and adding must then ask for one
  // instead of storing a row.
  EXPECT_EQ(f.sel, -1);
  EXPECT_FALSE(HunoAdd(f));
  EXPECT_TRUE(f.rows.empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "移動不能境界の前点を指示して下さい");
}

TEST_F(IdoDialogs, ClearingInVolumeModeTouchesNoWindow) {
  Ros().SokData[3].IDOFUNO = -1;
  // Outside movement mode the flags are still cleared, but no line or refresh may be requested.
  Prog().ModeCode = "DOR";
  Ido_IdofunoReset();
  EXPECT_EQ(Ros().SokData[3].IDOFUNO, 0);
  EXPECT_TRUE(calls.isEmpty());
}
