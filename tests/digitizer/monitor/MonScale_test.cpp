// The monitor's extent and the fitting of the surface to it.
#include "../DigiFixture.h"

namespace {

// Checks how MonScaleSet widens the monitor's extent by a point and refits the surface, and how
// Mon_ScaleReset empties that extent. It returns -1 when the box grew, 0 when the point was
// already inside, and nothing when a text is no number.
class MonitorExtent : public DigiTest {
protected:
  void SetUp() override {
    DigiTest::SetUp();
    Digi().MonPic = &pic;
  }
  RecordingSurface pic;
};

} // namespace

TEST_F(MonitorExtent, ResetEmptiesTheBoxSoTheNextPointGrowsIt) {
  MonScaleSet(1.0, 2.0);
  Mon_ScaleReset();
  // The surface gets the full range in proper order, while the box itself is inverted, its minimum
  // above its maximum, so that the next point passes every bound.
  EXPECT_EQ(pic.ops.last(), "scale -999999 999999 999999 -999999");
  EXPECT_EQ(MonBox().MonXmin, 999999);
  EXPECT_EQ(MonBox().MonYmax, -999999);
  EXPECT_EQ(MonScaleSet(100.0, 20.0), -1);
  // Y runs across and X upwards: 20 - 5, 100 + 5, 20 + 5, 100 - 5.
  EXPECT_EQ(pic.ops.last(), "scale 15 105 25 95"); // left, top, right, bottom
}

TEST_F(MonitorExtent, EachAxisIsFittedWithAMarginOfFive) {
  Mon_ScaleReset();
  EXPECT_EQ(MonScaleSet(0.0, 0.0), -1);
  EXPECT_EQ(MonScaleSet(10.0, 40.0), -1);
  EXPECT_EQ(pic.ops.last(), "scale -5 15 45 -5");
  pic.ops.clear();
  // Inside or on the edge: nothing changes.
  EXPECT_EQ(MonScaleSet(10.0, 0.0), 0);
  EXPECT_EQ(MonScaleSet(5.0, 20.0), 0);
  EXPECT_TRUE(pic.ops.isEmpty());
  // One bound passed: both axes are refitted.
  EXPECT_EQ(MonScaleSet(11.0, 20.0), -1);
  EXPECT_EQ(pic.ops, QStringList({"scale -5 16 45 -5"}));
}

TEST_F(MonitorExtent, TextsCompareAsNumbersAndOthersChangeNothing) {
  Mon_ScaleReset();
  EXPECT_EQ(MonScaleSet(QStringLiteral("12.5"), QStringLiteral(" 3")), std::optional<Integer>(-1));
  EXPECT_EQ(MonBox().MonXmax, 12.5);
  EXPECT_EQ(MonBox().MonYmin, 3);
  EXPECT_EQ(MonScaleSet(QStringLiteral("12.50"), QStringLiteral("3")), std::optional<Integer>(0));
  EXPECT_EQ(MonScaleSet(QStringLiteral(""), QStringLiteral("100")), std::nullopt);
  // A good X is not applied when its Y is unusable: 200 leaves MonXmax at 12.5.
  EXPECT_EQ(MonScaleSet(QStringLiteral("200"), QStringLiteral("1x")), std::nullopt);
  EXPECT_EQ(MonBox().MonXmax, 12.5);
  EXPECT_EQ(MonBox().MonYmax, 3);
}

TEST_F(MonitorExtent, WithoutASurfaceOnlyTheBoxChanges) {
  Digi().MonPic = nullptr;
  Mon_ScaleReset();
  EXPECT_EQ(MonScaleSet(1.0, 1.0), -1);
  EXPECT_EQ(MonBox().MonXmin, 1);
}
