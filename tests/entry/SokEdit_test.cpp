/*
 * Tests one cell edit in the station sheet from start to finish. SokEditOpen supplies the starting
 * text and may store a default; SokEditStore checks, converts and stores what was typed, or
 * returns nothing and leaves the route as it was. SokPutBack then gives the text to restore after
 * a refusal, and SokNextCell finds where the cursor goes.
 */
#include "EntryRoute.h"
#include "entry/SokEdit.h"

#include <gtest/gtest.h>

namespace {

QString cellsOf(const RosData& ros, Long r, int c) { return SokCellText(ros, r, c); }

// The reader holds the route by reference, so it sees values stored by earlier steps of a test.
SokOpened open(RosData& ros, Long row, int col) {
  return SokEditOpen(ros, [&](Long r, int c) { return cellsOf(ros, r, c); }, row, col);
}

constexpr Integer kTruncate = 10; // SokKyoRud 1 as the program holds it

} // namespace

TEST(SokEditOpen, StoresDefaultsAndStartsFromTheStoredText) {
  RosData r = entryRoute();
  addStations(r, {{"NO.", "0", "0", "0"}});
  // The prefix is only shown; the number is stored at once.
  SokOpened o = open(r, 2, ColName1);
  EXPECT_EQ(o.cellText, "NO.");
  EXPECT_FALSE(o.defaultStored);
  EXPECT_EQ(Sdget(r, 2, ColName1), "");
  Sdset(r, 2, ColName1, QStringLiteral("NO."));
  // The number depends on the prefix stored just before: stake 0 lies above, so 1 is proposed.
  o = open(r, 2, ColName2);
  EXPECT_TRUE(o.defaultStored);
  EXPECT_EQ(o.cellText, "1");
  EXPECT_EQ(Sdget(r, 2, ColName2), "1");
  EXPECT_EQ(r.SOKCNT, 1); // the entry row is not a station yet
  // A stored field is shown trimmed and gets no default.
  Sdset(r, 1, ColTankyo, QStringLiteral(" 12.34567 "));
  o = open(r, 1, ColTankyo);
  EXPECT_EQ(o.cellText, "12.34567");
  EXPECT_FALSE(o.defaultStored);
}

TEST(SokEditStore, DistancesAreRoundedOrRefused) {
  struct Case {
    int col;
    const char* typed;
    std::optional<QString> stored;
  } cases[] = {
      {ColTankyo, "12.3456", "12.345"}, {ColTankyo, " 7 ", "7.000"}, {ColTankyo, "-5", std::nullopt},
      {ColTankyo, "", std::nullopt},    {ColTankyo, "abc", std::nullopt}, {ColTuikyo, "-5", "-5.000"},
      {ColTuikyo, "1+2", std::nullopt}, {ColTankyo, "1e400", std::nullopt}, {ColTuikyo, "-1e400", std::nullopt},
  };
  // A single distance may not be negative, but an added distance may. Blanks, sums such as 1+2 and
  // numbers too large for a double are refused, and the old 1.000 remains. With truncation 12.3456
  // becomes 12.345, not 12.346.
  for (const Case& c : cases) {
    RosData r = entryRoute();
    addStations(r, {{"NO.", "0", "1.000", "1.000"}, {"NO.", "1", "20.000", "21.000"}});
    const auto s = SokEditStore(r, 1, c.col, QString::fromUtf8(c.typed), kTruncate);
    EXPECT_EQ(s.has_value(), c.stored.has_value()) << c.typed;
    EXPECT_EQ(Sdget(r, 1, c.col), c.stored.value_or("1.000")) << c.typed;
    if (s) {
      EXPECT_EQ(s->cellDist, c.stored);
      // A single distance typed in row 1 gives row 2 here, an added distance gives row 1 itself.
      EXPECT_EQ(s->calAutoRow, c.col == ColTankyo ? 2 : 1);
    }
  }
  RosData r = entryRoute();
  addStations(r, {{"NO.", "0", "", ""}});
  // An empty field is put back empty, not as a formatted zero.
  EXPECT_EQ(SokPutBack(r, 1, ColTankyo, kTruncate), "");
  Sdset(r, 1, ColTankyo, QStringLiteral("2.34567"));
  EXPECT_EQ(SokPutBack(r, 1, ColTankyo, kTruncate), "2.345");
  // Mode 40 rounds the same 2.34567 up where truncation gave 2.345.
  EXPECT_EQ(SokPutBack(r, 1, ColTankyo, 40), "2.346");
}

