#pragma once
// The conversions of the route data file's values, shared by its reader, its list parser
// and the station array.
#include "route/RosData.h"

#include <QString>
#include <QStringView>
#include <cmath>
#include <limits>
#include <optional>

// A number rounded to the nearest whole number, halves to the even neighbour, and held in
// the field's type (values beyond its range are held as its nearest bound).
template <typename T>
T ToWhole(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (r >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(r);
}

// The leading number of a text as a whole number of the field's type (0 without a number).
template <typename T>
T LeadingWhole(QStringView text);

// The leading number of a text (0 without a number) as a single or double value; nothing when
// the number is beyond the range of the field's type.
template <typename T>
std::optional<T> FloatingValue(QStringView text);

// The value of a text that is a number as a whole (blanks around it allowed), or nothing.
std::optional<double> NumericValue(QStringView text);

// A flag value: "-1"/"True" give -1, "0"/"False" 0, any other number -1 when not 0;
// nothing for any other text.
std::optional<Integer> FlagValue(QStringView text);

// The leading number of a text written back as text ("" gives "0").
QString NumberAsText(QStringView text);
