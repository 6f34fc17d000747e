/*
 * Keeps eight parallel lists of item numbers, one per output sheet, and converts between them and
 * the order texts of the item grid. The constructor places items by their stored numbers, the edit
 * methods shift, swap or blank positions, and Store renumbers the result. All columns share one
 * length, rows_ + 1 with index 0 unused, while count_ holds the used length of each sheet. Code
 * that writes a new position must call grow first.
 */
#include "entry/Kjset.h"

#include "route/RosValue.h"
#include "route/common/Format.h"

#include <algorithm>

namespace {
// Positions beyond this are not placed (no order grid holds them).
constexpr Long kKjMaxRows = 32767;
} // namespace

// j must be 0 to 7, as it is not checked. Order is an index into KouOrders and not the sheet
// position: j = 6 uses index 8 and j = 7 index 9, so indices 6 and 7 belong to no sheet.
const KjSheet& KjSheetInfo(int j) {
  const QString order = QStringLiteral("出力順"), items = QStringLiteral("出力項目");
  static const std::array<KjSheet, kKjSheets> sheets{{
      {QStringLiteral("面積・長さ"), 0, QStringLiteral("使用順"), false, true, false},
      {QStringLiteral("ﾃﾞｰﾀﾘｽﾄ"), 1, order, true, true, false},
      {QStringLiteral("土量計算表"), 2, order, true, true, false},
      {QStringLiteral("土量集計表"), 3, order, false, true, false},
      {QStringLiteral("土積計算表"), 4, items, false, false, true},
      {QStringLiteral("ﾏｽｶｰﾌﾞ"), 5, items, false, false, true},
      {QStringLiteral("重心土量計算表"), 8, order, false, true, false},
      {QStringLiteral("移動計算"), 9, order, false, true, true},
  }};
  return sheets[std::size_t(j)];
}

// Item numbers count from 1. If three items have the orders 2, 0 and 1 on a sheet, position 1 gets
// item 3, position 2 gets item 1 and the count is 2. Unclaimed positions stay 0, and of two items
// with the same order the later one wins.
KjOrder::KjOrder(const std::vector<KouOrders>& orders) {
  for (auto& c : cells_) c.assign(1, 0);
  for (int j = 0; j < kKjSheets; ++j) {
    const int o = KjSheetInfo(j).Order;
    for (std::size_t i = 0; i < orders.size(); ++i) {
      const Long v = ToWhole<Long>(Val(orders[i][std::size_t(o)]));
      if (v > kKjMaxRows) continue;
      if (v > 0) {
        grow(int(v));
        cells_[std::size_t(j)][std::size_t(v)] = Long(i + 1);
      }
      count_[std::size_t(j)] = std::max(count_[std::size_t(j)], int(v));
    }
  }
}

Long KjOrder::Item(int j, int row) const {
  return row >= 1 && row <= rows_ ? cells_[std::size_t(j)][std::size_t(row)] : 0;
}

bool KjOrder::Used(int j, Long item) const {
  for (int k = 1; k <= Count(j); ++k)
    if (Item(j, k) == item) return true;
  return false;
}

void KjOrder::SetSync(bool on) {
  sync_ = on;
  syncMencho();
}

int KjOrder::Append(int j, Long item) {
  // Testing the item number first matters, because Used would find a blank position when asked for
  // item 0.
  if (item < 1 || Used(j, item)) return 0;
  const int p = ++count_[std::size_t(j)];
  grow(p);
  cells_[std::size_t(j)][std::size_t(p)] = item;
  syncMencho();
  return p;
}

int KjOrder::Blank(int j) {
  const int p = ++count_[std::size_t(j)];
  grow(p);
  for (int c : columns(j)) cells_[std::size_t(c)][std::size_t(p)] = 0;
  return p;
}

void KjOrder::ClearAll(int j) {
  for (int c : columns(j)) {
    std::fill(cells_[std::size_t(c)].begin(), cells_[std::size_t(c)].end(), 0);
    count_[std::size_t(c)] = 0;
  }
  rowsSet();
}

int KjOrder::Up(int j, int row) {
  if (row <= 1 || row > rows_) return 0;
  for (int c : columns(j)) std::swap(cells_[std::size_t(c)][std::size_t(row)], cells_[std::size_t(c)][std::size_t(row - 1)]);
  return row - 1;
}

int KjOrder::Down(int j, int row) {
  if (row < 1 || row >= rows_) return 0;
  for (int c : columns(j)) std::swap(cells_[std::size_t(c)][std::size_t(row)], cells_[std::size_t(c)][std::size_t(row + 1)]);
  return row + 1;
}

int KjOrder::Delete(int j, int row) {
  if (Count(j) < 1 || row < 1 || row > rows_) return 0;
  for (int c : columns(j)) {
    std::vector<Long>& col = cells_[std::size_t(c)];
    col.erase(col.begin() + row);
    // Keeps this column as long as the others until rowsSet trims them all together.
    col.push_back(0);
  }
  const int s = sync_ ? 0 : j;
  if (row <= Count(s)) {
    count_[std::size_t(s)] = std::max(Count(s) - 1, 0);
    if (sync_) count_.fill(count_[0]);
  }
  rowsSet();
  // The active row stays where it was or moves up to the last used position. It is 1 when only
  // other sheets still have rows, and 0 when the grid is empty.
  return std::max(std::min(Count(j), row), rows_ > 0 ? 1 : 0);
}

std::vector<KouOrders> KjOrder::Store(const QStringList& kinds, bool& dropped) const {
  dropped = false;
  std::vector<KouOrders> orders(std::size_t(kinds.size()));
  for (int j = 0; j < kKjSheets; ++j) {
    const KjSheet& sheet = KjSheetInfo(j);
    Long counter = 1;
    for (int k = 1; k <= rows_; ++k) {
      const Long n = Item(j, k);
      // Blanks take no number: positions holding 5, 0, 2 give item 5 the order 1 and item 2 the
      // order 2. Items on no position keep an empty text.
      if (n < 1 || n > Long(orders.size())) continue;
      const QString& kind = kinds[n - 1];
      if (sheet.DropsLength && (kind == u"法長" || kind == u"敷幅")) {
        dropped = true;
        continue;
      }
      orders[std::size_t(n - 1)][std::size_t(sheet.Order)] = QString::number(counter++);
    }
  }
  return orders;
}

std::vector<int> KjOrder::columns(int j) const {
  if (!sync_) return {j};
  std::vector<int> all(kKjSheets);
  for (int c = 0; c < kKjSheets; ++c) all[std::size_t(c)] = c;
  return all;
}

// Only lengthens; shortening is left to rowsSet.
void KjOrder::grow(int rows) {
  if (rows <= rows_) return;
  rows_ = rows;
  for (auto& c : cells_) c.resize(std::size_t(rows_) + 1, 0);
}

// With sync on, the lists of the other seven sheets are overwritten and cannot be recovered by
// switching it off.
void KjOrder::syncMencho() {
  if (sync_) {
    for (int j = 1; j < kKjSheets; ++j) {
      cells_[std::size_t(j)] = cells_[0];
      count_[std::size_t(j)] = count_[0];
    }
  }
  rowsSet();
}

// Cuts all columns to the longest count, so cells beyond it are lost.
void KjOrder::rowsSet() {
  rows_ = *std::max_element(count_.begin(), count_.end());
  for (auto& c : cells_) c.resize(std::size_t(rows_) + 1, 0);
}
