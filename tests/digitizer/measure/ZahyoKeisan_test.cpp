// Area and length of the stroke being read.
#include "../DigiFixture.h"

#include "digitizer/measure/ZahyoKeisan.h"

namespace {

// Checks ZahyoKeisan, which measures the stroke the digitizer state points at: the area of a
// closed figure for MENSEKI, the length of an open line for NORISIKI. measure() stores the points
// in the route, sets row and point count to match, and runs it; station and stroke number stay 1
// from SetUp. An empty optional means there is no result, which differs from a result of 0.
class Measure : public DigiTest {
public:
  using DigiTest::Stroke;

protected:
  void SetUp() override {
    DigiTest::SetUp();
    Ros() = route(1, {1, 3});
    identityMap(2);
    Digi().DigiSokNo = 1;
    Digi().DigiStrokeNo = 1;
  }
  // Measures one stroke of points (X, Y) of the item on row `row`.
  std::optional<double> measure(const Stroke& points, const QString& kind, Long row = 1) {
    setStrokes(Ros(), 1, row, 1, {points});
    Digi().DigiKouRow = row;
    Digi().DigiPtNo = Long(points.size());
    return ZahyoKeisan(kind);
  }
  // ZAKETA rounds the coordinates and DANKETA the result. DANKKOU 0 keeps the item's own KETA out
  // of it, and AFTERRUD 1 leaves the result unrounded.
  void digits(Integer zaketa, Integer danketa, Integer afterrud) {
    Ros().ZAKETA = zaketa;
    Ros().DANKETA = danketa;
    Ros().DANKKOU = 0;
    Ros().AFTERRUD = afterrud;
  }
};

} // namespace

// One stroke measured under coordinate decimals, result decimals and AFTERRUD.
struct Case {
  const char* what;
  // The type is named outside the fixture here, which needs the public using-declaration in
  // Measure.
  Measure::Stroke points;
  Integer zaketa, danketa, afterrud;
  double result; // kNone: no result
};
// Areas and lengths come out without a sign, so -1 cannot be mistaken for a real result, not even
// for the figure eight's 0.
constexpr double kNone = -1;

TEST_F(Measure, AreasOfClosedFigures) {
  const Case cases[] = {
      {"triangle", {{"0", "0"}, {"0", "1"}, {"1", "0"}}, 3, 3, 0, 0.5},
      {"triangle backwards", {{"1", "0"}, {"0", "1"}, {"0", "0"}}, 3, 3, 0, 0.5},
      {"rectangle", {{"0", "0"}, {"0", "2"}, {"1", "2"}, {"1", "0"}}, 3, 3, 0, 2},
      {"rectangle backwards", {{"1", "0"}, {"1", "2"}, {"0", "2"}, {"0", "0"}}, 3, 3, 0, 2},
      {"figure eight", {{"0", "0"}, {"2", "2"}, {"2", "0"}, {"0", "2"}}, 3, 3, 0, 0},
      {"non-convex L", {{"0", "0"}, {"0", "2"}, {"1", "2"}, {"1", "1"}, {"2", "1"}, {"2", "0"}}, 3, 3, 0, 3},
      // coordinates 0, 1.0, 1.1; sum -1.1; half of it 0.55 rounds up to 0.6
      {"coordinate rounding", {{"0", "0"}, {"0", "1.04"}, {"1.05", "0"}}, 1, 1, 0, 0.6},
      {"left unrounded", {{"0", "0"}, {"0", "1.04"}, {"1.05", "0"}}, 1, 1, 1, 0.55},
      // fewer points than a figure needs: no figure
      {"two points", {{"0", "0"}, {"5", "5"}}, 3, 3, 0, kNone},
      {"one point", {{"5", "5"}}, 3, 3, 0, kNone},
  };
  for (const Case& c : cases) {
    digits(c.zaketa, c.danketa, c.afterrud);
    // AFTERRUD 1 spares only the result: 1.04 and 1.05 still become 1.0 and 1.1, so the area is
    // 0.55 and not 0.546. In the figure eight the two lobes run opposite ways and cancel.
    EXPECT_DOUBLE_EQ(measure(c.points, "MENSEKI").value_or(kNone), c.result) << c.what;
  }
}

TEST_F(Measure, TheItemsOwnDecimalsWhenAsked) {
  digits(3, 0, 0);
  const Stroke triangle{{"0", "0"}, {"0", "1"}, {"1", "0"}};
  EXPECT_EQ(measure(triangle, "MENSEKI"), 1.0); // 0.5 to no decimals, half up
  Ros().DANKKOU = 1;
  Ros().KouData[1].KETA = 2;
  EXPECT_EQ(measure(triangle, "MENSEKI"), 0.5);
}

