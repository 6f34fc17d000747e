// Centroids of item sides.
#include "../DigiFixture.h"

#include "digitizer/measure/Jusin.h"

namespace {

// Checks Jusin_Calc, which stores the weighted centroid of an item side as a pair of texts: area
// items weigh strokes by signed area, length items weigh segments by length. The fixture builds a
// two-station route, and of() puts strokes into it, runs mode 1 over the whole route and reads the
// stored pair back. Mode 0 instead follows the station, row and stroke number in the digitizer
// state, and can mark the result on a surface.
class Centroids : public DigiTest {
protected:
  void SetUp() override {
    DigiTest::SetUp();
    // Items: 1 cut area, 2 fill area, 3 slope, 4 base, 5 cut deduction.
    Ros() = route(2, {1, 2, 3, 4, 5});
    identityMap(5);
  }
  // The centroid of the whole side sits in its first stroke record, however many strokes the side
  // has.
  JusinRec jusin(Long station, Long item, Integer v) { return side(Ros(), station, item, v).STROKE[1].JUSIN; }
  // The centroid of one item side as stored by a whole-route run.
  JusinRec of(Long item, const std::vector<Stroke>& strokes) {
    setStrokes(Ros(), 1, item, 1, strokes);
    Jusin_Calc(Ros(), Digi(), 1, nullptr);
    return jusin(1, item, 1);
  }
  const Stroke square{{"0", "0"}, {"0", "10"}, {"10", "10"}, {"10", "0"}};
};

} // namespace

TEST_F(Centroids, AreaAndLengthWeightedCentroids) {
  struct Case {
    const char* what;
    Long item;
    std::vector<Stroke> strokes;
    // The stored pair is X - cx + ch and Y - cy. The square's centre (5, 5) gives 5 - 2 + 100 =
    // 103 and 5 - 1 = 4; with zero weight the centre counts as (0, 0), so 0 - 2 + 10 = 8 and 0 - 1
    // = -1.
    double cx, cy, ch;
    JusinRec stored;
  } cases[] = {
      {"square", 1, {square}, 2, 1, 100, {"103", "4"}},
      {"triangle", 2, {{{"0", "0"}, {"0", "1"}, {"1", "0"}}}, 0, 0, 0, {"0.333", "0.333"}},
      {"offset rounded on its magnitude", 2, {{{"0", "0"}, {"0", "1"}, {"1", "0"}}}, 0, 2, 0, {"0.333", "-1.667"}},
      {"square twice, both ways: weights cancel", 1, {square, {square.rbegin(), square.rend()}}, 0, 0, 0, {"0", "0"}},
      {"zero weight: the centre's negation", 1, {{{"5", "5"}, {"6", "6"}}}, 2, 1, 10, {"8", "-1"}},
      {"too small strokes add nothing", 1, {{{"9", "9"}}, square, {{"7", "7"}, {"8", "8"}}}, 0, 0, 0, {"5", "5"}},
      {"length", 3, {{{"0", "0"}, {"0", "3"}, {"4", "3"}}}, 0, 0, 0, {"1.143", "2.357"}},
      {"length strokes are not joined", 4, {{{"0", "0"}, {"0", "2"}}, {{"10", "0"}, {"10", "2"}}, {{"50", "50"}}}, 0, 0, 0,
       {"5", "1"}},
      {"non-convex L", 1, {{{"0", "0"}, {"0", "2"}, {"1", "2"}, {"1", "1"}, {"2", "1"}, {"2", "0"}}}, 0, 0, 0,
       {"0.833", "0.833"}},
  };
  for (const Case& c : cases) {
    Digi().CenterX = c.cx;
    Digi().CenterY = c.cy;
    Digi().CenterH = c.ch;
    // The length case by hand: segments of 3 and 4 have midpoints (0, 1.5) and (2, 3), so X is 8 /
    // 7 = 1.143 and Y is (4.5 + 12) / 7 = 2.357.
    EXPECT_EQ(of(c.item, c.strokes), c.stored) << c.what;
  }
}

TEST_F(Centroids, DeductionsAndSidesWithoutStrokesKeepTheirCentroid) {
  setStrokes(Ros(), 1, 5, 1, {square});
  Ros().SokData[1].MENCHO[5].SIDE[1].STROKE[1].JUSIN = {"old", "old"};
  // Records count from 1, so two are needed for slot 1 to hold a centroid while the side still
  // counts no strokes.
  Ros().SokData[1].MENCHO[1].SIDE[1].STROKE.assign(2, StrokeRec{});
  Ros().SokData[1].MENCHO[1].SIDE[1].STROKE[1].JUSIN = {"kept", "kept"};
  const RosData before = Ros();
  Jusin_Calc(Ros(), Digi(), 1, nullptr);
  Jusin_Calc(Ros(), Digi(), 2, nullptr);
  EXPECT_EQ(Ros(), before);
}

