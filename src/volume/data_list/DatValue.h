#pragma once
// The printed text of one stored value of the data list.
#include "route/RosData.h"

#include <QString>

struct DatValue {
  QString text;
  Integer decimals = 0; // decimals the text was formatted with
  bool bar = false;     // the zero text MENBAR
  bool itemKeta0 = false; // formatted with the item's own decimals, which are 0
};

// The value text of an item side at a station; empty when the station holds no such cell.
QString Dat_CellText(const RosData& ros, Long st, Long item, Integer side);

// An area or length with the item's own decimals (DANKKOU on) or DANKETA, rounded half up.
QString Dat_AreaText(const RosData& ros, double v, Long item);

// The printed text of the stored value. With fill on, a value that is not a number is taken
// from the value set MENBA names. Zero (or no number) prints menbar; deductions print as
// volumes with DORKETA decimals.
DatValue Dat_ValueText(const RosData& ros, Long st, Long item, Integer side, bool fill, const QString& menbar);
