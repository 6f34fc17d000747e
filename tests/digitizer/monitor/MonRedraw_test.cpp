// The redraw of one station and item side on the monitor.
#include "../DigiFixture.h"

#include "digitizer/monitor/MonRedraw.h"

namespace {

class StrokeRedraw : public DigiTest {
protected:
  void SetUp() override {
    DigiTest::SetUp();
    // Items: 1 cut area, 2 fill area, 3 slope, 4 base, 5 cut deduction, 6 fill deduction.
    Ros() = route(2, {1, 2, 3, 4, 5, 6});
    identityMap(6);
    Digi().MonPic = &pic;
    Mon_ScaleReset();
    pic.ops.clear();
  }
  QStringList redraw(Long station, Long row, bool closeLast) {
    pic.ops.clear();
    Mon_Redraw(station, row, closeLast);
    return pic.drawn();
  }
  RecordingSurface pic;
  const std::vector<Stroke> three{{{"0", "0"}, {"0", "10"}, {"10", "10"}}, {{"20", "0"}, {"20", "5"}},
                                  {{"30", "1"}, {"31", "2"}, {"32", "3"}}};
};

} // namespace

TEST_F(StrokeRedraw, AreaStrokesAreClosedExceptAnOpenLastOne) {
  setStrokes(Ros(), 1, 2, 1, three);
  const QStringList open = redraw(1, 2, false);
  EXPECT_EQ(pic.ops.mid(0, 4), QStringList({"cls", "color ffffff", "style 0", "width 1"}));
  EXPECT_EQ(open, QStringList({"pset 0 0", "lineto 10 0", "lineto 10 10", "lineto 0 0", // closed
                               "pset 0 20", "lineto 5 20", "lineto 0 20",                // closed
                               "pset 1 30", "lineto 2 31", "lineto 3 32"}));             // left open
  // Every point widened the extent before the first was drawn: one fit, at the final scale.
  const qsizetype firstDraw = pic.ops.indexOf("pset 0 0");
  EXPECT_EQ(pic.ops.mid(4, firstDraw - 4).filter("scale").size(), 7); // one for each point that passed a bound
  EXPECT_EQ(pic.ops.mid(firstDraw).filter("scale").size(), 0);
  EXPECT_EQ(MonBox().MonXmax, 32);
  EXPECT_EQ(MonBox().MonYmax, 10);

  const QStringList closed = redraw(1, 2, true);
  EXPECT_EQ(closed.last(), "lineto 1 30");
}

TEST_F(StrokeRedraw, LengthAndDeductionStrokesStayOpen) {
  for (Long item : {3, 4, 5, 6}) {
    setStrokes(Ros(), 1, item, 1, three);
    const QStringList drawn = redraw(1, item, true);
    EXPECT_EQ(drawn.size(), 8) << item;
    EXPECT_EQ(drawn.last(), "lineto 3 32") << item;
  }
}

TEST_F(StrokeRedraw, SmallStrokesAndGapsInTheData) {
  // A one-point stroke is a dot closed onto itself; two points are drawn there and back.
  setStrokes(Ros(), 1, 1, 1, {{{"1", "2"}}, {{"3", "4"}, {"5", "6"}}});
  EXPECT_EQ(redraw(1, 1, true), QStringList({"pset 2 1", "lineto 2 1", "pset 4 3", "lineto 6 5", "lineto 4 3"}));
  // A point whose text is no number is neither fitted nor drawn; the line goes on from the
  // last point drawn.
  setStrokes(Ros(), 1, 3, 1, {{{"0", "0"}, {"", "7"}, {"2", "2"}}});
  EXPECT_EQ(redraw(1, 3, true), QStringList({"pset 0 0", "lineto 2 2"}));
  // A stroke without points draws nothing.
  setStrokes(Ros(), 1, 2, 1, {{}, {{"1", "1"}}});
  EXPECT_EQ(redraw(1, 2, false), QStringList({"pset 1 1"}));
}

TEST_F(StrokeRedraw, NothingToShowLeavesTheSurfaceCleared) {
  setStrokes(Ros(), 1, 1, 1, three);
  Digi().KouMap[2] = -1;
  for (auto [station, row] : {std::pair<Long, Long>{0, 1}, {3, 1}, {1, 2}, {1, 7}, {2, 1}}) {
    EXPECT_TRUE(redraw(station, row, true).isEmpty()) << station << ' ' << row;
    EXPECT_EQ(pic.ops.first(), "cls");
    EXPECT_TRUE(pic.ops.filter("scale").isEmpty());
  }
  // The other value set is shown once it is the one being entered.
  setStrokes(Ros(), 2, 1, 2, {{{"1", "1"}}});
  EXPECT_TRUE(redraw(2, 1, true).isEmpty());
  Ros().IPMENCHO = 2;
  EXPECT_EQ(redraw(2, 1, true), QStringList({"pset 1 1", "lineto 1 1"}));
  Ros().IPMENCHO = 3;
  EXPECT_TRUE(redraw(2, 1, true).isEmpty());
}

TEST_F(StrokeRedraw, CountsBeyondTheListsAreNotRead) {
  setStrokes(Ros(), 1, 1, 1, {{{"1", "1"}, {"2", "2"}}});
  MenchoSide& s = Ros().SokData[1].MENCHO[1].SIDE[1];
  s.STROKECNT = 3;
  s.STROKE[1].PNTCNT = 5;
  EXPECT_EQ(redraw(1, 1, true), QStringList({"pset 1 1", "lineto 2 2", "lineto 1 1"}));
}
