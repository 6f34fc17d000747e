/*
 * Splits a SCALE text into the extent's numbers; too few fields reset an earlier extent to zeros,
 * which usable() rejects.
 */
#include "volume/SheetScale.h"

#include "output/StyleFile.h"
#include "route/common/Format.h"

void SheetScale::take(const QString& value) {
  const QStringList f = StyleSplitCsv(value);
  if (f.size() < 4) {
    *this = SheetScale{};
    return;
  }
  x1 = Val(f[0]);
  y1 = Val(f[1]);
  x2 = Val(f[2]);
  y2 = Val(f[3]);
}
