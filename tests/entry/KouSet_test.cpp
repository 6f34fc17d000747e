/*
 * Covers the item settings, from grid rows to the finished route. KouRows turns the stored items
 * into rows, KouFromRow turns a row back into a record, and KouSetApply replaces the items and
 * moves each station's cells along with them. KouSetOk wraps this with the warning, the saving of
 * pending input and the refresh of the windows, which differ between volume and movement mode.
 * Each row carries its former item number in Old, and that link decides where cells go.
 */
#include "entry/KouSet.h"

#include "CondFixture.h"

namespace {

// Plays the user's edit of the grid: one item is deleted by its stored number, where 0 deletes
// none, and blank rows are added at the end.
std::vector<KouRow> rowsWithout(const RosData& ros, Long deleted, int added) {
  std::vector<KouRow> rows;
  for (const KouRow& r : KouRows(ros))
    if (r.Old != deleted) rows.push_back(r);
  for (int i = 0; i < added; ++i) rows.push_back(KouRow{});
  return rows;
}

class KouSetOkTest : public CondFixture {};

} // namespace

TEST(KouSet, RowsShowTheItemsAsTheGridLists) {
  RosData ros;
  CondRoute(ros, 2, 2, 1);
  ros.KouData[1].PJUN[3] = 4;
  ros.KouData[1].IDOPJUN = 2;
  ros.KouData[2].SHU = ShuBase;
  ros.KouData[2].KUBUN = -1;
  ros.KouData[2].KETA = 3;
  const std::vector<KouRow> rows = KouRows(ros);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Old, 1);
  EXPECT_EQ(rows[0].ShuSel, 0);
  // Selections are list indexes: the cut type is entry 0, and a class of -1 stays -1, nothing
  // chosen.
  EXPECT_EQ(rows[0].KubSel, 0);
  EXPECT_EQ(rows[0].Orders[0], "1");
  EXPECT_EQ(rows[0].Orders[3], "4");
  EXPECT_EQ(rows[0].Orders[1], "");
  // Order 9 comes from IDOPJUN and order 0 from YJUN. The orders between are shown from PJUN,
  // where 0 appears as an empty text.
  EXPECT_EQ(rows[0].Orders[9], "2");
  EXPECT_EQ(KouShuNames()[rows[1].ShuSel], "敷幅");
  EXPECT_EQ(rows[1].KubSel, -1);
  EXPECT_EQ(rows[1].Keta, "3");
}

TEST(KouSet, RecordFromARow) {
  KouRow row;
  row.KNAME = "盛土";
  row.ShuSel = 1;
  row.KubSel = 2;
  row.Orders = {"2", "", "1", "", "", "", "", "", "3", "7"};
  struct Case { const char* keta; Byte want; };
  // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values are held within 0 to
  // 255, and text that is no number gives 0.
  for (const Case c : {Case{"2", 2}, {"2.5", 2}, {"3.5", 4}, {"300", 255}, {"-4", 0}, {"x", 0}, {"", 0}}) {
    row.Keta = QString::fromLatin1(c.keta);
    EXPECT_EQ(KouFromRow(row, false).KETA, c.want) << c.keta;
  }
  const KouRec k = KouFromRow(row, false);
  EXPECT_EQ(k.SHU, ShuFill);
  EXPECT_EQ(k.KUBUN, 2);
  EXPECT_EQ(k.YJUN, 2);
  EXPECT_EQ(k.PJUN[2], 1);
  EXPECT_EQ(k.PJUN[8], 3);
  // The "7" in the last order belongs to IDOPJUN, so PJUN[9] must stay 0.
  EXPECT_EQ(k.PJUN[9], 0);
  EXPECT_EQ(k.IDOPJUN, 7);
  EXPECT_EQ(KouFromRow(row, true).KUBUN, 0); // the route has no class
  const KouRec added = KouFromRow(KouRow{}, false);
  EXPECT_EQ(added.SHU, 0);
  EXPECT_EQ(added.KUBUN, -1);
}