TEST(SokEditStore, NamesAreSplitFittedOrRefused) {
  struct Case {
    int col;
    const char* typed;
    const char* name1;
    const char* name2;
    std::optional<QString> cell1, cell2;
    bool signSplit;
  } cases[] = {
      {ColName1, "+12.5", "+", "12.5", "+", "12.5", true},
      {ColName1, "＋12.5", "+", "12.5", "+", "12.5", false},
      {ColName1, "-3", "-", "3", "-", "3", true},
      {ColName1, "－", "-", "old", "-", std::nullopt, false},
      {ColName1, "no.", "NO.", "old", "NO.", std::nullopt, false},
      {ColName1, "ZZ", "ZZ", "old", "ZZ", std::nullopt, false},
      {ColName1, "", "", "old", std::nullopt, std::nullopt, false},
      {ColName2, "+5", "old", "+5", std::nullopt, std::nullopt, false},
      {ColName2, "ec.", "old", "EC.", std::nullopt, std::nullopt, false},
  };
  // A sign typed in the prefix column is split from its number, and full-width signs become plain
  // ones; signSplit is set only for the plain sign. A sign alone leaves the old number in place.
  // In the number column +5 stays whole. Known prefixes take their listed spelling, so "no."
  // becomes "NO.", and unknown ones such as ZZ are kept. An empty cell1 or cell2 means that no new
  // text is reported for that cell.
  for (const Case& c : cases) {
    RosData r = entryRoute();
    addStations(r, {{"old", "old", "", ""}});
    const auto s = SokEditStore(r, 1, c.col, QString::fromUtf8(c.typed), kTruncate);
    ASSERT_TRUE(s) << c.typed;
    EXPECT_EQ(Sdget(r, 1, ColName1), QString::fromUtf8(c.name1)) << c.typed;
    EXPECT_EQ(Sdget(r, 1, ColName2), QString::fromUtf8(c.name2)) << c.typed;
    EXPECT_EQ(s->cell1, c.cell1) << c.typed;
    EXPECT_EQ(s->cell2, c.cell2) << c.typed;
    EXPECT_EQ(s->signSplit, c.signSplit) << c.typed;
    // Names alone ask for no recalculation, hence row 0.
    EXPECT_EQ(s->calAutoRow, 0);
  }
}

TEST(SokEditStore, RefusesNamesTheRouteFileCannotKeep) {
  for (int col : {ColName1, ColName2}) {
    RosData r = entryRoute();
    addStations(r, {{"NO.", "1", "", ""}});
    // The comma is what makes the name unacceptable; both columns refuse it and keep their stored
    // text.
    EXPECT_FALSE(SokEditStore(r, 1, col, QStringLiteral("A,B"), kTruncate));
    EXPECT_EQ(Sdget(r, 1, col), col == ColName1 ? "NO." : "1");
    EXPECT_EQ(SokPutBack(r, 1, col, kTruncate), col == ColName1 ? "NO." : "1");
  }
}

TEST(SokNextCell, SkipsLockedCellsInReadingOrder) {
  // Column 4 locked, as when single distances are typed.
  auto locked = [](Long, int c) { return c == ColTuikyo; };
  EXPECT_EQ(SokNextCell(locked, 1, ColName1, 3), std::pair(Long(1), int(ColName2)));
  EXPECT_EQ(SokNextCell(locked, 1, ColTankyo, 3), std::pair(Long(2), int(ColName1)));
  EXPECT_EQ(SokNextCell(locked, 3, ColTankyo, 3), std::nullopt);
  // Column 0 lies before the first cell, so the search can begin at the row's own prefix.
  EXPECT_EQ(SokNextCell(locked, 4, 0, 4), std::pair(Long(4), int(ColName1)));
}
