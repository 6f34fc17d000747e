/*
 * Checks how Dsk_Group sorts a route's items into the columns of the accumulation table, group 1
 * for cut and group 2 for fill. A column stands for one class, in class number order, and lists
 * its item numbers. Numbering starts at 1, so slot 0 of the lists is filler. A refusal comes back
 * as its message; an empty optional means success.
 */
#include "sheets/accumulation/DskColumns.h"

#include "DskRoute.h"

#include <gtest/gtest.h>

namespace {

std::vector<Long> classes(const DskColumns& c, Integer g) {
  return {c.DskKubNo[g].begin() + 1, c.DskKubNo[g].end()};
}

} // namespace

TEST(DskColumns, ClassesFormColumnsOfTheirGroupInClassOrder) {
  DskRoute r;
  // The order of these calls fixes the class numbers: F is 1, C2 is 2, up to C5 with 5.
  r.kub("F", 1);
  r.kub("C2", 0);
  r.kub("C3", 0);
  r.kub("slopes", 0);
  r.kub("C5", 0);
  r.item("f", ShuFill, 1);
  r.item("c5", ShuCutDeduct, 5);
  r.item("c2", ShuFill, 2); // a fill item of a cut class sits in the cut column
  r.item("s", ShuSlope, 4);
  r.item("c3", ShuCut, 3);
  r.item("c5b", ShuCut, 5);
  // Item 7 has position 0 in the table and 1 in the mass curve.
  r.item("unplaced", ShuCut, 2, 0, 1);
  DskColumns c;
  ASSERT_FALSE(Dsk_Group(r.ros, 4, c));
  EXPECT_EQ(c.DskKiriCnt, 3);
  EXPECT_EQ(c.DskMoriCnt, 1);
  EXPECT_EQ(classes(c, 1), (std::vector<Long>{2, 3, 5}));
  EXPECT_EQ(classes(c, 2), (std::vector<Long>{1}));
  EXPECT_EQ(c.col(1, 1).KOU, (std::vector<Long>{0, 3}));
  EXPECT_EQ(c.col(1, 3).KOU, (std::vector<Long>{0, 2, 6})); // ascending item numbers
  // The mass curve takes its own placement: the unplaced item joins class C2.
  ASSERT_FALSE(Dsk_Group(r.ros, 5, c));
  EXPECT_EQ(c.col(1, 1).KOU, (std::vector<Long>{0, 3, 7}));
}

TEST(DskColumns, BackfillIsTheLastFlaggedCutColumnAndAnEmptyGroupKeepsAPlaceholder) {
  DskRoute r;
  r.kub("A", 0, {}, 1);
  r.kub("B", 0);
  r.kub("C", 0, {}, 1);
  for (Long k = 1; k <= 3; ++k) r.item("i", ShuCut, k);
  DskColumns c;
  ASSERT_FALSE(Dsk_Group(r.ros, 4, c));
  // Columns 1 and 3 are flagged: the later one wins, and the count still says 2.
  EXPECT_EQ(c.DskUmeCol, 3);
  EXPECT_EQ(c.DskUmeCnt, 2);
  EXPECT_EQ(c.DskMoriCnt, 0);
  // With no fill class, a loop up to visited still runs once, over class 0 and item 0.
  EXPECT_EQ(c.visited(2), 1);
  EXPECT_EQ(c.kubNo(2, 1), 0);
  EXPECT_EQ(c.col(2, 1).KOU[1], 0);
}

TEST(DskColumns, Refusals) {
  struct Case {
    Integer kirihose, morihose;
    bool cut, fill, placed;
    const char* message;
  };
  const Case cases[] = {
      {0, 0, true, true, false, "補正区分が設定されていません"},
      {1, 0, false, true, true, "切土補正区分が設定されていません"},
      {0, 1, true, false, true, "盛土補正区分が設定されていません"},
      {0, 0, false, true, true, nullptr},
      {0, 0, true, false, true, nullptr},
  };
  for (const Case& t : cases) {
    DskRoute r;
    r.ros.KIRIHOSE = t.kirihose;
    r.ros.MORIHOSE = t.morihose;
    if (t.cut) r.item("c", ShuCut, r.kub("C", 0), t.placed ? 1 : 0);
    if (t.fill) r.item("f", ShuFill, r.kub("F", 1), t.placed ? 1 : 0);
    // A slope item counts as neither cut nor fill, so it must not change the outcome.
    r.item("slope", ShuSlope, 1);
    DskColumns c;
    const std::optional<QString> refusal = Dsk_Group(r.ros, 4, c);
    if (t.message) {
      EXPECT_EQ(refusal.value_or("-"), QString::fromUtf8(t.message));
    } else {
      EXPECT_FALSE(refusal) << refusal->toStdString();
    }
  }
}
