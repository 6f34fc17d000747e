#include "volume/IntervalRule.h"

#include "RouteFixture.h"

#include <gtest/gtest.h>

namespace {

class IntervalRuleTest : public ::testing::Test, public RouteFixture {
protected:
  IntervalRuleTest() {
    digits(3);
    ros.HEIRUD = ros.DORRUD = 4;
  }
};

TEST_F(IntervalRuleTest, AverageEndAreaWithTheRouteDigits) {
  const DorAverage a = Dor_AverageEndArea(ros, 12.5, 13.25, 20);
  EXPECT_DOUBLE_EQ(a.average, 12.875);
  EXPECT_DOUBLE_EQ(a.volume, 257.5);

  ros.HEIRUD = 0; // truncation
  ros.HEIKETA = 2;
  ros.DORKETA = 1;
  const DorAverage b = Dor_AverageEndArea(ros, 12.5, 13.255, 20);
  EXPECT_DOUBLE_EQ(b.average, 12.87);
  EXPECT_DOUBLE_EQ(b.volume, 257.4);
}

// Each rounding kind of HEIRUD and DORRUD on a raw average of 2.345 and on a volume of
// 2.345 (distance 1 times an average kept to 3 decimals).
TEST_F(IntervalRuleTest, RoundingKindsOfAveragesAndVolumes) {
  struct Case {
    Integer kind;
    double raw2345, raw2346;
  } cases[] = {{4, 2.35, 2.35}, {5, 2.34, 2.35}, {6, 2.34, 2.35}, {9, 2.35, 2.35}, {0, 2.34, 2.34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ros.HEIRUD = c.kind;
    ros.HEIKETA = 2;
    ros.DORRUD = 4;
    EXPECT_DOUBLE_EQ(Dor_AverageEndArea(ros, 0, 4.69, 0).average, c.raw2345);
    EXPECT_DOUBLE_EQ(Dor_AverageEndArea(ros, 0, 4.692, 0).average, c.raw2346);
    ros.HEIRUD = 4;
    ros.HEIKETA = 3;
    ros.DORRUD = c.kind;
    ros.DORKETA = 2;
    EXPECT_DOUBLE_EQ(Dor_AverageEndArea(ros, 0, 4.69, 1).volume, c.raw2345);
    EXPECT_DOUBLE_EQ(Dor_ItemVolume(ros, 2.346, 1), c.raw2346);
    EXPECT_DOUBLE_EQ(Dor_DeductionVolume(ros, QStringLiteral("2.345")), c.raw2345);
  }
}

TEST_F(IntervalRuleTest, CleanUpStepOnlyBeforeAveragesAndProducts) {
  ros.HEIRUD = 0;
  ros.HEIKETA = 9;
  // The raw average is first kept to 8 decimals, half up, then truncated to 9.
  EXPECT_DOUBLE_EQ(Dor_AverageEndArea(ros, 0, 0.2469135792, 0).average, 0.12345679);
  // The average distance is truncated directly.
  EXPECT_DOUBLE_EQ(Dor_AverageDistance(ros, 0.2469135792, 0), 0.123456789);
  ros.DORRUD = 0;
  ros.DORKETA = 9;
  EXPECT_DOUBLE_EQ(Dor_ItemVolume(ros, 0.2469135792, 0.5), 0.12345679);
}

TEST_F(IntervalRuleTest, AverageDistanceMethod) {
  EXPECT_DOUBLE_EQ(Dor_AverageDistance(ros, 20, 15), 17.5);
  EXPECT_DOUBLE_EQ(Dor_ItemVolume(ros, 10, 17.5), 175);
  EXPECT_DOUBLE_EQ(Dor_AverageDistance(ros, 0, 15), 7.5);  // first station of a range
  EXPECT_DOUBLE_EQ(Dor_AverageDistance(ros, 20, 0), 10);   // last station
}

TEST_F(IntervalRuleTest, IntervalDistance) {
  no(0, QStringLiteral("99"));
  no(1, QStringLiteral("20.0004"));
  no(2, QStringLiteral("20.0005"));
  no(3, QStringLiteral("abc"));
  no(4, QStringLiteral(" 12.5m"));
  EXPECT_EQ(Dor_IntervalDistance(ros, 1, 1), 0);
  EXPECT_EQ(Dor_IntervalDistance(ros, 2, 1), 20);
  EXPECT_EQ(Dor_IntervalDistance(ros, 3, 1), 20.001);
  EXPECT_EQ(Dor_IntervalDistance(ros, 3, 3), 0); // the first station of any range
  EXPECT_EQ(Dor_IntervalDistance(ros, 4, 1), 0);
  EXPECT_EQ(Dor_IntervalDistance(ros, 5, 1), 12.5);
  EXPECT_EQ(Dor_IntervalDistance(ros, 1, 0), 99);
}

TEST_F(IntervalRuleTest, ValueSetFallbackByMenba) {
  item(QStringLiteral("切土"), ShuCut, 1);
  no(0, {}, {{"5", ""}});
  no(1, {}, {{"", "7"}});
  no(2, {}, {{"", " "}});
  no(3, {}, {{"x", "8"}});
  struct Case {
    Integer menba;
    Long s;
    Integer j;
    const char* text;
  } cases[] = {
      {0, 1, 2, "5"}, {0, 1, 1, "5"}, {1, 2, 1, "7"}, {0, 2, 2, "7"}, {0, 2, 1, ""},
      {1, 3, 1, " "}, {0, 3, 2, ""},  {2, 1, 2, ""},  {1, 4, 1, "8"}, {0, 4, 1, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "MENBA " << c.menba << " station " << c.s << " set " << c.j);
    ros.MENBA = c.menba;
    EXPECT_EQ(Dor_ItemValueText(ros, c.s, 1, c.j), QString::fromUtf8(c.text));
  }
  ros.MENBA = 1;
  EXPECT_EQ(Dor_ItemValue(ros, 3, 1, 1), 0); // both blank
  ros.MENBA = 0;
  EXPECT_EQ(Dor_ItemValue(ros, 1, 1, 2), 5);
}

// A cell whose text is no number takes the text of the value set MENBA names.
TEST_F(IntervalRuleTest, WhatCountsAsANumber) {
  item(QStringLiteral("切土"), ShuCut, 1);
  const char* numbers[] = {" 12 ", "-3", "+3", ".5", "1.", "1e3", "2.5D-1", "\t7"};
  const char* others[] = {"", " ", "-", ".", "1e", "12abc", "1.2.3", "e3", "１２"};
  for (const char* t : numbers) no(0, {}, {{"9", t}});
  for (const char* t : others) no(0, {}, {{"9", t}});
  Long s = 1;
  for (const char* t : numbers) EXPECT_EQ(Dor_ItemValueText(ros, s++, 1, 2), QString::fromUtf8(t));
  for (const char* t : others) EXPECT_EQ(Dor_ItemValueText(ros, s++, 1, 2), QStringLiteral("9")) << t;
}

TEST_F(IntervalRuleTest, ItemValueRounding) {
  item(QStringLiteral("切土"), ShuCut, 1, 1);
  item(QStringLiteral("控除"), ShuCutDeduct, 2);
  no(0, {}, {{"2.25", ""}, {"12.3456", ""}});
  no(1, {}, {{"2.25", ""}, {"12.3456", ""}}, 1);
  ros.DANKETA = 3;
  EXPECT_EQ(Dor_ItemValue(ros, 1, 1, 1), 2.25);
  ros.DANKKOU = 1; // the item's own decimals
  EXPECT_EQ(Dor_ItemValue(ros, 1, 1, 1), 2.3);
  ros.DANKKOU = 0;
  ros.DANKETA = 0;
  EXPECT_EQ(Dor_ItemValue(ros, 1, 1, 1), 2);
  EXPECT_EQ(Dor_ItemValue(ros, 1, 2, 1), 0); // deductions hold volumes

  // An excluded station counts 0 under the average end area method only.
  ros.KEIHOU = 1;
  EXPECT_EQ(Dor_ItemValue(ros, 2, 1, 1), 0);
  ros.KEIHOU = 2;
  EXPECT_EQ(Dor_ItemValue(ros, 2, 1, 1), 2);

  ros.DORRUD = 4;
  ros.DORKETA = 2;
  EXPECT_EQ(Dor_DeductionVolume(ros, Dor_ItemValueText(ros, 1, 2, 1)), 12.35);
}

TEST_F(IntervalRuleTest, SumsRoundAfterEachAddition) {
  EXPECT_EQ(Dor_AddToSum(0.1, 0.2, 3), 0.3);
  EXPECT_NE(0.1 + 0.2, 0.3);
  ros.DORRUD = 0; // sums round half up whatever the volumes do
  EXPECT_EQ(Dor_AddToSum(1.0004, 0.0001, 3), 1.001);
  EXPECT_EQ(Dor_AddToSum(10, -2.5, 0), 8);
}

} // namespace
