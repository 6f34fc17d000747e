#include "digitizer/CoordText.h"

#include "route/common/Format.h"

#include <QVariant>

std::optional<double> CoordNumber(const QString& text) {
  if (!IsNumeric(text)) return std::nullopt;
  return Val(text);
}

QString CoordText(double v) { return VTrim(QVariant(v)); }
