// One point back: inside a stroke, over a whole item side, and one row or station back.
#include "ReadingFixture.h"

namespace {

using Back = ReadingTest;

// Checks how far the B command steps back: one point inside a stroke, the whole item side once
// strokes are finished, or the row or station before when the item has no more than a first point.
// The tests feed points and commands, then compare the route's strokes, the grid cells and the
// position in Digi().
TEST_F(Back, InsideAStrokeTheLastSegmentIsPaintedOver) {
  start(1, {ShuCut});
  pt(0, 0);
  pt(0, 4);
  pt(3, 4);
  const auto cells = grid->cells;
  pic.ops.clear();
  cmd("B");
  EXPECT_EQ(Digi().DigiPtNo, 2);
  EXPECT_EQ(side(Ros(), 1, 1, 1).STROKE[1].PNTCNT, 2);
  // The picture takes Y before X, so the segment from (3, 4) back to (0, 4) is drawn as 4 3 to 4
  // 0, in the black of the background.
  EXPECT_EQ(pic.ops, QStringList({"color 000000", "line 4 3 4 0"}));
  cmd("B");
  EXPECT_EQ(strokesOf(Ros(), 1, 1, 1), (std::vector<Stroke>{{{"0", "0"}}}));
  EXPECT_FALSE(pic.ops.contains("cls"));
  EXPECT_EQ(grid->cells, cells);
}

TEST_F(Back, AfterFinishedStrokesTheSideAndItsCellsAreEmptied) {
  start(1, {ShuCut});
  rect(1, 5);
  cmd("D");
  rect(1, 2);
  cmd("D");
  // A third stroke is begun on top of two finished ones worth 5 + 2 = 7. B still empties the whole
  // side, not just this point.
  pt(9, 9);
  ASSERT_EQ(raw(1), "7");
  cmd("B");
  EXPECT_EQ(side(Ros(), 1, 1, 1).STROKECNT, 0);
  EXPECT_EQ(raw(1), "");
  EXPECT_EQ(shown(1), "");
  EXPECT_EQ(Digi().DigiKouRow, 1);
  EXPECT_EQ(Digi().DigiStrokeNo, 0);
  // The next stroke writes its own value alone.
  rect(1, 3);
  cmd("D");
  EXPECT_EQ(raw(1), "3");
}

TEST_F(Back, FromAnItemsFirstStrokeOneRowUpWhoseNextStrokeReplacesItsValue) {
  start(1, {ShuCut, ShuCut, ShuCut});
  rect(1, 5);
  cmd("K");
  rect(1, 3);
  cmd("K");
  pt(0, 0);
  grid->log.clear();
  cmd("B");
  EXPECT_EQ(Digi().DigiKouRow, 2);
  // SET makes the next finished stroke replace the cell, so the 3 becomes 2 below and not 5.
  EXPECT_EQ(Digi().DigiSetMode, "SET");
  // The row left keeps its one point; the row reached loses its strokes, not yet its value.
  EXPECT_EQ(strokesOf(Ros(), 1, 3, 1), (std::vector<Stroke>{{{"0", "0"}}}));
  EXPECT_TRUE(strokesOf(Ros(), 1, 2, 1).empty());
  EXPECT_EQ(raw(2), "3");
  EXPECT_TRUE(grid->log.isEmpty());
  rect(1, 2);
  cmd("D");
  EXPECT_EQ(raw(2), "2");
}

TEST_F(Back, EndOfStrokeThenBackTwiceLeavesTheRowAboveToBeReplaced) {
  start(1, {ShuCut, ShuCut});
  rect(1, 5);
  cmd("K");
  rect(1, 3);
  cmd("D");
  // D has finished the stroke, so this first B only empties row 2; the second finds nothing there
  // and goes up.
  cmd("B");
  EXPECT_EQ(raw(2), "");
  EXPECT_EQ(Digi().DigiKouRow, 2);
  cmd("B");
  EXPECT_EQ(Digi().DigiKouRow, 1);
  EXPECT_EQ(Digi().DigiSetMode, "SET");
  rect(1, 2);
  cmd("D");
  EXPECT_EQ(raw(1), "2");
}

TEST_F(Back, FromRowOneToRowOneOfTheStationBefore) {
  start(2, {ShuCut, ShuCut});
  cmd("K");
  cmd("K");
  ASSERT_EQ(Digi().DigiSokNo, 2);
  setStrokes(Ros(), 1, 1, 1, {{{"1", "1"}, {"2", "2"}}});
  cmd("B");
  EXPECT_EQ(Digi().DigiSokNo, 1);
  EXPECT_EQ(Digi().DigiKouRow, 1);
  EXPECT_EQ(grid->shown, 1);
  // The active cell moves to station 1, row 1 before the grid commits and shows that station.
  EXPECT_EQ(grid->log.mid(grid->log.size() - 2), QStringList({"act 1 1", "commit, show 1"}));
  EXPECT_TRUE(strokesOf(Ros(), 1, 1, 1).empty());
}

TEST_F(Back, NothingStartedAtTheFirstRowOfTheFirstStationChangesNothing) {
  start(2, {ShuCut});
  setStrokes(Ros(), 1, 1, 1, {{{"1", "1"}, {"2", "2"}}});
  const auto strokes = strokesOf(Ros(), 1, 1, 1);
  // These strokes were not read in this session, and there is no earlier row to go to, so B must
  // not empty them.
  cmd("B");
  EXPECT_EQ(strokesOf(Ros(), 1, 1, 1), strokes);
  EXPECT_EQ(Digi().DigiSokNo, 1);
  EXPECT_EQ(Digi().DigiKouRow, 1);
  EXPECT_TRUE(pic.ops.isEmpty());
  EXPECT_TRUE(grid->log.isEmpty());
}

TEST_F(Back, NoStrokeWithoutPointsIsEverKept) {
  start(2, {ShuCut, ShuSlope});
  const QStringList script = {"Z", "B", "Z", "Z", "D", "Z", "B", "B", "Z", "Z", "K", "Z", "B", "B",
                              "B", "Z", "D", "D", "B", "K", "K", "Z", "B", "B", "B", "B"};
  double v = 0;
  for (const QString& c : script) {
    if (c == "Z")
      pt(v, 2 * v), v += 1;
    else
      cmd(c);
    SCOPED_TRACE(c.toStdString());
    // Tested after each command, because a later B could remove an empty stroke before the script
    // ends.
    ASSERT_TRUE(noEmptyStroke());
  }
}

} // namespace
