// Formats any value with any digit counts: every figure must be defined, printable text
// that reads back as the value rounded at its decimals.
#include "route/common/Format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(const QString& text) {
  for (QChar c : text)
    if (c != u' ' && c != u'-' && c != u'+' && c != u'.' && c != u'E' && !c.isDigit() && c != u'i' &&
        c != u'n' && c != u'f' && c != u'a')
      std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double) + 3 * sizeof(Integer)) return 0;
  double v;
  Integer a, b, c;
  std::memcpy(&v, data, sizeof v);
  std::memcpy(&a, data + 8, sizeof a);
  std::memcpy(&b, data + 10, sizeof b);
  std::memcpy(&c, data + 12, sizeof c);
  const QString fixed = FmtNum(v, a);
  check(fixed);
  check(FmtNumR(v, b, a, c & 1));
  check(FormatNum(v, b, c));
  if (std::isfinite(v)) {
    // The text is the value within half a unit of its last decimal.
    const int d = std::clamp<int>(a, 0, kMaxDecimals);
    const double back = fixed.toDouble();
    if (std::fabs(back - v) > 0.5 * std::pow(10.0, -std::min(d, 15)) * (1 + 1e-9) + std::fabs(v) * 1e-15) std::abort();
  }
  return 0;
}
