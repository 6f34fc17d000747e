// The reading's commands driven by scripted sequences over a small route and area grid.
#include "ReadingFixture.h"

#include "digitizer/monitor/StrokeFile.h"
#include "route/common/Format.h"
#include "support/TestEnv.h"

#include <QFile>

namespace {

using Cmd = ReadingTest;

// Drives the reading with points and text commands and compares the strokes in the route, the
// cells of the grid and the position in Digi(). D ends a stroke, K ends the item and moves on, S
// goes to the next station and B steps back. In SET mode a finished stroke replaces the cell, in
// ADD mode it adds to it. Cell values reach the route's VALUE fields when the reading moves to
// another station, so tests look at the grid before that move and at the route after it.
TEST_F(Cmd, AStationOfTwoItemsIsReadIntoTheGridAndCommittedOnTheMoveToTheNext) {
  start(2, {ShuCut, ShuSlope});
  rect(3, 4);
  cmd("D");
  EXPECT_EQ(raw(1), "12");
  EXPECT_EQ(shown(1), "    12.00");
  EXPECT_EQ(Digi().DigiSetMode, "ADD");
  // The number already points at the stroke to come, which has no points yet.
  EXPECT_EQ(Digi().DigiStrokeNo, 2);
  EXPECT_EQ(Digi().DigiPtNo, 0);
  // The closing segment of an area stroke, in light grey, back to the first point.
  ASSERT_GE(pic.ops.size(), 2);
  EXPECT_EQ(pic.ops.mid(pic.ops.size() - 2), QStringList({"color c0c0c0", "lineto 0 0"}));

  // This triangle measures 2 x 1 / 2 = 1, so the cell goes from 12 to 13. K ends the stroke and
  // the item together, without a D before it.
  pt(0, 0);
  pt(0, 2);
  pt(1, 0);
  cmd("K");
  EXPECT_EQ(raw(1), "13");
  EXPECT_EQ(shown(1), "    13.00");
  EXPECT_EQ(Digi().DigiKouRow, 2);
  EXPECT_EQ(Digi().DigiSetMode, "SET");

  // The second item is measured as a length: the points (0, 0) and (3, 4) give 5.
  pt(0, 0);
  pt(3, 4);
  cmd("K");
  // Past the last row: row 1 of station 2, and station 1's values are in the route.
  EXPECT_EQ(Digi().DigiSokNo, 2);
  EXPECT_EQ(Digi().DigiKouRow, 1);
  EXPECT_EQ(grid->shown, 2);
  EXPECT_EQ(Val(side(Ros(), 1, 1, 1).VALUE), 13);
  EXPECT_EQ(Val(side(Ros(), 1, 2, 1).VALUE), 5);
  EXPECT_EQ(strokesOf(Ros(), 1, 1, 1),
            (std::vector<Stroke>{{{"0", "0"}, {"0", "4"}, {"3", "4"}, {"3", "0"}}, {{"0", "0"}, {"0", "2"}, {"1", "0"}}}));
  EXPECT_EQ(strokesOf(Ros(), 1, 2, 1), (std::vector<Stroke>{{{"0", "0"}, {"3", "4"}}}));
  EXPECT_EQ(raw(1), "");
  // The fixture's name for station 2 is NO.1, so this text already belongs to the station just
  // reached.
  EXPECT_EQ(status.last(), "NO.1 / item1 / 断面: 0 / 座標: 0");
  EXPECT_EQ(Digi().DigiEdited, -1);
}

TEST_F(Cmd, ValuesAreRoundedAsTheItemsDecimalsAndAfterrudSay) {
  struct Case {
    const char* what;
    Integer afterrud, dankkou, keta;
    QStringList script; // "r<w>": a rectangle 1 high and w wide
    QString raw, shown;
  };
  // Without AFTERRUD, 12.3456 is stored as 12.35 and the total with 1.004 as 13.35. With it, the
  // raw cell keeps 12.3456 + 1.004 = 13.3496 until K rounds it, although the shown cell reads
  // 13.35 all along. In the last case DANKKOU makes the item's KETA of 3 count, hence 12.346.
  const std::vector<Case> cases = {
      {"a first stroke replaces, rounded by the measurement", 0, 0, 0, {"r12.3456", "D"}, "12.35", "    12.35"},
      {"a later stroke adds, the sum rounded", 0, 0, 0, {"r12.3456", "D", "r1.004", "K"}, "13.35", "    13.35"},
      {"AFTERRUD: strokes add unrounded", 1, 0, 0, {"r12.3456", "D", "r1.004", "D"}, "13.3496", "    13.35"},
      {"AFTERRUD: the end of the item rounds", 1, 0, 0, {"r12.3456", "D", "r1.004", "D", "K"}, "13.35", "    13.35"},
      {"AFTERRUD: a single stroke ended by the item", 1, 0, 0, {"r12.3456", "K"}, "12.35", "    12.35"},
      {"AFTERRUD: an item with nothing read stays empty", 1, 0, 0, {"K"}, "", ""},
      {"DANKKOU: the item's own decimals", 0, 1, 3, {"r12.3456", "K"}, "12.346", "    12.346"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Started anew for each case, so a value from the case before cannot turn up in the one that
    // expects an empty cell.
    start(1, {ShuCut, ShuCut});
    Ros().AFTERRUD = c.afterrud;
    Ros().DANKKOU = c.dankkou;
    Ros().KouData[1].KETA = Byte(c.keta);
    for (const QString& step : c.script) {
      if (step.startsWith('r'))
        rect(1, step.mid(1).toDouble());
      else
        cmd(step);
    }
    EXPECT_EQ(raw(1), c.raw);
    EXPECT_EQ(shown(1), c.shown);
  }
}

TEST_F(Cmd, TheEndOfAnItemStoresTheCentroidWhenTheRouteAsksForCentroids) {
  for (Integer jukei : {0, 1, 2}) {
    SCOPED_TRACE(jukei);
    start(1, {ShuCut, ShuCut});
    Ros().JUKEI = jukei;
    Digi().CenterH = 10;
    rect(2, 4);
    cmd("K");
    const JusinRec& g = side(Ros(), 1, 1, 1).STROKE[1].JUSIN;
    // The 2 x 4 rectangle has its centroid at X 1, Y 2. CenterH is added to X alone, which gives
    // 11 and leaves Y at 2.
    EXPECT_EQ(g.X, jukei == 0 ? "" : "11");
    EXPECT_EQ(g.Y, jukei == 0 ? "" : "2");
    // An end of item after an end of stroke computes nothing.
    rect(2, 4);
    cmd("D");
    cmd("K");
    EXPECT_EQ(side(Ros(), 1, 2, 1).STROKE[1].JUSIN.X, "");
  }
}

TEST_F(Cmd, AStrokeWhoseSumsOverflowLeavesBothCellsAsTheyWere) {
  // The coordinate itself fits in a double, but an area of 1e302 x 1e302 = 1e604 does not, so a
  // single stroke overflows.
  const double big = 1e302;              // a coordinate of 303 digits
  // Two such rectangles add up to 1.6e308, which a double still holds; the third would make
  // 2.4e308, past the limit of about 1.8e308.
  const double wide = 0.8e154;           // a rectangle of 1e154 by this measures 0.8e308
  struct Case {
    const char* what;
    QStringList before, overflowing;
  };
  // The length case begins with K to leave row 1 for row 2, whose item is the one measured as a
  // length.
  const std::vector<Case> cases = {
      {"an item's first stroke, ended by the item", {}, {"huge", "K"}},
      {"an item's first stroke, ended as a stroke", {}, {"huge", "D"}},
      {"a later stroke", {"r12", "D"}, {"huge", "D"}},
      {"a later stroke, ended by the item", {"r12", "D"}, {"huge", "K"}},
      {"a stroke that takes the sum past the range", {"wide", "D", "wide", "D"}, {"wide", "D"}},
      {"the same, ended by the item", {"wide", "D", "wide", "D"}, {"wide", "K"}},
      {"a length", {"K"}, {"line", "K"}},
  };
  for (const Case& c : cases)
    for (Integer afterrud : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.what << ", AFTERRUD " << afterrud);
      start(1, {ShuCut, ShuSlope});
      Ros().AFTERRUD = afterrud;
      // Both rows start with a value, so an overflow that blanks a cell is caught as well as one
      // that writes a wrong number.
      for (Long row : {1, 2}) {
        grid->cells[{row, 3}] = "7";
        grid->cells[{row, 1}] = "     7.00";
      }
      auto run = [&](const QStringList& steps) {
        for (const QString& step : steps) {
          if (step == u"huge")
            rect(big, big);
          else if (step == u"wide")
            rect(1e154, wide);
          else if (step == u"line") {
            pt(0, 0);
            pt(big, big);
          } else if (step.startsWith('r'))
            rect(1, step.mid(1).toDouble());
          else
            cmd(step);
        }
      };
      run(c.before);
      // Taken after the valid strokes, so the expected state includes what they wrote, such as the
      // 12 of the later-stroke cases.
      const auto cells = grid->cells;
      run(c.overflowing);
      EXPECT_EQ(grid->cells, cells);
    }
}

TEST_F(Cmd, TheSecondValueSetUsesItsOwnColumnsAndSide) {
  start(1, {ShuFill});
  // Selects the value set being read; the checks pass the same 2 to raw, shown and strokesOf, and
  // 1 to see that the first set stays empty.
  Ros().IPMENCHO = 2;
  rect(2, 3);
  cmd("D");
  EXPECT_EQ(raw(1, 2), "6");
  EXPECT_EQ(shown(1, 2), "     6.00");
  EXPECT_EQ(raw(1, 1), "");
  EXPECT_EQ(strokesOf(Ros(), 1, 1, 2).size(), 1u);
  EXPECT_TRUE(strokesOf(Ros(), 1, 1, 1).empty());
}

TEST_F(Cmd, NextStationCommitsTheGridAndStopsAtTheLastStation) {
  start(2, {ShuCut, ShuCut});
  rect(1, 5);
  cmd("K");
  cmd("S");
  EXPECT_EQ(Digi().DigiSokNo, 2);
  EXPECT_EQ(Digi().DigiKouRow, 1);
  EXPECT_EQ(grid->shown, 2);
  EXPECT_EQ(Val(side(Ros(), 1, 1, 1).VALUE), 5);
  // Row 2 was left without a reading, so its value is committed as empty text, not as 0.
  EXPECT_EQ(side(Ros(), 1, 2, 1).VALUE, "");
  rect(1, 2);
  cmd("D");
  EXPECT_EQ(raw(1), "2");
  EXPECT_EQ(Digi().DigiSetMode, "ADD");

  pt(0, 0);
  // There is no station 3, so S goes back to row 1 of station 2 and drops the stroke and point
  // counters, here with one point begun. The mode stays ADD.
  cmd("S");
  EXPECT_EQ(Digi().DigiSokNo, 2);
  EXPECT_EQ(Digi().DigiKouRow, 1);
  EXPECT_EQ(Digi().DigiStrokeNo, 0);
  EXPECT_EQ(Digi().DigiPtNo, 0);
  EXPECT_EQ(Digi().DigiSetMode, "ADD");
  EXPECT_EQ(grid->log.last(), "act 2 1");
}

TEST_F(Cmd, TheHundredthPointIsRefusedWithAMessage) {
  start(1, {ShuCut});
  for (int i = 0; i < 99; ++i) pt(i, i);
  ASSERT_TRUE(dialogs.messages.empty());
  pt(500, 500);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "99点以上読み取りできません");
  EXPECT_EQ(dialogs.messages[0].caption, "座標読み取り");
  EXPECT_EQ(Digi().DigiPtNo, 99);
  EXPECT_EQ(side(Ros(), 1, 1, 1).STROKE[1].PNTCNT, 99);
  // PNT counts from 1 and the loop from 0, so place 99 holds the point 98, and the refused 500 has
  // not overwritten it.
  EXPECT_EQ(CoordText(side(Ros(), 1, 1, 1).STROKE[1].PNT[99].X), "98");
}

