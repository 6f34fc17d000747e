/*
 * Reads the text as one number first and, where sums are allowed, as a sum; out-of-range values
 * give nothing.
 */
#include "entry/TypedNumber.h"

#include "route/RosValue.h"
#include "route/common/Format.h"

#include <cmath>

std::optional<double> TypedNumber(const QString& text, bool sums) {
  bool beyond = false;
  std::optional<double> v = NumericValue(text, &beyond);
  if (!v && sums && text.contains(u'+')) v = PlusSum(text, &beyond);
  if (beyond || !v || !std::isfinite(*v)) return std::nullopt;
  return v;
}
