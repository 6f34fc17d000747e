/*
 * Writes and reads grid cells through free functions, then fits columns to their content. Writing
 * or reading leaves the grid's Row and Col on the cell addressed, while the active cell, where the
 * cursor stands, moves only on an explicit action. The cell functions take either one grid or an
 * array of grids with an index.
 */
#include "route/common/ui/SsCell.h"

#include <gtest/gtest.h>

namespace {

SsGrid& sized(SsGrid& g, int rows, int cols) {
  g.setMaxCols(cols);
  g.setMaxRows(rows);
  return g;
}

} // namespace

TEST(SsCell, WritesAndReadsLeaveTheCellAddressedButTheCursorWhereItWas) {
  SsGrid g;
  sized(g, 3, 3).setActiveCell(1, 1);
  SsSetText(g, 2, 3, QStringLiteral("60"));
  EXPECT_EQ(g.text(2, 3), QStringLiteral("60"));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 3);
  SsSetText(g, 2, 0, QStringLiteral("(2)")); // the row header
  EXPECT_EQ(SsGetCell(g, 2, 0).toString(), QStringLiteral("(2)"));
  EXPECT_EQ(SsGetCell(g, 2, 3).toString(), QStringLiteral("60"));
  EXPECT_EQ(g.ActiveRow(), 1);
  EXPECT_EQ(g.ActiveCol(), 1);
  SsSetAction(g, 3, 2, SsActionActiveCell);
  EXPECT_EQ(g.ActiveRow(), 3);
  EXPECT_EQ(g.ActiveCol(), 2);
}

TEST(SsCell, GetCellBeyondTheGridIsEmptyButStillAddressesTheCell) {
  SsGrid g;
  sized(g, 3, 2);
  SsSetText(g, 3, 2, QStringLiteral("last"));
  // One row too far, one column too far, and both. The answer is an invalid QVariant, which still
  // converts to an empty string.
  const std::pair<int, int> outside[] = {{4, 1}, {1, 3}, {4, 3}};
  for (auto [row, col] : outside) {
    const QVariant v = SsGetCell(g, row, col, 0);
    EXPECT_FALSE(v.isValid()) << row << "," << col;
    EXPECT_EQ(v.toString(), QString());
    EXPECT_EQ(g.Row(), row);
    EXPECT_EQ(g.Col(), col);
  }
  EXPECT_EQ(SsGetCell(g, 3, 2).toString(), QStringLiteral("last"));
}

TEST(SsCell, KindsOfGetCellAndValues) {
  SsGrid g;
  sized(g, 2, 3);
  // A row of -1 covers the whole column, so the check boxes of rows 1 and 2 both come from this
  // call.
  g.setCellType(SsBlock(-1, 2), SsCellType::CheckBox);
  g.setComboList(SsBlock(-1, 3), {QStringLiteral(" "), QStringLiteral("＋"), QStringLiteral("－")});
  SsSetText(g, 1, 1, QStringLiteral("abc"));
  SsSetValue(g, 1, 2, true);
  SsSetValue(g, 2, 2, 0);
  SsSetValue(g, 1, 3, 2);
  struct Case {
    int row, col, kind;
    QVariant expected;
  };
  // Kind 0 gives the text shown, 1 the stored value as text, and 2 the list index, or -1 where
  // nothing is chosen or the cell has no list. Kind 7 reads a text cell like kind 0. Combo entries
  // count from 0, so value 2 shows the third entry, "－".
  const Case cases[] = {
      {1, 1, 0, QStringLiteral("abc")},
      {1, 1, 1, QStringLiteral("abc")},
      {1, 1, 2, -1},
      {1, 1, 7, QStringLiteral("abc")},
      {1, 2, 1, QStringLiteral("1")},
      {2, 2, 1, QStringLiteral("0")},
      {1, 3, 0, QStringLiteral("－")},
      {1, 3, 1, QStringLiteral("2")},
      {1, 3, 2, 2},
      {2, 3, 2, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SsGetCell(g, c.row, c.col, c.kind), c.expected)
        << c.row << "," << c.col << " kind " << c.kind;
}

TEST(SsCell, ArrayOfGridsPicksTheIndexedGrid) {
  SsGrid a, b;
  sized(a, 2, 2);
  sized(b, 2, 2);
  SsGrid* const grids[] = {&a, &b};
  // The last argument picks the grid, counted from 0, so 1 means b, and a must stay empty.
  SsSetText(grids, 1, 2, QStringLiteral("b"), 1);
  EXPECT_EQ(b.text(1, 2), QStringLiteral("b"));
  EXPECT_EQ(a.text(1, 2), QString());
  EXPECT_EQ(SsGetCell(grids, 1, 2, 0, 1).toString(), QStringLiteral("b"));
  SsSetAction(grids, 1, 2, SsActionClearText, 1);
  EXPECT_EQ(b.text(1, 2), QString());
}

// With 3 columns the walk ends at the last one; with 40 it ends at 31, and columns 32 to 40 keep
// their width of 20. That starting width is far from any fitted one, so an untouched column is
// easy to tell.
TEST(SsAutoColWidth, WalksTheColumnsUpToTheLastOrColumn31) {
  for (int cols : {3, 40}) {
    SsGrid g;
    sized(g, 2, cols);
    for (int c = 1; c <= cols; ++c)
      g.setColWidth(c, 20);
    SsSetText(g, 2, 1, QStringLiteral("00000"));
    SsAutoColWidth(g);
    EXPECT_NEAR(g.ColWidth(1), 6, 0.05) << cols;
    const int last = std::min(cols, 31);
    // The empty columns fit their headings of one or two letters.
    for (int c = 2; c <= last; ++c) {
      EXPECT_GE(g.ColWidth(c), 2) << cols << " col " << c;
      EXPECT_LT(g.ColWidth(c), 4) << cols << " col " << c;
    }
    for (int c = last + 1; c <= cols; ++c)
      EXPECT_DOUBLE_EQ(g.ColWidth(c), 20) << cols << " col " << c;
  }
}

TEST(SsAutoColWidth, OneColumnAndTheRowHeaders) {
  SsGrid g;
  sized(g, 2, 3);
  for (int c = 0; c <= 3; ++c)
    g.setColWidth(c, 20);
  SsSetText(g, 1, 0, QStringLiteral("000"));
  // Naming a column fits that one alone: the empty column 2 shrinks to 2 while its neighbours keep
  // 20.
  SsAutoColWidth(g, 2);
  EXPECT_DOUBLE_EQ(g.ColWidth(2), 2);
  EXPECT_DOUBLE_EQ(g.ColWidth(1), 20);
  EXPECT_DOUBLE_EQ(g.ColWidth(0), 20);
  // The -1 fits the row header column along with column 3, whose new width of 2 is checked at the
  // very end.
  SsAutoColWidth(g, 3, -1);
  EXPECT_NEAR(g.ColWidth(0), g.MaxTextColWidth(0), 1e-9);
  EXPECT_GT(g.ColWidth(0), 2.5); // "000" is wider than the default row number
  EXPECT_DOUBLE_EQ(g.ColWidth(1), 20);
  SsAutoColWidth(g, 9); // beyond the grid: nothing, no failure
  EXPECT_DOUBLE_EQ(g.ColWidth(3), 2);
}
