/*
 * Adds, changes, fixes and deletes station operations and checks that the two members of a haul
 * stay in step. A haul is stored twice, as a send at one station and a receipt at the other, with
 * no link between them: the mirror is found by comparing contents. Net fill and waste have a
 * single member. The tests therefore look at both stations after an edit, including cases where
 * several operations look alike or the mirror does not match.
 */
#include "movement/IdoSagyo.h"

#include "MoveRoute.h"

#include <gtest/gtest.h>

namespace {

struct Operations : ::testing::Test, MoveRoute {
  void SetUp() override {
    for (int i = 1; i <= 4; ++i) no(i);
  }
  // The pair invariant: every send has its receipt at the partner, and the other way round.
  void expectPairsComplete() {
    // Partners must lie inside the route here, since they are used as an index. The distance text
    // is not compared, because a change can leave it different in the two members.
    for (Long i = 1; i <= ros.SOKCNT; ++i)
      for (Long j = 1; j <= count(i); ++j) {
        const ActRec& a = op(i, j);
        if (a.ACT != ActSend && a.ACT != ActReceive) continue;
        const Integer want = a.ACT == ActSend ? ActReceive : ActSend;
        bool found = false;
        for (Long m = 1; m <= count(a.SOK); ++m) {
          const ActRec& b = op(a.SOK, m);
          found = found || (b.ACT == want && b.SOK == i && b.RYO == a.RYO && b.MAN == a.MAN);
        }
        EXPECT_TRUE(found) << "station " << i << " kind " << a.ACT << " volume " << a.RYO;
      }
  }
};

} // namespace

TEST_F(Operations, AddMoveAppendsBothMembersWithTheDistanceAsText) {
  Ido_AddMove(ros, 1, 3, 12.5, 40.25);
  // The last argument makes the pair fixed, MAN -1 in both members, and a distance of 0 is stored
  // as "0", not as an empty text.
  Ido_AddMove(ros, 1, 2, 7, 0, true);
  ASSERT_EQ(count(1), 2);
  EXPECT_EQ(op(1, 1), (ActRec{0, ActSend, 3, 0, 12.5, "40.25"}));
  EXPECT_EQ(op(3, 1), (ActRec{0, ActReceive, 1, 0, 12.5, "40.25"}));
  EXPECT_EQ(op(1, 2), (ActRec{-1, ActSend, 2, 0, 7, "0"}));
  EXPECT_EQ(op(2, 1), (ActRec{-1, ActReceive, 1, 0, 7, "0"}));
}

TEST_F(Operations, SagyoAddAppendsAFixedOperationAndForAHaulItsMirror) {
  Ido_SagyoAdd(ros, 2, ActReceive, 4, 0, 30);
  Ido_SagyoAdd(ros, 2, ActNetFill, 0, 0, 5, "x");
  // Stations 0 and 5 lie outside the four of the route, so both calls must store nothing.
  Ido_SagyoAdd(ros, 0, ActWaste, 0, 0, 5);
  Ido_SagyoAdd(ros, 5, ActWaste, 0, 0, 5);
  Ido_SagyoAdd(ros, 3, ActSend, 9, 0, 5); // a partner outside the route gets no mirror
  // Removes the send without a mirror again; the deletion has to cope with a partner that does not
  // exist.
  Ido_SagyoDel(ros, 3, 1);
  ASSERT_EQ(count(2), 2);
  EXPECT_EQ(op(2, 1), (ActRec{-1, ActReceive, 4, 0, 30, ""}));
  EXPECT_EQ(op(2, 2), (ActRec{-1, ActNetFill, 0, 0, 5, "x"}));
  ASSERT_EQ(count(4), 1);
  EXPECT_EQ(op(4, 1), (ActRec{-1, ActSend, 2, 0, 30, ""}));
  EXPECT_EQ(count(1) + count(3), 0);
}

