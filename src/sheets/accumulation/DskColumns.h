#pragma once
// The class columns of the earth accumulation sheet: the correction classes grouped into
// cut columns (group 1) and fill columns (group 2), each with the items it sums.
#include "route/RosData.h"

#include <QString>
#include <optional>
#include <vector>

struct DskColRec {
  std::vector<Long> KOU{0}; // item numbers from entry 1, ascending; entry 0 unused
  Integer UME = 0;          // 1: the backfill class (cut columns only)
};

struct DskColumns {
  // COL(g) holds the columns of group g from entry 1; a group without a class keeps one
  // placeholder column 1 that names no item and class 0.
  Arr1<std::vector<DskColRec>, 2> COL;
  Arr1<std::vector<Long>, 2> DskKubNo; // class number of column n of group g; 0 for a placeholder
  Integer DskKiriCnt = 0, DskMoriCnt = 0;
  Integer DskUmeCol = 0; // the last cut column flagged as backfill, 0 when none
  Integer DskUmeCnt = 0; // cut columns flagged as backfill

  Integer count(Integer g) const { return g == 1 ? DskKiriCnt : DskMoriCnt; }
  Integer DskKubCnt() const { return Integer(DskKiriCnt + DskMoriCnt); }
  // Columns a walk over group g visits: at least the placeholder.
  Integer visited(Integer g) const { return count(g) > 0 ? count(g) : Integer(1); }
  const DskColRec& col(Integer g, Integer j) const { return COL[g][std::size_t(j)]; }
  Long kubNo(Integer g, Integer j) const { return DskKubNo[g][std::size_t(j)]; }
};

// Groups the classes by the items placed on sheet `sheetKind` (PJUN above 0, an area or
// deduction kind): class after class, each class that holds such an item gets a column of
// its kind's group. Empty on success, else the refusal: no column at all, or no column in a
// group whose rates apply.
std::optional<QString> Dsk_Group(const RosData& ros, Integer sheetKind, DskColumns& out);