TEST_F(Measure, LengthsOfOpenLines) {
  const Case cases[] = {
      {"one segment", {{"0", "0"}, {"3", "4"}}, 3, 3, 0, 5},
      {"not closed", {{"0", "0"}, {"0", "3"}, {"4", "3"}}, 3, 3, 0, 7},
      // the running length is rounded after every segment: 1.00, 2.00, 3.00
      {"running rounding", {{"0", "0"}, {"1.004", "0"}, {"2.008", "0"}, {"3.012", "0"}}, 3, 2, 0, 3},
      {"left unrounded", {{"0", "0"}, {"1.004", "0"}, {"2.008", "0"}, {"3.012", "0"}}, 3, 2, 1, 3.012},
      {"blank texts read as 0", {{"", "x"}, {"3", "4"}}, 3, 3, 0, 5},
      {"one point", {{"3", "4"}}, 3, 3, 0, kNone},
  };
  for (const Case& c : cases) {
    digits(c.zaketa, c.danketa, c.afterrud);
    // Rounding at each step matters: 1.00 + 1.004 becomes 2.00, and 2.00 + 1.004 becomes 3.00,
    // where rounding only the full sum 3.012 would give 3.01.
    EXPECT_DOUBLE_EQ(measure(c.points, "NORISIKI", 2).value_or(kNone), c.result) << c.what;
  }
}

TEST_F(Measure, OnlyTheClosingTermReadsItsYStrictly) {
  digits(3, 3, 0);
  // Five points: a blank Y of point 1 or 4 is an error, of 2, 3 or 5 it reads as 0.
  for (int blank = 1; blank <= 5; ++blank) {
    Stroke points{{"0", "0"}, {"0", "2"}, {"1", "2"}, {"1", "1"}, {"1", "0"}};
    points[std::size_t(blank - 1)].second = "";
    // The closing term takes the Y of the first point and of the last but one, hence 1 and 4 of
    // five points, and 1 and 2 of three below.
    EXPECT_EQ(measure(points, "MENSEKI").has_value(), blank != 1 && blank != 4) << blank;
  }
  // Three points: the Y of points 1 and 2 closes the figure.
  for (int blank = 1; blank <= 3; ++blank) {
    Stroke points{{"0", "0"}, {"0", "1"}, {"1", "0"}};
    points[std::size_t(blank - 1)].second = " ";
    EXPECT_EQ(measure(points, "MENSEKI").has_value(), blank == 3) << blank;
  }
}

TEST_F(Measure, OtherKindsAndPositionsOutsideTheRoute) {
  const Stroke triangle{{"0", "0"}, {"0", "1"}, {"1", "0"}};
  // The kind must match exactly, in case and in character width. Another kind gives a real 0, not
  // an empty result.
  EXPECT_EQ(measure(triangle, "menseki"), 0.0);
  EXPECT_EQ(measure(triangle, "ＭＥＮＳＥＫＩ"), 0.0);
  EXPECT_EQ(measure(triangle, ""), 0.0);
  const RosData before = Ros();
  Digi().DigiPtNo = 4; // more points than the stroke holds
  EXPECT_EQ(ZahyoKeisan("MENSEKI"), std::nullopt);
  // Each wrong setting is put right before the next is tried, so one cause at a time has to empty
  // the result.
  Digi().DigiPtNo = 3;
  Digi().DigiStrokeNo = 2;
  EXPECT_EQ(ZahyoKeisan("MENSEKI"), std::nullopt);
  Digi().DigiStrokeNo = 1;
  Digi().KouMap[1] = -1;
  EXPECT_EQ(ZahyoKeisan("MENSEKI"), std::nullopt);
  EXPECT_EQ(Ros(), before);
}

TEST_F(Measure, AFigureWhoseSumsOverflowGivesNoResult) {
  digits(3, 3, 0);
  // As a double this is 1e302, finite by itself, while a product of two such values is past the
  // largest double, about 1.8e308.
  const QString big = QStringLiteral("1") + QString(302, u'0'); // 303 digits
  const struct {
    const char* what;
    Stroke points;
    const char* kind;
    Long row;
  } cases[] = {
      {"area", {{"0", "0"}, {"0", big}, {big, big}, {big, "0"}}, "MENSEKI", 1},
      {"area overflowing in its closing term", {{"0", "0"}, {"0", big}, {big, "0"}}, "MENSEKI", 1},
      {"length", {{"0", "0"}, {big, big}}, "NORISIKI", 2},
  };
  for (const auto& c : cases) {
    // The overflow has to be caught whether or not the result goes through rounding.
    for (Integer afterrud : {0, 1}) {
      Ros().AFTERRUD = afterrud;
      setStrokes(Ros(), 1, c.row, 1, {c.points});
      const RosData before = Ros();
      Digi().DigiKouRow = c.row;
      Digi().DigiPtNo = Long(c.points.size());
      EXPECT_EQ(ZahyoKeisan(c.kind), std::nullopt) << c.what << ", AFTERRUD " << afterrud;
      EXPECT_EQ(Ros(), before) << c.what;
    }
  }
}
