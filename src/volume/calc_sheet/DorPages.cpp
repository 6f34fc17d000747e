/*
 * Walks item groups, stations and pages, leaving all drawing to the hooks of the derived class. A
 * page is opened only by a station or closing line that needs it.
 */
#include "volume/calc_sheet/DorPages.h"

#include "route/common/Figures.h"

bool DorPages::run() {
  const Long n = calc.count;
  for (Long g = 1; g <= calc.highest; g += calc.perGroup) {
    calc.beginGroup(g);
    Long left = rows;
    bool open = false;
    for (Long s = calc.first; s <= calc.last; ++s) {
      if (!next()) return false;
      if (!open) {
        pageHead();
        open = true;
        left = rows;
      }
      calc.station(s);
      FigurePlace(calc.name);
      row(rows - left);
      if (--left > 1) continue;
      bool totalled = false;
      if (n > rows - 1 || s != calc.last) {
        subtotal(true);
        calc.clearPage();
      }
      if (n < rows && s == calc.last) {
        total();
        totalled = true;
      }
      pageEnd(true, !totalled || calc.moreGroups());
      open = false;
    }
    if (n + 1 == rows) continue; // the range filled one page, whose total is out already
    // With rows 5, 8 stations fill two subtotalled pages and the total gets a page alone; 10
    // stations leave a third page open for subtotal and total.
    if (!open) {
      pageHead();
    } else if (n > rows - 1) {
      subtotal(false);
      calc.clearPage();
    }
    total();
    pageEnd(false, calc.moreGroups());
  }
  return true;
}