TEST(KouSet, DeleteQuestionNamesTheRow) {
  EXPECT_EQ(KouDelMsg(2, "盛土"), "項目 「盛土」を削除します\n\nこの項目に対し入力されていた面積・長さは\n全測点分消去されます");
  // A name of blanks only counts as no name, and the row number takes its place in the question.
  EXPECT_EQ(KouDelMsg(3, "  "), "項目No.3を削除します\n\nこの項目に対し入力されていた面積・長さは\n全測点分消去されます");
}

TEST(KouSet, CellsFollowTheirItems) {
  RosData ros;
  CondRoute(ros, 3, 0, 3);
  // Element 0 belongs to no item, and this mark shows that it survives the move.
  ros.SokData[1].MENCHO[0].SIDE[1].VALUE = "zero";
  // Holds element 0 and item 1 only. The cell of item 3 does not exist here, so its new place must
  // become a blank cell, not a read past the end.
  ros.SokData[3].MENCHO.resize(2); // a station holding fewer cells than the items
  // This row is not counted in SOKCNT, but its cells have to move too. As a copy of station 2 it
  // must end with item 3's cell at index 2.
  ros.SokData.push_back(ros.SokData[2]); // the entry row past the last station
  KouSetApply(ros, rowsWithout(ros, 2, 1), 1);
  EXPECT_EQ(ros.KOUCNT, 3);
  // The last argument of KouSetApply is stored here.
  EXPECT_EQ(ros.DANKKOU, 1);
  ASSERT_EQ(ros.KouData.size(), 4u);
  EXPECT_EQ(ros.KouData[1].KNAME, "A");
  EXPECT_EQ(ros.KouData[2].KNAME, "C");
  EXPECT_EQ(ros.KouData[3].KNAME, "");
  for (int k = 1; k <= 2; ++k) {
    const CellList& m = ros.SokData[std::size_t(k)].MENCHO;
    ASSERT_EQ(m.size(), 4u) << k;
    EXPECT_EQ(m[1], CondCell(k, 1)) << k;
    EXPECT_EQ(m[2], CondCell(k, 3)) << k;
    EXPECT_EQ(m[3], MenchoRec{}) << k;
  }
  EXPECT_EQ(ros.SokData[1].MENCHO[0].SIDE[1].VALUE, "zero");
  const CellList& shortCells = ros.SokData[3].MENCHO;
  ASSERT_EQ(shortCells.size(), 4u);
  EXPECT_EQ(shortCells[1], CondCell(3, 1));
  EXPECT_EQ(shortCells[2], MenchoRec{});
  EXPECT_EQ(ros.SokData[4].MENCHO[2], CondCell(2, 3));
}

TEST(KouSet, DeletingEveryItemLeavesElementZero) {
  RosData ros;
  CondRoute(ros, 2, 1, 2);
  KouSetApply(ros, {}, 0);
  EXPECT_EQ(ros.KOUCNT, 0);
  // Element 0 stays both in the item list and in the cells of each station, so counting from 1
  // still works on an empty route.
  EXPECT_EQ(ros.KouData.size(), 1u);
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(ros.SokData[std::size_t(k)].MENCHO.size(), 1u);
}

