/*
 * Tests the output order of items on several sheets. A KjOrder is built from one row of order
 * texts per item and turns them into a list of item numbers for each sheet. The edits work on
 * those lists, and Store turns them back into order texts, leaving the KjOrder unchanged.
 */
#include "entry/Kjset.h"

#include <gtest/gtest.h>

namespace {

// Item rows whose order j (0..9) is given, other orders blank.
std::vector<KouOrders> orders(int j, std::initializer_list<const char*> values) {
  std::vector<KouOrders> rows;
  for (const char* v : values) {
    KouOrders o;
    o[std::size_t(j)] = QString::fromLatin1(v);
    rows.push_back(o);
  }
  return rows;
}

QStringList column(const std::vector<KouOrders>& rows, int j) {
  QStringList c;
  for (const KouOrders& o : rows) c << o[std::size_t(j)];
  return c;
}

// Rows() is the height of the grid over all sheets, so a shorter sheet reads as 0 past its last
// entry.
std::vector<Long> list(const KjOrder& k, int j) {
  std::vector<Long> v;
  for (int r = 1; r <= k.Rows(); ++r) v.push_back(k.Item(j, r));
  return v;
}

const QStringList kCuts{"切土", "切土", "切土", "切土"};

} // namespace

TEST(Kjset, SheetColumns) {
  EXPECT_EQ(KjSheetInfo(0).Caption, "面積・長さ");
  EXPECT_EQ(KjSheetInfo(6).Order, 8);
  // Sheets 6 and 7 use orders 8 and 9, because orders 6 and 7 have no sheet of their own.
  EXPECT_EQ(KjSheetInfo(7).Order, 9);
  EXPECT_EQ(KjSheetInfo(4).Label, "出力項目");
  EXPECT_FALSE(KjSheetInfo(5).UpDown);
  EXPECT_TRUE(KjSheetInfo(2).Blank);
  EXPECT_FALSE(KjSheetInfo(3).Blank);
}

// The texts put item 1 at position 1, item 2 at 5 and item 3 at 2, which leaves 3 and 4 blank.
// Store numbers only the filled positions, so item 2 comes back as 3.
TEST(Kjset, GapsLoadAsBlankPositionsAndOkClosesThem) {
  const KjOrder k(orders(1, {"1", "5", "2"}));
  EXPECT_EQ(k.Rows(), 5);
  EXPECT_EQ(k.Count(1), 5);
  EXPECT_EQ(list(k, 1), (std::vector<Long>{1, 3, 0, 0, 2}));
  bool dropped = true;
  const std::vector<KouOrders> out = k.Store(QStringList{"切土", "切土", "切土"}, dropped);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(column(out, 1), QStringList({"1", "3", "2"}));
  EXPECT_EQ(column(out, 0), QStringList({"", "", ""}));
}

TEST(Kjset, TheHigherRowTakesAPositionTwoItemsClaim) {
  // Items 1 and 2 both ask for position 1 and item 2 keeps it. "x" and "-2" give no position at
  // all, and after Store item 1 has no order.
  const KjOrder k(orders(0, {"1", "1", "x", "-2"}));
  EXPECT_EQ(list(k, 0), (std::vector<Long>{2}));
  bool dropped = false;
  EXPECT_EQ(column(k.Store(kCuts, dropped), 0), QStringList({"", "1", "", ""}));
}

TEST(Kjset, CoordinateAndCentroidSheetOrdersAreEmptiedOnOk) {
  std::vector<KouOrders> rows = orders(6, {"1", "2"});
  rows[0][7] = "1";
  const KjOrder k(rows);
  bool dropped = false;
  for (const KouOrders& o : k.Store({"切土", "切土"}, dropped))
    for (const QString& v : o) EXPECT_TRUE(v.isEmpty());
}