TEST_F(Operations, ChangingTheVolumeKeepsTheMirrorInPlace) {
  // The receipt ends up between two other operations at station 4, at index 2. Deleting and
  // appending it anew would move it to 3 and reorder the user's list.
  Ido_SagyoAdd(ros, 4, ActWaste, 0, 0, 1);
  Ido_AddMove(ros, 1, 4, 10, 60);
  Ido_SagyoAdd(ros, 4, ActNetFill, 0, 0, 2);
  Ido_SagyoChg(ros, 1, 1, 0, 4, 0, 15);
  EXPECT_EQ(op(1, 1).RYO, 15);
  EXPECT_EQ(op(1, 1).MAN, -1);
  ASSERT_EQ(count(4), 3);
  EXPECT_EQ(op(4, 2).ACT, ActReceive);
  EXPECT_EQ(op(4, 2).RYO, 15);
  EXPECT_EQ(op(4, 2).MAN, 0); // fixed by the call that follows every change
  Ido_SagyoKotei(ros, 1, 1, -1);
  expectPairsComplete();
}

TEST_F(Operations, ChangingThePartnerMovesTheMirrorToTheEndOfTheNewPartner) {
  Ido_AddMove(ros, 1, 2, 10, 20);
  Ido_SagyoAdd(ros, 3, ActWaste, 0, 0, 1);
  Ido_SagyoAdd(ros, 2, ActNetFill, 0, 0, 1);
  // The edit is made from the receiving side. Station 2 stays the receiver although ActSend is
  // passed, the send at station 1 disappears, and station 3 gets it after its waste. The edited
  // member keeps its distance text "20"; the new mirror starts with an empty one.
  Ido_SagyoChg(ros, 2, 1, ActSend, 3, 0, 8); // the kind of a haul is ignored
  EXPECT_EQ(op(2, 1), (ActRec{-1, ActReceive, 3, 0, 8, "20"}));
  ASSERT_EQ(count(1), 0);
  ASSERT_EQ(count(3), 2);
  EXPECT_EQ(op(3, 2), (ActRec{-1, ActSend, 2, 0, 8, ""}));
  expectPairsComplete();
}

TEST_F(Operations, ChangingToTheSamePartnerAndVolumeOnlyFixesTheEditedMember) {
  Ido_AddMove(ros, 1, 2, 10, 20);
  Ido_SagyoChg(ros, 1, 1, 0, 2, 0, 10);
  EXPECT_EQ(op(1, 1).MAN, -1);
  // Between the change and the fixing call the two members disagree, so a caller must not stop
  // after the change.
  EXPECT_EQ(op(2, 1).MAN, 0);
  Ido_SagyoKotei(ros, 1, 1, -1);
  EXPECT_EQ(op(2, 1).MAN, -1);
}

TEST_F(Operations, NetFillAndWasteTakeAKindAboveZero) {
  Ido_AddMove(ros, 1, 2, 10, 20); // automatic, so the change's flag is visible
  Ido_SagyoAdd(ros, 3, ActNetFill, 0, 0, 5);
  // Set back to 0 to show that changing a net fill or waste leaves the flag alone, whereas
  // changing a haul sets it to -1.
  Ido_SagyoKotei(ros, 3, 1, 0);
  Ido_SagyoChg(ros, 3, 1, ActWaste, 0, 0, 6, "a");
  EXPECT_EQ(op(3, 1), (ActRec{0, ActWaste, 0, 0, 6, "a"}));
  // Kind 0 keeps the present kind, and leaving out the distance text clears the old "a".
  Ido_SagyoChg(ros, 3, 1, 0, 0, 0, 7);
  EXPECT_EQ(op(3, 1), (ActRec{0, ActWaste, 0, 0, 7, ""}));
  Ido_SagyoChg(ros, 4, 1, ActWaste, 0, 0, 7); // no operations: nothing
  EXPECT_EQ(count(4), 0);
}

