#pragma once
// The walk of the earth accumulation sheet over its stations and pages, shared by the
// printed table, the mass-curve run and the text file. A page holds rows - 1 station rows
// and keeps its last slot for the closing row: the page subtotal, or the total when the
// range ends on its first page. After the last station come the subtotal of the last page
// (when more than one page was begun, in the slot above the last), a page of its own when
// the last row filled its page, and the total in the last slot.
#include "sheets/accumulation/DskCalc.h"

class DskPages {
public:
  DskPages(DskCalc& calc, Long rows) : calc(calc), rows(rows) {}
  virtual ~DskPages() = default;
  // Walks the range (KEIHOU 1 or 2); false when cancelled.
  bool run();
  // Pages begun by the walk.
  Long pagesBegun() const { return DskPageNo - 1; }

protected:
  DskCalc& calc;
  const Long rows;        // row slots per page, at least 2
  Long DskRowsLeft = 0;   // row slots left on the page
  Long DskPageNo = 1;     // pages begun plus 1

  // Before each station; false cancels the walk.
  virtual bool next() { return true; }
  // The heading of a page being begun.
  virtual void head() {}
  // The row of the station just computed, in row slot `slot` (1-based).
  virtual void row(Long /*slot*/) {}
  // The subtotal in the last slot (atFoot) or the one above it; the page sums are cleared
  // afterwards.
  virtual void subtotal(bool /*atFoot*/) {}
  // The total, in the last slot.
  virtual void total() {}
  // The end of a page: after its closing row, or after the closing rows of the range (last).
  virtual void pageEnd(bool /*last*/) {}
};
