/*
 * Turns stroke coordinates into text and back, with NaN standing for a coordinate that has no
 * number.
 */
#include "digitizer/CoordText.h"

#include "route/common/Format.h"

#include <QVariant>
#include <algorithm>
#include <charconv>
#include <cmath>

std::optional<double> CoordNumber(const QString& text) {
  if (!IsNumeric(text)) return std::nullopt;
  return Val(text);
}

void AppendCoordText(std::string& out, double v) {
  if (std::isnan(v)) return;
  // Also catches -0, which to_chars would write as "-0".
  if (v == 0) {
    out += '0';
    return;
  }
  // Ample room: 15 digits with sign, point and a three-digit exponent take 22 characters.
  char text[40];
  char* const end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr;
  std::replace(text, end, 'e', 'E');
  out.append(text, end);
}

QString CoordText(double v) {
  if (std::isnan(v)) return QString();
  return VTrim(QVariant(v));
}

// Goes through the 15-digit text and back, so 0.30000000000000004 becomes 0.3; NaN and infinities
// are returned as they are.
double CoordStored(double v) {
  if (!IsCoord(v)) return v;
  std::string text;
  AppendCoordText(text, v);
  double r = 0;
  std::from_chars(text.data(), text.data() + text.size(), r);
  return r;
}

double CoordOfText(const QString& text) {
  return CoordNumber(text).value_or(std::numeric_limits<double>::quiet_NaN());
}
