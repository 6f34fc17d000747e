#pragma once
// The walk of the volume calculation sheet over its item groups, stations and pages, shared
// by the printed layouts and the text output. Each group runs through the whole station
// range on pages of its own; a page holds rows - 1 stations and keeps its last row for the
// closing lines: the page subtotal at the foot of a full page, and after the last station
// the subtotal of the last page (when the range took more than one page) and the total.
// A station's row has the station's name as the place of its figures (Figures.h); the
// closing lines name their label where each layout writes it.
#include "volume/calc_sheet/DorCalc.h"

class DorPages {
public:
  DorPages(DorCalc& calc, Long rows) : calc(calc), rows(rows) {}
  virtual ~DorPages() = default;
  // Outputs every group; false when the output was cancelled.
  bool run();

protected:
  DorCalc& calc;
  const Long rows; // row slots per page, at least 2

  // Called before each station; false cancels the output.
  virtual bool next() { return true; }
  // Heading of a page of the current group.
  virtual void pageHead() = 0;
  // The row of the station just computed in slot (0 for the first of a page).
  virtual void row(Long slot) = 0;
  // Page subtotal, in the last slot (atFoot) or the slot before it; the page sums are
  // cleared afterwards.
  virtual void subtotal(bool atFoot) = 0;
  // Group total, in the last slot.
  virtual void total() = 0;
  // End of a page: full when a station filled it; more when a page follows.
  virtual void pageEnd(bool full, bool more) = 0;
};
