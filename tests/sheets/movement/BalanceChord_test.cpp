#include "sheets/movement/BalanceChord.h"

#include <gtest/gtest.h>
#include <limits>
#include <utility>

namespace {

// Stations first.. 10 m apart with these cumulative volumes.
BalanceCurve curve(std::initializer_list<double> vols, Long first = 1) {
  BalanceCurve c;
  c.first = first;
  double d = 0;
  for (double v : vols) {
    c.dist.push_back(d);
    c.vol.push_back(v);
    d += 10;
  }
  c.last = first + Long(vols.size()) - 1;
  return c;
}

} // namespace

TEST(BalanceChord, ASymmetricHumpIsCutWhereItIsAsWideAsTheHaul) {
  const BalanceCurve hump = curve({0, 10, 20, 30, 40, 30, 20, 10, 0});
  int steps = 0;
  const auto hit = BalanceChord(hump, 3, 7, 40, [&] { ++steps; });
  ASSERT_TRUE(hit);
  // Within a hundredth of the interval scanned.
  EXPECT_NEAR(hit->level, 20, 0.11);
  EXPECT_NEAR(hit->xStart, 20, 0.11);
  EXPECT_NEAR(hit->xEnd, 60, 0.11);
  EXPECT_GT(steps, 0);

  // A valley is searched from its lowest point.
  const BalanceCurve valley = curve({0, -10, -20, -30, -40, -30, -20, -10, 0});
  const auto low = BalanceChord(valley, 3, 7, 40);
  ASSERT_TRUE(low);
  EXPECT_NEAR(low->level, -20, 0.11);

  // Wider than the hump within the search range: no line.
  EXPECT_FALSE(BalanceChord(hump, 3, 7, 200));
}

TEST(BalanceChord, TheCloserOfTheChordsAroundTheLengthWins) {
  // Each step lowers the level by 0.1 and widens the chord by 0.2: a length between two steps
  // takes the nearer one.
  const BalanceCurve hump = curve({0, 10, 20, 30, 40, 30, 20, 10, 0});
  const auto shorter = BalanceChord(hump, 3, 7, 35.05);
  const auto longer = BalanceChord(hump, 3, 7, 35.15);
  ASSERT_TRUE(shorter && longer);
  EXPECT_NEAR(shorter->xEnd - shorter->xStart, 35.0, 1e-6);
  EXPECT_NEAR(longer->xEnd - longer->xStart, 35.2, 1e-6);
}

TEST(BalanceChord, StaysWithinTheCurveAndMeetsALevelIntervalAtItsLeftEnd) {
  // A plateau at 20 between stations 6 and 7 (distances 50 and 60).
  const BalanceCurve plateau = curve({0, 10, 20, 30, 40, 20, 20, 0});
  const auto hit = BalanceChord(plateau, 4, 7, 25);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(std::isfinite(hit->xEnd));

  // Segment stations beyond the stations drawn, a curve of one station, an empty curve.
  const BalanceCurve part = curve({0, 10, 20, 10, 0}, 5);
  EXPECT_NO_FATAL_FAILURE(BalanceChord(part, 1, 30, 20));
  EXPECT_FALSE(BalanceChord(curve({5}), 1, 1, 10));
  EXPECT_FALSE(BalanceChord(BalanceCurve{}, 1, 3, 10));
}

TEST(BalanceChord, SegmentEndsAtTheLimitsOfTheirTypeSearchTheWholeCurve) {
  // Segment ends read from a damaged file may be the extremes of 32 bits: the search still
  // keeps to the curve, as for a segment that spans it.
  const BalanceCurve hump = curve({0, 10, 20, 30, 40, 30, 20, 10, 0});
  const auto whole = BalanceChord(hump, 1, 9, 40);
  ASSERT_TRUE(whole);
  constexpr Long lowest = std::numeric_limits<Long>::min(), highest = std::numeric_limits<Long>::max();
  for (const auto& [low, high] : {std::pair{lowest, highest}, std::pair{highest, 1}, std::pair{9, lowest}}) {
    const auto hit = BalanceChord(hump, low, high, 40);
    ASSERT_TRUE(hit) << low << " " << high;
    EXPECT_EQ(hit->xStart, whole->xStart);
    EXPECT_EQ(hit->xEnd, whole->xEnd);
  }
}