TEST_F(Operations, OppositeHaulsOfEqualVolumeEachFindTheirOwnMirror) {
  Ido_AddMove(ros, 1, 2, 10, 20); // 1 -> 2
  Ido_AddMove(ros, 2, 1, 10, 20); // 2 -> 1
  // Station 2 holds a receipt and a send, both with partner 1 and volume 10. Partner and volume
  // alone would pick the receipt at index 1; the kind must be compared as well to remove the send
  // at index 2.
  Ido_SagyoDel(ros, 1, 2);        // station 1's receipt of 2 -> 1
  ASSERT_EQ(count(1), 1);
  ASSERT_EQ(count(2), 1);
  EXPECT_EQ(op(1, 1).ACT, ActSend);
  EXPECT_EQ(op(2, 1).ACT, ActReceive);
  expectPairsComplete();
}

TEST_F(Operations, EqualHaulsInOneDirectionAreInterchangeable) {
  Ido_AddMove(ros, 1, 2, 10, 20);
  Ido_AddMove(ros, 1, 2, 10, 20);
  // Operation 2 at station 1 is fixed, but the search stops at receipt 1 of station 2. With
  // identical hauls this makes no difference to the volumes moved.
  Ido_SagyoKotei(ros, 1, 2, -1); // fixes the first matching receipt
  EXPECT_EQ(op(2, 1).MAN, -1);
  EXPECT_EQ(op(2, 2).MAN, 0);
  Ido_SagyoDel(ros, 1, 1);
  EXPECT_EQ(count(1), 1);
  EXPECT_EQ(count(2), 1);
}

TEST_F(Operations, DeletingWithoutAMirrorRemovesOnlyTheOwnMember) {
  Ido_AddMove(ros, 1, 2, 10, 20);
  // The receipt now says 9 against the send's 10, so no mirror matches and station 2 must be left
  // untouched.
  ros.SokData[2].ACTION[1].RYO = 9; // a damaged file
  Ido_SagyoDel(ros, 1, 1);
  EXPECT_EQ(count(1), 0);
  // The array shrinks along with the count; the entry that remains is the unused one at index 0.
  EXPECT_EQ(ops(1).size(), 1u);
  EXPECT_EQ(count(2), 1);
  Ido_SagyoDel(ros, 1, 1); // a station without operations: nothing
  Ido_SagyoDel(ros, 2, 2); // an index above the count: nothing
  EXPECT_EQ(count(2), 1);
}

TEST_F(Operations, ToggleAsksAndFlipsBothMembersOnOk) {
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  ProgState prog;
  Ido_AddMove(ros, 1, 2, 10, 20);
  int positioned = 0;
  dialogs.answers = {MsgAnswer::Cancel, MsgAnswer::Ok, MsgAnswer::Ok};
  // Cancel returns no value, which differs from the Integer(0) returned later for a haul that was
  // released.
  EXPECT_FALSE(Ido_KoteiToggle(ros, prog, 1, 1, [&] { ++positioned; }));
  EXPECT_EQ(prog.RosChanged, 0);
  EXPECT_EQ(Ido_KoteiToggle(ros, prog, 1, 1, [&] { ++positioned; }), Integer(-1));
  EXPECT_EQ(op(2, 1).MAN, -1);
  EXPECT_EQ(prog.RosChanged, -1);
  // Toggled from the receiving side this time, and the send at station 1 must follow.
  EXPECT_EQ(Ido_KoteiToggle(ros, prog, 2, 1), Integer(0));
  EXPECT_EQ(op(1, 1).MAN, 0);
  // The callback was passed to the cancelled call and to the first confirmed one, so it runs
  // whatever the answer is.
  EXPECT_EQ(positioned, 2);
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[0], (MsgRequest{QStringLiteral("固定の設定"), QStringLiteral("この作業を固定にします"),
                                             MsgIcon::Information, MsgButtons::OkCancel, 2}));
  EXPECT_EQ(dialogs.messages[2].caption, QStringLiteral("非固定の設定"));
  EXPECT_EQ(dialogs.messages[2].text, QStringLiteral("この作業を非固定にします"));

  ros.SokData[1].ACTION[1].MAN = 1; // only a foreign file holds another value
  // A flag that is neither 0 nor -1 is not toggled: no value comes back and no question is asked.
  EXPECT_FALSE(Ido_KoteiToggle(ros, prog, 1, 1));
  EXPECT_EQ(dialogs.messages.size(), 3u);
}
