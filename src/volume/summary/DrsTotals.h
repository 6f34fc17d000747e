#pragma once
// The item totals of the volume summary over a station range and their placing into the
// cut, fill, slope and base columns. One computation serves the printed and the text sheet.
#include "route/RosData.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

// DrsVol: the total of the item at each output position of the sheet for each value set.
struct DrsTotals {
  Long n = 0;               // GetMaxPjun(3)
  std::vector<Long> items;  // 1..n: the item at the position, -1 none
  std::vector<double> vol;  // (position, value set)

  double DrsVol(Integer s, Long p) const { return vol[size_t(p) * 2 + size_t(s - 1)]; }
  double& DrsVol(Integer s, Long p) { return vol[size_t(p) * 2 + size_t(s - 1)]; }
};

enum class DrsCalcStatus { Done, Cancelled, BadMethod, NoRadius };
struct DrsCalcResult {
  DrsCalcStatus status = DrsCalcStatus::Done;
  Long station = 0; // NoRadius: the curve station whose radius is 0
};

// Computes the totals over stations first..last for the value sets KOUPRN of DRS_PRN turns
// on, with centroid-corrected distances when JUSIN_TYPE is on. `cancelled` is asked once
// per station. A method other than 1 or 2 computes nothing.
DrsCalcResult Drs_ComputeTotals(const RosData& ros, Long first, Long last, DrsTotals& out,
                                const std::function<bool()>& cancelled = {});

// The message of a run the computation refused.
QString Drs_RefusalMsg(const RosData& ros, const DrsCalcResult& r);

// One row of a column: the item and its totals of value sets 1 and 2.
struct DrsCell {
  Long item = 0;
  std::array<double, 2> total{};
};

// DrsColumns with DrsColCount (the size of each column) and DrsHasBase.
struct DrsColumnTable {
  Integer columns = 4;
  std::array<std::vector<DrsCell>, 4> col;
  bool DrsHasBase = false;

  Long DrsColCount(Integer c) const { return Long(col[size_t(c - 1)].size()); }
  // The number of sheet rows: the longest column.
  Long rows() const;
  // The r-th item of column c, or nullptr.
  const DrsCell* at(Integer c, Long r) const;
};

// Places the items by kind: cut and cut deductions in column 1, fill and fill deductions in
// column 2, slope lengths in 3, base widths in 4, or in 3 with the slope lengths when
// `columns` is 3.
DrsColumnTable Drs_Columns(const RosData& ros, const DrsTotals& totals, Integer columns);
