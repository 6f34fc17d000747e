/*
 * Stores the item and class volumes in flat arrays and reads the working data with bounds checks.
 * Reads outside a table or list give an empty cell or 0, and writes outside a table are dropped,
 * so callers may ask before anything has been built. Each table must be reset to its counts before
 * set has an effect. Numbers pass through CleanDbl on the way in, so value and text start from the
 * same stored figure.
 */
#include "movement/IdoState.h"

#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <QVariant>

namespace {

QString cellText(const IdoVolCell& c) { return c ? VTrim(QVariant(*c)) : QString(); }

} // namespace

void IdoKouVolTable::reset(Long kouCount, Long sokCount) {
  kouCnt = std::max<Long>(kouCount, 0);
  sokCnt = std::max<Long>(sokCount, 0);
  cells.assign(size_t(2) * size_t(kouCnt + 1) * size_t(sokCnt + 1), std::nullopt);
}

IdoVolCell IdoKouVolTable::cell(Integer s, Long k, Long t) const {
  if (s < 1 || s > 2 || k < 0 || k > kouCnt || t < 0 || t > sokCnt || cells.empty()) return std::nullopt;
  // Value set is the outermost index, then item, then station. With 3 items and 10 stations, cell
  // (2, 1, 4) is at (1 * 4 + 1) * 11 + 4 = 59 of 88 cells. set uses the same formula, and the two
  // must stay alike.
  return cells[(size_t(s - 1) * size_t(kouCnt + 1) + size_t(k)) * size_t(sokCnt + 1) + size_t(t)];
}

QString IdoKouVolTable::text(Integer s, Long k, Long t) const { return cellText(cell(s, k, t)); }

void IdoKouVolTable::set(Integer s, Long k, Long t, IdoVolCell v) {
  if (s < 1 || s > 2 || k < 0 || k > kouCnt || t < 0 || t > sokCnt || cells.empty()) return;
  cells[(size_t(s - 1) * size_t(kouCnt + 1) + size_t(k)) * size_t(sokCnt + 1) + size_t(t)] =
      v ? IdoVolCell(CleanDbl(*v)) : std::nullopt;
}

void IdoKubVolTable::reset(Long sokCount, Long kubCount) {
  sokCnt = std::max<Long>(sokCount, 0);
  kubCnt = std::max<Long>(kubCount, 0);
  cells.assign(size_t(sokCnt + 1) * size_t(kubCnt + 1) * 4, std::nullopt);
}

IdoVolCell IdoKubVolTable::cell(Long e, Long k, Integer s, Integer stage) const {
  if (e < 1 || e > sokCnt || k < 1 || k > kubCnt || s < 1 || s > 2 || stage < 1 || stage > 2) return std::nullopt;
  // No test for an empty vector is needed: before the first reset both counts are 0, and e and k
  // must be at least 1.
  return cells[((size_t(e) * size_t(kubCnt + 1) + size_t(k)) * 2 + size_t(s - 1)) * 2 + size_t(stage - 1)];
}

QString IdoKubVolTable::text(Long e, Long k, Integer s, Integer stage) const {
  return cellText(cell(e, k, s, stage));
}

void IdoKubVolTable::set(Long e, Long k, Integer s, Integer stage, IdoVolCell v) {
  if (e < 1 || e > sokCnt || k < 1 || k > kubCnt || s < 1 || s > 2 || stage < 1 || stage > 2) return;
  cells[((size_t(e) * size_t(kubCnt + 1) + size_t(k)) * 2 + size_t(s - 1)) * 2 + size_t(stage - 1)] =
      v ? IdoVolCell(CleanDbl(*v)) : std::nullopt;
}

IdoState& Ido() {
  static IdoState state;
  return state;
}

double IdoAt(const std::vector<double>& v, Long i) {
  return i >= 0 && i < Long(v.size()) ? v[size_t(i)] : 0.0;
}

// With 2 cut classes, position 2 reads row 2 of column 1 and position 3 reads row 1 of column 2.
// Position 0 or below gives 0.
Long IdoKubAt(const IdoState& st, Long j) {
  const bool cut = j <= st.IdoKiriCnt;
  const Long pos = cut ? j : j - st.IdoKiriCnt;
  if (pos < 1 || pos >= Long(st.IdoKubList.size())) return 0;
  return st.IdoKubList[size_t(pos)][cut ? 1 : 2];
}
