/*
 * Addresses a cell of a grid and then works on it in one call. The addressed row and column are
 * state of the grid and stay changed afterwards, also after a read, so later calls that use the
 * addressed cell see the new one.
 */
#include "route/common/ui/SsCell.h"

#include <algorithm>

namespace {

SsGrid& select(SsGrid& ss, int row, int col) {
  ss.setRow(row);
  ss.setCol(col);
  return ss;
}

} // namespace

void SsSetText(SsGrid& ss, int row, int col, const QString& text) {
  select(ss, row, col).setText(text);
}

void SsSetText(SsGrids ss, int row, int col, const QString& text, int index) {
  // The index must lie within the span, which does not check it.
  SsSetText(*ss[std::size_t(index)], row, col, text);
}

void SsSetValue(SsGrid& ss, int row, int col, const QVariant& value) {
  // QVariant would turn a bool into "true" or "false"; the grid gets "1" or "0".
  const QVariant v = value.typeId() == QMetaType::Bool ? QVariant(value.toBool() ? 1 : 0) : value;
  select(ss, row, col).setValue(v.toString());
}

void SsSetAction(SsGrid& ss, int row, int col, int action) {
  select(ss, row, col).setAction(action);
}

void SsSetAction(SsGrids ss, int row, int col, int action, int index) {
  SsSetAction(*ss[std::size_t(index)], row, col, action);
}

QVariant SsGetCell(SsGrid& ss, int row, int col, int kind) {
  select(ss, row, col);
  if (row > ss.MaxRows() || col > ss.MaxCols()) return {};
  switch (kind) {
  case 1: return ss.Value();
  case 2: return ss.TypeComboBoxCurSel();
  default: return ss.Text();
  }
}

QVariant SsGetCell(SsGrids ss, int row, int col, int kind, int index) {
  return SsGetCell(*ss[std::size_t(index)], row, col, kind);
}

void SsAutoColWidth(SsGrid& ss, std::optional<int> col, int headerFlag) {
  if (headerFlag == -1) ss.setColWidth(0, ss.MaxTextColWidth(0));
  if (col) {
    // An empty column measures 0 and becomes 2 wide: at least 1, plus 1 to spare.
    ss.setColWidth(*col, std::max(ss.MaxTextColWidth(*col), 1.0) + 1);
    return;
  }
  for (int c = 1; c <= 31; ++c)
    if (!ss.setColWidth(c, std::max(ss.MaxTextColWidth(c), 1.0) + 1)) break;
}
