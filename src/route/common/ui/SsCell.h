#pragma once
// One-step access to a cell of a grid: each helper first addresses the cell (Row, then Col)
// and then reads, writes or acts on it. A window with several grids passes them all and the
// index of the grid meant.
#include "route/common/ui/SsGrid.h"

#include <QVariant>
#include <optional>
#include <span>

using SsGrids = std::span<SsGrid* const>;

void SsSetText(SsGrid& ss, int row, int col, const QString& text);
void SsSetText(SsGrids ss, int row, int col, const QString& text, int index);

// The value of a check box (non-zero: checked) or the position of a combo-box entry.
void SsSetValue(SsGrid& ss, int row, int col, const QVariant& value);

void SsSetAction(SsGrid& ss, int row, int col, int action);
void SsSetAction(SsGrids ss, int row, int col, int action, int index);

// kind 0: Text, 1: Value, 2: TypeComboBoxCurSel, any other: Text. An empty value when the
// row is beyond MaxRows or the column beyond MaxCols; the cell stays addressed even then.
QVariant SsGetCell(SsGrid& ss, int row, int col, int kind = 0);
QVariant SsGetCell(SsGrids ss, int row, int col, int kind, int index);

// Fits column widths to their texts: the row headers when headerFlag is -1, then the given
// column, or without one the columns 1, 2, ... up to the last one or column 31.
void SsAutoColWidth(SsGrid& ss, std::optional<int> col = std::nullopt, int headerFlag = 0);