TEST_F(KouSetOkTest, VolumeModeWarnsCommitsTheAreaWindowThenMovesItsValues) {
  CondRoute(Ros(), 3, 1, 2);
  CondMovementData(Ros());
  // The area window, hidden, holds station 2 while the station grid's cursor is on 1: it is
  // committed into station 2 and reloaded from it.
  Prog().EditSokNo = 2;
  MenuHook().SokActiveRow = [] { return Long(1); };
  // The area window's pending value of item B at the current station.
  Shell().MenChoSv = [this](Long k) {
    calls << QStringLiteral("MenChoSv %1").arg(k);
    // Written under B's old number 2. Since A is deleted, the text must turn up at index 1
    // afterwards. If the window were saved after the move, it would land in the cell of C instead.
    Ros().SokData[std::size_t(k)].MENCHO[2].SIDE[1].VALUE = "typed";
  };
  const std::vector<KouRow> rows = rowsWithout(Ros(), 1, 0);

  dialogs.answers = {MsgAnswer::No};
  // No must leave everything as it was: the question comes before the window is saved and before
  // any hook runs.
  const RosData before = Ros();
  EXPECT_EQ(KouSetOk(rows, 0), KouOk::Refused);
  EXPECT_EQ(Ros(), before);
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_TRUE(calls.isEmpty());

  dialogs.answers = {MsgAnswer::Yes};
  EXPECT_EQ(KouSetOk(rows, 0), KouOk::Done);
  EXPECT_EQ(Ros().SokData[2].MENCHO[1].SIDE[1].VALUE, "typed");
  EXPECT_EQ(Ros().SokData[1].MENCHO[1], CondCell(1, 2));
  EXPECT_EQ(Ros().IdoDataBroken, -1);
  EXPECT_EQ(Prog().RosChanged, -1);
  // The save stands before SetKoumei and the reload after it, both for station 2, the one held by
  // the window and not the one under the grid's cursor.
  EXPECT_EQ(calls, QStringList({"Ido_SagyoClearAll", "Idofuno_Reset", "MenChoSv 2", "SetKoumei", "MenChoEd 2"}))
      << str(calls);
}

TEST_F(KouSetOkTest, VolumeModeWithoutMovementDataStillMarksItBroken) {
  CondRoute(Ros(), 1, 0, 1);
  EXPECT_EQ(KouSetOk(KouRows(Ros()), 0), KouOk::Done);
  EXPECT_TRUE(dialogs.messages.empty());
  // Without movement data there is no question, yet the mark is set all the same.
  EXPECT_EQ(Ros().IdoDataBroken, -1);
  EXPECT_EQ(Ros().KouData[1].KUBUN, 0); // no class: class 0
}

TEST_F(KouSetOkTest, MovementModeRebuildsAndDiscardsEveryOperation) {
  CondRoute(Ros(), 2, 1, 2);
  CondMovementData(Ros());
  Prog().ModeCode = "IDO";
  EXPECT_EQ(KouSetOk(KouRows(Ros()), 0), KouOk::Done);
  // Movement mode only informs; there is no answer that could stop it.
  EXPECT_EQ(messages(), QStringList{"作業内容を手動（固定）で設定された物を含め初期化します。"});
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
  EXPECT_EQ(calls, QStringList({"Kub_ListSet", "Ido_KouDoryo", "Kub_DoryoCalc", "Ido_ZanFusCalc",
                                "Ido_SagyoClearAll", "Kou_Window_Set", "Sok_Window_Set", "Kou_Data_set",
                                "Keisen_Set", "Kub_Data_set", "Set_ZanFusRui", "ss_KeyUp 13 0"}))
      << str(calls);
  // The movement work has been rebuilt by the hooks above, so it is not marked broken as in volume
  // mode.
  EXPECT_EQ(Ros().IdoDataBroken, 0);
  EXPECT_EQ(Prog().RosChanged, -1);
}

// The class lists are checked after the new items are in the route. A refusal therefore ends the
// refresh at its first hook but takes nothing back: two items remain, C's cell has moved to index
// 2, and the route counts as changed.
TEST_F(KouSetOkTest, MovementModeRefusedByTheClassListsKeepsTheNewItems) {
  CondRoute(Ros(), 3, 1, 1);
  Prog().ModeCode = "IDO";
  kubListSet = false;
  EXPECT_EQ(KouSetOk(rowsWithout(Ros(), 2, 0), 0), KouOk::Stopped);
  EXPECT_EQ(calls, QStringList{"Kub_ListSet"});
  EXPECT_EQ(Ros().KOUCNT, 2);
  EXPECT_EQ(Ros().SokData[1].MENCHO[2], CondCell(1, 3));
  EXPECT_EQ(Prog().RosChanged, -1);
}
