/*
 * Turns a class's rate text into a factor; the range test takes its divisor from the same place as
 * the reading, so both judge the same characters.
 */
#include "route/KubRitu.h"

#include "route/RosValue.h"
#include "route/common/Format.h"

namespace {

// The text of the divisor of a rate written "1/x".
QStringView divisorText(QStringView ritu) { return ritu.size() > 2 ? ritu.sliced(2) : QStringView(); }

} // namespace

std::optional<double> KubRitu(QStringView ritu) {
  if (ritu.contains(u'/')) {
    // The slash is looked for anywhere, but the divisor starts at the third character: "1/4" reads
    // 4 and gives 0.25.
    const double divisor = Val(divisorText(ritu));
    if (divisor == 0) return std::nullopt;
    return 1 / divisor;
  }
  if (ritu.trimmed().isEmpty()) return 1.0;
  return Val(ritu);
}

bool KubRituBeyondDouble(QStringView ritu) {
  return BeyondDouble(ritu.contains(u'/') ? divisorText(ritu) : ritu);
}

bool KubRituWritten(QStringView ritu) {
  if (ritu.trimmed().isEmpty()) return true;
  if (!ritu.contains(u'/')) return NumericValue(ritu).has_value();
  if (!ritu.startsWith(u"1/")) return false;
  const std::optional<double> divisor = NumericValue(ritu.sliced(2));
  return divisor && *divisor > 0;
}
