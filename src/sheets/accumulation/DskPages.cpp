/*
 * Counts row slots and pages over the station range and calls the drawing hooks in page order,
 * computing each station before its row is drawn.
 */
#include "sheets/accumulation/DskPages.h"

#include <algorithm>

bool DskPages::run() {
  DskPageNo = 1;
  DskRowsLeft = rows;
  bool pageBreak = false;
  const Long last = calc.setup.last;
  for (Long n = calc.setup.first; n <= last; ++n) {
    if (!next()) return false;
    if (DskRowsLeft == 0) DskRowsLeft = rows;
    if (DskRowsLeft == rows && calc.printedStation(n)) {
      head();
      ++DskPageNo;
    }
    pageBreak = false;
    calc.station(n);
    if (!calc.printed) continue;
    row(rows - DskRowsLeft + 1);
    --DskRowsLeft;
    if (DskRowsLeft > 1) continue;
    // With rows 5, 4 printed stations end here on one page with the total; 8 give two subtotals
    // and a third page for the total.
    if (n < last || DskPageNo > 2) {
      subtotal(true);
      calc.clearPage();
    } else {
      total();
    }
    --DskRowsLeft;
    pageEnd(false);
    pageBreak = true;
  }
  if (DskRowsLeft == 0 && DskPageNo == 2) return true;
  // With rows 5 and 6 printed stations, 3 slots are left; cut to 2, they take the subtotal and the
  // total.
  DskRowsLeft = std::min<Long>(DskRowsLeft, 2);
  if (DskRowsLeft > 0 && DskPageNo > 2) {
    subtotal(false);
    calc.clearPage();
    --DskRowsLeft;
  }
  if (pageBreak) {
    head();
    ++DskPageNo;
  }
  total();
  --DskRowsLeft;
  pageEnd(true);
  return true;
}
