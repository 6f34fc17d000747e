// Device records: the point transformation, the command words, the tilt points and the
// centre point.
#include "ReadingFixture.h"

#include "digitizer/reading/DigiSetup.h"
#include "digitizer/reading/MonKeys.h"
#include "route/common/Format.h"

namespace {

class DataIn : public ReadingTest {
protected:
  void record(const QString& word, double x = 0, double y = 0) {
    Digi().DigiCmdWord = word;
    if (word == u"datain") {
      Digi().DigiRawX = x;
      Digi().DigiRawY = y;
    }
    Digi_DataIn();
  }
  QStringList calls;
  void hookDialogs() {
    DigiSetupHooks& h = DigiSetupHook();
    h.KmAwait = [this](Integer p) { calls << QStringLiteral("await %1").arg(p); };
    h.KmComplete = [this] { calls << "km complete"; };
    h.CenterPrompt = [this](const QString& t) { calls << t; };
    h.CenterComplete = [this] { calls << "center complete"; };
  }
};

TEST_F(DataIn, PointsAreShiftedRotatedAndScaled) {
  struct Case {
    double cos, sin, orgX, orgY, scaleX, scaleY, rawX, rawY, x, y;
  };
  const std::vector<Case> cases = {
      {1, 0, 0, 0, 0.1, 0.2, 10, 20, 1, 4},
      {0, 1, 0, 0, 0.1, 0.2, 5, 0, 0, 1},   // on the tilt line: the horizontal axis
      {0, 1, 0, 0, 0.1, 0.2, 0, -5, 0.5, 0}, // across it: the vertical axis
      {1, 0, 100, 100, 1, 1, 110, 130, 10, 30},
  };
  for (const Case& c : cases) {
    start(1, {ShuCut});
    DigiStateRec& d = Digi();
    d.DigiCos = c.cos, d.DigiSin = c.sin, d.DigiOrgX = c.orgX, d.DigiOrgY = c.orgY;
    d.DigiScaleX = c.scaleX, d.DigiScaleY = c.scaleY;
    record("datain", c.rawX, c.rawY);
    const PointRec& p = side(Ros(), 1, 1, 1).STROKE[1].PNT[1];
    EXPECT_NEAR(p.X, c.x, 1e-12);
    EXPECT_NEAR(p.Y, c.y, 1e-12);
  }
}

// A point the scale or the origin takes past the range of a number is left out: the stroke
// file never holds "inf".
TEST_F(DataIn, PointsPastTheRangeAreLeftOut) {
  start(1, {ShuCut});
  DigiStateRec& d = Digi();
  d.DigiScaleX = d.DigiScaleY = 2;
  record("datain", 1, 1);
  record("datain", 1e308, 1);
  record("datain", 1, -1e308);
  d.DigiScaleX = d.DigiScaleY = 1;
  d.DigiOrgX = -1e308;
  record("datain", 1e308, 1);
  d.DigiOrgX = 0;
  record("datain", 2, 3);
  const StrokeRec& s = side(Ros(), 1, 1, 1).STROKE[1];
  ASSERT_EQ(s.PNTCNT, 2);
  EXPECT_EQ(s.PNT[1].X, 2);
  EXPECT_EQ(s.PNT[2].X, 2);
  EXPECT_EQ(s.PNT[2].Y, 3);
}

// A stroke of fewer points than its figure needs, or with a point past the range of a number,
// has no area or length, whether the points left out leave it empty, too short for a figure or
// a figure of other corners: both cells of its row keep their values, and the next figure is
// measured as usual. The item's centroid is not taken from a figure with a point left out. A
// figure of the user's own points whose area is 0 still writes 0.
TEST_F(DataIn, AStrokeThatMakesNoFigureLeavesBothCellsAsTheyWere) {
  struct Case {
    const char* what;
    QStringList script; // "x y": a point on the drawing; "far": one past the range; "D", "K"
    QString area, length; // the raw cells of the area row and the length row after it
    QString centroid = "5/6"; // of the area row's item
  };
  const QString kept = "12.34";
  const QStringList square = {"0 0", "0 2", "2 2", "2 0"}; // 4 × 4 at the scale of 2
  const std::vector<Case> cases = {
      {"every corner past the range", {"far", "far", "far", "far", "K"}, kept, kept},
      {"one corner left", {"0 0", "far", "far", "far", "K"}, kept, kept},
      {"three corners left", {"0 0", "0 2", "2 2", "far", "D"}, kept, kept},
      {"the first corner past the range", {"far", "0 2", "2 2", "2 0", "K"}, kept, kept},
      {"a later stroke, then one more",
       square + QStringList{"D", "0 0", "far", "2 2", "2 0", "D", "0 0", "0 1", "1 1", "1 0", "D"}, "20", kept},
      {"a stroke of nothing but such points, then a figure", QStringList{"far", "D"} + square + QStringList{"D"}, "16", kept},
      {"a stroke left for the next station, then a figure", QStringList{"far", "0 0", "S"} + square + QStringList{"D"}, "16", kept},
      // The step back from the item's first point clears the item's strokes, centroid and all.
      {"a stroke taken back, then a figure", QStringList{"far", "0 0", "B"} + square + QStringList{"D"}, "16", kept, "/"},
      {"a length", {"K", "0 0", "far", "K"}, kept, kept},
      {"two points of the user's own", {"0 0", "0 2", "D"}, kept, kept},
      {"a length of one point", {"K", "0 0", "D"}, kept, kept},
      {"a figure of the user's own points without area", {"0 0", "0 1", "0 2", "D"}, "0", kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(1, {ShuCut, ShuSlope});
    Ros().JUKEI = 1;
    Digi().DigiScaleX = Digi().DigiScaleY = 2;
    for (Long row : {1, 2}) {
      grid->cells[{row, 3}] = kept;
      grid->cells[{row, 1}] = "    12.34";
      MenchoSide& s = Ros().SokData[1].MENCHO[std::size_t(row)].SIDE[1];
      s.STROKE.resize(2);
      s.STROKE[1].JUSIN = {"5", "6"};
    }
    for (const QString& step : c.script) {
      if (step == u"far")
        record("datain", 1e308, 1);
      else if (step.contains(u' '))
        record("datain", step.section(u' ', 0, 0).toDouble(), step.section(u' ', 1, 1).toDouble());
      else
        cmd(step);
    }
    EXPECT_EQ(raw(1), c.area);
    EXPECT_EQ(raw(2), c.length);
    for (Long row : {1, 2}) {
      if (raw(row) == kept) {
        EXPECT_EQ(shown(row), "    12.34") << row;
      }
      const JusinRec& g = side(Ros(), 1, row, 1).STROKE[1].JUSIN;
      EXPECT_EQ(g.X + "/" + g.Y, row == 1 ? c.centroid : "5/6") << row;
    }
  }
}

TEST_F(DataIn, CommandWordsDriveTheReadingAndEveryRecordMarksTheRoute) {
  start(1, {ShuCut, ShuCut});
  Ros().DIGIBEEP = 1;
  int beeps = 0;
  Hooks().Beep = [&] { ++beeps; };
  Digi().DigiScaleX = Digi().DigiScaleY = 1;
  record("datain", 0, 0);
  EXPECT_EQ(Prog().RosChanged, -1);
  // The second point of a stroke starts the monitor's extent afresh; the third does not.
  pic.ops.clear();
  record("datain", 0, 4);
  EXPECT_TRUE(pic.ops.contains("scale -999999 999999 999999 -999999"));
  pic.ops.clear();
  record("datain", 3, 4);
  EXPECT_FALSE(pic.ops.contains("scale -999999 999999 999999 -999999"));
  record("hend");
  EXPECT_EQ(raw(1), "6");
  record("kend");
  EXPECT_EQ(Digi().DigiKouRow, 2);
  record("back");
  EXPECT_EQ(Digi().DigiKouRow, 1);
  record("other");
  EXPECT_EQ(Digi().DigiKouRow, 1);
  EXPECT_EQ(beeps, 7);
}

TEST_F(DataIn, TiltPointsTakeTheLeftAsOriginAndCompleteWithTheRight) {
  start(1, {ShuCut});
  hookDialogs();
  DigiStateRec& d = Digi();
  d.DigiMode = 1;
  record("datain", 3, 4);
  EXPECT_EQ(d.DigiTiltPts, 1);
  EXPECT_EQ(d.DigiOrgX, 3);
  EXPECT_EQ(d.DigiOrgY, 4);
  EXPECT_EQ(d.DigiDispText, "RIGHT POINT     ");
  for (const char* w : {"back", "hend", "kend"}) record(w);
  EXPECT_EQ(d.DigiTiltPts, 1);
  record("datain", 13, 4); // exactly 10.0 away
  EXPECT_EQ(calls, QStringList({"await 1", "km complete"}));
  EXPECT_EQ(d.DigiTiltPts, 2);
  record("datain", 50, 50);
  EXPECT_EQ(calls.size(), 2);
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_TRUE(strokesOf(Ros(), 1, 1, 1).empty());
}

TEST_F(DataIn, TiltPointsTooCloseRestartFromTheLeftPoint) {
  start(1, {ShuCut});
  hookDialogs();
  DigiStateRec& d = Digi();
  d.DigiMode = 1;
  record("datain", 100, 100);
  record("datain", 100, 109.99);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "２点間の距離が近すぎます");
  EXPECT_EQ(dialogs.messages[0].caption, "傾き補正");
  EXPECT_EQ(d.DigiTiltPts, 0);
  EXPECT_EQ(d.DigiOrgX, 0);
  EXPECT_EQ(d.DigiOrgY, 0);
  EXPECT_EQ(d.DigiDispText, "LEFT POINT      ");
  EXPECT_EQ(calls, QStringList({"await 1", "await 0"}));
}

TEST_F(DataIn, TheCentrePointIsTakenRelativeToTheOrigin) {
  start(1, {ShuCut});
  hookDialogs();
  DigiStateRec& d = Digi();
  d.DigiMode = 2;
  d.DigiOrgX = 1;
  d.DigiOrgY = 2;
  record("kend");
  EXPECT_TRUE(calls.isEmpty());
  record("datain", 11, 22);
  EXPECT_EQ(d.DigiRawX, 10);
  EXPECT_EQ(d.DigiRawY, 20);
  EXPECT_EQ(calls, QStringList({"センターの点を読みとりました", "center complete"}));
}

TEST(DigiSetup, ScalesTiltAndCentre) {
  for (double s : {0.5, 1.0, 9999.0}) EXPECT_TRUE(ScaleOk(s)) << s;
  for (double s : {0.0, -1.0, 10000.0, 9999.01}) EXPECT_FALSE(ScaleOk(s)) << s;
  EXPECT_EQ(KmodeOf(0), 0);
  EXPECT_EQ(KmodeOf(1), 1);
  EXPECT_EQ(KmodeOf(-1), 2);
  EXPECT_EQ(KmodeOf(7), 2);

  DigiStateRec d;
  d.DigiOrgX = d.DigiOrgY = 100;
  d.DigiRawX = 100;
  d.DigiRawY = 200;
  ASSERT_TRUE(TiltFromPoints(d));
  EXPECT_EQ(d.DigiSin, 0);
  EXPECT_EQ(d.DigiCos, 1);
  d.DigiRawX = d.DigiOrgX = 5;
  d.DigiRawY = d.DigiOrgY = 5;
  d.DigiSin = 0.6;
  d.DigiCos = 0.8;
  EXPECT_FALSE(TiltFromPoints(d));
  EXPECT_EQ(d.DigiSin, 0.6);
  EXPECT_EQ(d.DigiCos, 0.8);

  d.DigiScaleX = 0.1;
  d.DigiScaleY = 0.2;
  d.DigiSin = 0;
  d.DigiCos = 1;
  d.DigiRawX = 10;
  d.DigiRawY = 20;
  CenterFromPoint(d, "12.5m");
  EXPECT_EQ(d.CenterH, 12.5);
  EXPECT_DOUBLE_EQ(d.CenterX, 1);
  EXPECT_DOUBLE_EQ(d.CenterY, 4);
}

TEST(MonKeys, KeysGiveCommandsOrGoToTheGrid) {
  struct Case {
    int key;
    MonKeyAction::Kind kind;
    const char* command;
  };
  const std::vector<Case> cases = {
      {65, MonKeyAction::Grid, ""},     {33, MonKeyAction::Grid, ""},     {34, MonKeyAction::Grid, ""},
      {37, MonKeyAction::Nothing, ""},  {40, MonKeyAction::Nothing, ""},  {113, MonKeyAction::Command, "B"},
      {120, MonKeyAction::Command, "B"}, {66, MonKeyAction::Command, "B"}, {98, MonKeyAction::Command, "B"},
      {114, MonKeyAction::Command, "K"}, {118, MonKeyAction::Command, "K"}, {107, MonKeyAction::Command, "K"},
      {115, MonKeyAction::Command, "Z"}, {122, MonKeyAction::Command, "Z"}, {90, MonKeyAction::Command, "Z"},
      {119, MonKeyAction::Command, "F"}, {102, MonKeyAction::Command, "F"}, {100, MonKeyAction::Command, "D"},
      {97, MonKeyAction::Command, "A"},  {83, MonKeyAction::Command, "S"},  {112, MonKeyAction::Command, "P"},
      {300, MonKeyAction::Command, ""},
  };
  for (const Case& c : cases) {
    const MonKeyAction a = MonKey(c.key);
    EXPECT_EQ(a.kind, c.kind) << c.key;
    EXPECT_EQ(a.command, c.command) << c.key;
  }
}

} // namespace