// Append and Blank return the row they filled, or 0 when the item is already listed. Up and Down
// return the new row, or 0 at the end of the list. A blank counts as an entry and can be swapped,
// but gets no number on Store.
TEST(Kjset, AppendBlankMoveAndClear) {
  KjOrder k(orders(2, {"", "", ""}));
  EXPECT_EQ(k.Append(2, 2), 1);
  EXPECT_EQ(k.Append(2, 2), 0); // already used
  EXPECT_EQ(k.Blank(2), 2);
  EXPECT_EQ(k.Append(2, 3), 3);
  EXPECT_TRUE(k.Used(2, 3));
  EXPECT_FALSE(k.Used(1, 3));
  EXPECT_EQ(list(k, 2), (std::vector<Long>{2, 0, 3}));
  EXPECT_EQ(k.Up(2, 1), 0);
  EXPECT_EQ(k.Down(2, 3), 0);
  EXPECT_EQ(k.Up(2, 3), 2);
  EXPECT_EQ(list(k, 2), (std::vector<Long>{2, 3, 0}));
  bool dropped = false;
  EXPECT_EQ(column(k.Store({"a", "b", "c"}, dropped), 2), QStringList({"", "1", "2"}));
  k.Append(0, 1);
  k.ClearAll(2);
  EXPECT_EQ(k.Count(2), 0);
  EXPECT_EQ(k.Count(0), 1);
  EXPECT_EQ(k.Rows(), 1);
}

TEST(Kjset, DeleteMovesTheFollowingEntriesUp) {
  KjOrder k(orders(0, {"1", "2", "3"}));
  EXPECT_EQ(k.Delete(0, 1), 1);
  EXPECT_EQ(list(k, 0), (std::vector<Long>{2, 3}));
  // The last row is removed, so the returned row drops from 2 to 1, the entry that is now last.
  EXPECT_EQ(k.Delete(0, 2), 1);
  EXPECT_EQ(list(k, 0), (std::vector<Long>{2}));
  EXPECT_FALSE(k.Used(0, 3));
}

TEST(Kjset, DeleteBelowTheLastEntryLeavesTheOtherEntriesInPlace) {
  KjOrder k(orders(0, {"1", "2", ""}));
  k.Append(1, 1); // sheet 1 holds one entry, the grid two rows
  // Row 2 exists in the grid but not on this sheet, so nothing is removed and the result points at
  // its last entry. Row 0 further down gives 0.
  EXPECT_EQ(k.Delete(1, 2), 1);
  EXPECT_EQ(k.Count(1), 1);
  EXPECT_EQ(k.Append(1, 3), 2);
  EXPECT_EQ(list(k, 1), (std::vector<Long>{1, 3}));
  EXPECT_EQ(k.Delete(1, 0), 0);
  EXPECT_EQ(k.Count(1), 2);
}

TEST(Kjset, SynchronisationRepeatsEveryChangeInAllSheets) {
  std::vector<KouOrders> rows = orders(0, {"2", "1", ""});
  rows[2][4] = "1";
  KjOrder k(rows);
  // Switching on copies the list of sheet 0 to all sheets, so the entry item 3 had elsewhere is
  // lost.
  k.SetSync(true);
  for (int j = 0; j < kKjSheets; ++j) {
    EXPECT_EQ(list(k, j), (std::vector<Long>{2, 1})) << j;
    EXPECT_EQ(k.Count(j), 2) << j;
  }
  k.Append(0, 3);
  // From {2, 1, 3} the first row goes, leaving {1, 3} on each sheet.
  k.Delete(0, 1);
  for (int j = 0; j < kKjSheets; ++j) {
    EXPECT_EQ(list(k, j), (std::vector<Long>{1, 3})) << j;
    EXPECT_EQ(k.Count(j), 2) << j;
  }
  k.SetSync(false); // the copies stay
  k.Append(1, 2);
  EXPECT_EQ(list(k, 1), (std::vector<Long>{1, 3, 2}));
  EXPECT_EQ(k.Count(0), 2);
}

// The second item is a length. Order 1 keeps it, while orders 4, 5 and 9 drop it and close the
// gap, so the third item moves from 3 to 2.
TEST(Kjset, LengthItemsAreDroppedFromSheetsThatCannotPrintThem) {
  std::vector<KouOrders> rows(3);
  for (int j : {1, 4, 5, 9})
    for (int i = 0; i < 3; ++i) rows[std::size_t(i)][std::size_t(j)] = QString::number(i + 1);
  const KjOrder k(rows);
  bool dropped = false;
  const std::vector<KouOrders> out = k.Store({"切土", "法長", "盛土"}, dropped);
  EXPECT_TRUE(dropped);
  EXPECT_EQ(column(out, 1), QStringList({"1", "2", "3"}));
  for (int j : {4, 5, 9}) EXPECT_EQ(column(out, j), QStringList({"1", "", "2"})) << j;
  k.Store({"切土", "敷幅", "盛土"}, dropped);
  EXPECT_TRUE(dropped);
  // Not every length name is dropped. The flag also has to return to false after the true of the
  // previous call.
  k.Store({"切土", "切控", "盛土"}, dropped);
  EXPECT_FALSE(dropped);
}