TEST_F(Cmd, OtherTextsAndAKeyboardPointWithoutCoordinatesDoNothing) {
  start(1, {ShuCut});
  pt(0, 0);
  pt(0, 1);
  const auto strokes = strokesOf(Ros(), 1, 1, 1);
  const auto cells = grid->cells;
  // Commands are matched exactly, so lower case and a leading space count as other texts. Z does
  // stand for a point, but cmd sends it without coordinates.
  for (const char* c : {"s", "z", "k", "d", "a", "b", "", "X", "Z", " D"}) {
    SCOPED_TRACE(c);
    cmd(c);
    EXPECT_EQ(Digi().DigiPtNo, 2);
    EXPECT_EQ(Digi().DigiStrokeNo, 1);
    EXPECT_EQ(Digi().DigiKouRow, 1);
    EXPECT_EQ(strokesOf(Ros(), 1, 1, 1), strokes);
    EXPECT_EQ(grid->cells, cells);
  }
}

TEST_F(Cmd, ARowWithoutAnItemCountsPointsButWritesNothing) {
  start(1, {ShuCut, ShuCut});
  // KouMap gives the item of a grid row, and -1 means row 1 has none. Points and strokes are still
  // counted and K still moves on, but neither the route nor the grid is written.
  Digi().KouMap[1] = -1;
  rect(1, 1);
  EXPECT_EQ(Digi().DigiPtNo, 4);
  EXPECT_TRUE(strokesOf(Ros(), 1, 1, 1).empty());
  EXPECT_TRUE(status.isEmpty());
  const auto cells = grid->cells;
  cmd("D");
  EXPECT_EQ(grid->cells, cells);
  EXPECT_EQ(Digi().DigiStrokeNo, 2);
  EXPECT_EQ(Digi().DigiPtNo, 0);
  cmd("K");
  EXPECT_EQ(grid->cells, cells);
  EXPECT_EQ(Digi().DigiKouRow, 2);
}

