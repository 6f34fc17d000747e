// Formats and rounds any value with any digit counts: every figure must be defined, printable
// text that reads back as the value rounded at its decimals, and no rounding of a finite value
// may leave the range of a double.
#include "route/common/Format.h"
#include "route/common/Rounding.h"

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
    if (!std::isfinite(RoundByMode(v, a)) || !std::isfinite(RoundByMode(v, b))) std::abort();
    // The text is the value's 15-significant-digit form rounded at its decimals. Read back in
    // long double, since the 15-digit form of the largest doubles lies beyond double's range.
    const int d = std::clamp<int>(a, 0, kMaxDecimals);
    const long double back = std::strtold(fixed.toLatin1().constData(), nullptr);
    const long double within = (0.5L * std::pow(10.0L, -std::min(d, 15)) + std::fabs(v) * 5e-15L) * (1 + 1e-9L);
    if (std::fabs(back - v) > within) std::abort();
  }
  return 0;
}
