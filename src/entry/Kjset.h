#pragma once
// The output-order dialog's lists: for each of its eight sheet columns the item rows at each
// position, the number of positions in use, and what OK writes back into the item grid's
// order columns.
#include "entry/KouSet.h"

#include <QString>
#include <array>
#include <vector>

inline constexpr int kKjSheets = 8;

// A sheet column of the dialog.
struct KjSheet {
  QString Caption; // row 0 of its name column
  int Order;       // index of its order among the item grid's columns 8..17 (0..9)
  QString Label;   // lblkjset(1)
  bool Blank;      // "空白(&S)" enabled
  bool UpDown;     // "上に(&U)" and "下に(&D)" enabled
  bool DropsLength; // slope-length and base-width items are dropped on OK
};
const KjSheet& KjSheetInfo(int j);

using KouOrders = std::array<QString, kKouOrders>;

class KjOrder {
public:
  // The lists as the item rows' order texts place them (row i of the grid is orders[i - 1]).
  explicit KjOrder(const std::vector<KouOrders>& orders);

  int Rows() const { return rows_; }              // rows of the order grid
  int Count(int j) const { return count_[std::size_t(j)]; } // KjPosCount
  Long Item(int j, int row) const;                // item row at a position; 0 for a blank
  bool Used(int j, Long item) const;              // the item holds a position up to Count(j)

  // With sync on, every change of sheet column 0 is made in all eight.
  bool Sync() const { return sync_; }
  void SetSync(bool on);

  // Each returns the row that becomes the active row, or 0 when nothing changed.
  int Append(int j, Long item); // nothing for an item already used
  int Blank(int j);
  void ClearAll(int j);
  int Up(int j, int row);
  int Down(int j, int row);
  // Deletes the position at row; only a row up to Count(j) lowers the count.
  int Delete(int j, int row);

  // OK: the order columns renumbered 1, 2, 3 ... per sheet; slope-length and base-width items
  // ("法長", "敷幅" in kinds) dropped from the sheets that cannot print them (dropped is set).
  std::vector<KouOrders> Store(const QStringList& kinds, bool& dropped) const;

private:
  std::vector<int> columns(int j) const; // the columns a change of sheet j touches
  void grow(int rows);
  void syncMencho();
  void rowsSet();

  int rows_ = 0;
  std::array<int, kKjSheets> count_{};
  std::array<std::vector<Long>, kKjSheets> cells_; // rows 0..rows_
  bool sync_ = false;
};