TEST_F(Centroids, TheWholeRouteRunCoversBothValueSetsAndEachSideAlone) {
  setStrokes(Ros(), 1, 3, 1, {{{"0", "0"}, {"0", "3"}, {"4", "3"}}});
  setStrokes(Ros(), 2, 3, 2, {{{"0", "0"}, {"0", "2"}}});
  // Were items 3 and 4 of this station pooled, their equal lengths would give (1, 1) for both.
  setStrokes(Ros(), 2, 4, 2, {{{"1", "1"}, {"3", "1"}}});
  Ros().IPMENCHO = 1;
  RecordingSurface pic;
  Jusin_Calc(Ros(), Digi(), 1, &pic); // never drawn in this mode
  EXPECT_TRUE(pic.ops.isEmpty());
  EXPECT_EQ(jusin(1, 3, 1), (JusinRec{"1.143", "2.357"}));
  EXPECT_EQ(jusin(2, 3, 2), (JusinRec{"0", "1"}));
  EXPECT_EQ(jusin(2, 4, 2), (JusinRec{"2", "1"}));
}

TEST_F(Centroids, TheSideBeingReadUpToItsStrokeAndMarkedOnTheMonitor) {
  setStrokes(Ros(), 2, 1, 2, {square, {{"100", "100"}, {"100", "110"}, {"110", "110"}}});
  Ros().IPMENCHO = 2;
  DigiStateRec& digi = Digi();
  digi.DigiSokNo = 2;
  digi.DigiKouRow = 1;
  digi.DigiStrokeNo = 1; // the second stroke is left out
  RecordingSurface pic;
  Jusin_Calc(Ros(), digi, 0, &pic);
  EXPECT_EQ(jusin(2, 1, 2), (JusinRec{"5", "5"}));
  // The mark is a cross reaching 0.5 each way from the centroid, after which the pen goes back to
  // white.
  EXPECT_EQ(pic.ops, QStringList({"color ffff00", "line 4.5 5 5.5 5", "line 5 4.5 5 5.5", "color ffffff"}));
  // With the monitor closed the program's run stores without drawing.
  digi.MonPic = &pic;
  pic.ops.clear();
  Hooks().MonitorMenuChecked = [] { return false; };
  Jusin_Calc(0);
  EXPECT_TRUE(pic.ops.isEmpty());
  Hooks().MonitorMenuChecked = [] { return true; };
  Jusin_Calc(0);
  EXPECT_EQ(pic.ops.size(), 4);
  // A stroke count beyond the strokes held reads only those.
  digi.DigiStrokeNo = 9;
  // Both strokes now count. They run the same way round with areas 100 and 50, which moves the
  // centroid to about (37.8, 38.9).
  Jusin_Calc(Ros(), digi, 0, nullptr);
  EXPECT_NE(jusin(2, 1, 2), (JusinRec{"5", "5"}));
}

TEST_F(Centroids, ASideWhoseSumsOverflowKeepsItsCentroidAndIsNotMarked) {
  // Each coordinate, 1e302, still fits a double, but a product of two, 1e604, does not.
  const QString big = QStringLiteral("1") + QString(302, u'0'); // 303 digits
  const std::vector<std::pair<Long, Stroke>> sides = {
      {1, {{"0", "0"}, {"0", big}, {big, big}, {big, "0"}}},
      {3, {{"0", "0"}, {big, big}}},
  };
  for (const auto& [item, points] : sides) {
    setStrokes(Ros(), 1, item, 1, {points});
    Ros().SokData[1].MENCHO[std::size_t(item)].SIDE[1].STROKE[1].JUSIN = {"1", "2"};
    Ros().IPMENCHO = 1;
    Digi().DigiSokNo = 1;
    Digi().DigiKouRow = item;
    Digi().DigiStrokeNo = 1;
    RecordingSurface pic;
    const RosData before = Ros();
    Jusin_Calc(Ros(), Digi(), 0, &pic);
    Jusin_Calc(Ros(), Digi(), 1, nullptr);
    EXPECT_EQ(Ros(), before) << item;
    EXPECT_TRUE(pic.ops.isEmpty()) << item;
  }
}