TEST_F(Cmd, PastTheLastItemOfTheLastStationPointsAreStoredNowhere) {
  start(1, {ShuCut, ShuCut});
  rect(1, 5);
  cmd("K");
  rect(1, 3);
  cmd("K");
  // With no row 3 and no station 2, the grid stays on row 2 while the reading stands past it.
  // Until B, a point is not counted and D leaves the 3 alone.
  EXPECT_EQ(grid->log.last(), "act 1 2");
  EXPECT_EQ(status.last(), "最後の測点です");
  EXPECT_EQ(Digi().DigiSetMode, "SET");
  pt(7, 7);
  EXPECT_EQ(Digi().DigiPtNo, 0);
  EXPECT_EQ(strokesOf(Ros(), 1, 2, 1).size(), 1u);
  EXPECT_EQ(strokesOf(Ros(), 1, 2, 1)[0].size(), 4u);
  EXPECT_EQ(raw(2), "3");
  EXPECT_EQ(status.last(), "最後の測点です");
  cmd("D");
  EXPECT_EQ(raw(2), "3");

  // One step back returns to the last item, whose next stroke replaces its value.
  cmd("B");
  EXPECT_EQ(Digi().DigiKouRow, 2);
  EXPECT_EQ(Digi().DigiSetMode, "SET");
  rect(1, 1);
  cmd("K");
  EXPECT_EQ(raw(2), "1");
  EXPECT_EQ(raw(1), "5");
}

TEST_F(Cmd, AStrokeReadFromAFileAndDigitizedAgainIsWrittenAsDigitized) {
  start(1, {ShuCut});
  // Loads one stroke of three points, (1, 4), (2, 5) and (3, 6), which the two digitized points
  // then replace.
  ASSERT_EQ(ReadStrokes(Ros(), "S1\r\nX1\r\n1,2,3\r\nY1\r\n4,5,6\r\n", 1), 0);
  pt(0.5, 7);
  pt(8, 9);
  const QString path = makeTempDir() + "/r.DZ1";
  ASSERT_TRUE(SaveZahyo(Ros(), path, 1));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // X values are written first, then Y values, so (0.5, 7) and (8, 9) become 0.5,8 and 7,9. A 3 or
  // a 6 at the end would mean that the loaded stroke's third point had survived.
  EXPECT_EQ(f.readAll(), "S1\r\nX1\r\n0.5,8\r\nY1\r\n7,9\r\n");
}

} // namespace
