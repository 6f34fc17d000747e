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

// A number rounded as ToWhole rounds it, or nothing when it lies beyond the field's range.
template <typename T>
std::optional<T> WholeIn(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) && r <= static_cast<double>(std::numeric_limits<T>::max())))
    return std::nullopt;
  return static_cast<T>(r);
}

// The leading number of a text as a whole number of the field's type (0 without a number).
template <typename T>
T LeadingWhole(QStringView text);

// The same, but nothing when the number lies beyond the field's range (or a double's) or is
// not finite (BeyondDouble).
template <typename T>
std::optional<T> WholeValue(QStringView text);

// The leading number of a text (0 without a number) as a single or double value; nothing when
// the number is beyond the range of the field's type or not finite (BeyondDouble).
template <typename T>
std::optional<T> FloatingValue(QStringView text);

// The value of a text that is a number as a whole (blanks around it allowed), or nothing. A
// number beyond the range of a double gives 0 and sets *outOfRange.
std::optional<double> NumericValue(QStringView text, bool* outOfRange = nullptr);

// The station a station line's key names: the key as a whole number (blanks around it, any
// number form, rounded), or nothing when it is no number.
std::optional<Long> StationKey(QStringView key);

// True when the leading number of a text lies beyond the range of a double, which Val reads
// as 0, or the whole text is a number that is not finite ("nan", "-inf", "Infinity", in any
// case; not "info"), which Val reads as 0 too but other readers of a number take as such.
// Only a number with an exponent or of some 300 characters, or such letters, can: every other text is
// passed over by a look at its characters' bits, all of them ORed together (digits, signs,
// the point and blanks lack 0x40, letters have it). A caller that walks the characters anyway
// passes their bits.
bool BeyondDoubleSlow(QStringView text);
inline char16_t CharBits(QStringView text) {
  char16_t bits = 0;
  for (QChar c : text) bits |= c.unicode();
  return bits;
}
inline bool BeyondDouble(QStringView text, char16_t bits) {
  return ((bits & 0x40) || text.size() > 300) && BeyondDoubleSlow(text);
}
inline bool BeyondDouble(QStringView text) { return BeyondDouble(text, CharBits(text)); }

// A flag value: "-1"/"True" give -1, "0"/"False" 0, any other number -1 when not 0;
// nothing for any other text.
std::optional<Integer> FlagValue(QStringView text);

// The leading number of a text written back as text ("" gives "0").
QString NumberAsText(QStringView text);

// Stores the value of a text into a field as the reader converts it. Each gives false, leaving
// the field as it was, when the number lies beyond the range of the field or is not finite
// (BeyondDouble).

// The leading number as a whole number (0 without a number).
template <typename T>
bool StoreWhole(T& field, QStringView text) {
  const std::optional<T> v = WholeValue<T>(text);
  if (v) field = *v;
  return v.has_value();
}

// A text that must be a number as a whole; any other text leaves the field as well, but is
// not refused.
template <typename T>
bool StoreWholeText(T& field, QStringView text) {
  if (BeyondDouble(text)) return false;
  const std::optional<double> v = NumericValue(text);
  if (!v) return true;
  const std::optional<T> w = WholeIn<T>(*v);
  if (w) field = *w;
  return w.has_value();
}

// The leading number as a single or double value.
template <typename T>
bool StoreFloating(T& field, QStringView text) {
  const std::optional<T> v = FloatingValue<T>(text);
  if (v) field = *v;
  return v.has_value();
}

// A number kept as its text, as distances and areas are; bits as BeyondDouble takes them.
inline bool StoreNumberText(QString& field, QStringView text, char16_t bits) {
  if (BeyondDouble(text, bits)) return false;
  field = text.toString();
  return true;
}
inline bool StoreNumberText(QString& field, QStringView text) {
  return StoreNumberText(field, text, CharBits(text));
}

// The magnitudes a station's distances stay below, in metres. The sheets print a distance and
// the sums of a route's distances (added distances, subtotals, the mass curve's total) whole,
// with up to three decimals, below 1e10; a single distance below 1e6 keeps the sum of 9999
// stations below that.
inline constexpr double kTankyoLimit = 1e6;
inline constexpr double kTuikyoLimit = 1e10;

// A distance kept as its text, as StoreNumberText keeps it; also false, leaving the field,
// when its leading number is not below the limit.
bool StoreDistanceText(QString& field, QStringView text, char16_t bits, double limit);
