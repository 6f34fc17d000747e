#pragma once
// The logical page extent of a sheet-style file: the key SCALE, four numbers x1, y1, x2, y2
// separated by commas, which the print layer stretches over the page.
#include <QString>

struct SheetScale {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  // Takes a SCALE value; one with fewer than four fields leaves the extent empty.
  void take(const QString& value);
  // An extent with a width and a height; without one a sheet cannot be laid out.
  bool usable() const { return x1 != x2 && y1 != y2; }
};
