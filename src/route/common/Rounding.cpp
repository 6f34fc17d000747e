#include "route/common/Rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kPowLow = -350;
constexpr int kPowHigh = 350;
constexpr int kMaxNines = 17; // 0.99…9 with 17 or more nines is 1 as a double

struct Tables {
  std::array<double, kPowHigh - kPowLow + 1> pow10{};
  std::array<double, kMaxNines + 1> nines{}; // nines[n]: the number 0.99…9 with n nines
  Tables() {
    for (int i = kPowLow; i <= kPowHigh; ++i) pow10[i - kPowLow] = std::pow(10.0, i);
    char text[kMaxNines + 2] = "0.";
    for (int n = 1; n <= kMaxNines; ++n) {
      text[n + 1] = '9';
      std::from_chars(text, text + n + 2, nines[n]);
    }
  }
};

// Built once at start: the lookups of every rounding need no initialisation test.
const Tables kTables;

const Tables& tables() { return kTables; }

double pow10(int n) {
  if (n < kPowLow || n > kPowHigh) return std::pow(10.0, n);
  return tables().pow10[n - kPowLow];
}

// ⌊log10 |v|⌋ as ln |v| ÷ ln 10, so 1000 gives 2.
int exponentByLogs(double magnitude) {
  static const double ln10 = std::log(10.0);
  return static_cast<int>(std::floor(std::log(magnitude) / ln10));
}

// The power of ten below the magnitude, from the table; false when the magnitude lies so near
// a power of ten that the quotient of logarithms of the rule may fall on either side of it.
bool tableExponent(double magnitude, int& k) {
  // The binary exponent from the bits (normal numbers; others go to the logarithms), then
  // ⌊e × log10 2⌋ as (e × 78913) >> 18.
  const int e2 = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
  k = (e2 * 78913) >> 18;
  if (k < -300 || k > 300) return false;
  if (magnitude >= pow10(k + 1)) ++k;
  if (magnitude < pow10(k)) --k;
  constexpr double guard = 1e-11;
  return magnitude >= pow10(k) * (1 + guard) && magnitude <= pow10(k + 1) * (1 - guard);
}

int exponentOf(double magnitude) {
  int k = 0;
  return tableExponent(magnitude, k) ? k : exponentByLogs(magnitude);
}

// The rounding error of the product hi = a × b, exactly (Dekker's product, with no fused
// multiply-add needed): valid while nothing overflows or underflows.
double productError(double a, double b, double hi) {
  constexpr double kSplit = 134217729.0; // 2^27 + 1
  const auto split = [](double x, double& high, double& low) {
    const double t = kSplit * x;
    high = t - (t - x);
    low = x - high;
  };
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  return ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
}

// Rounding to 15 significant digits through their decimal text.
double cleanByText(double v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr;
  double r = v;
  std::from_chars(text, end, r); // leaves r alone when the text overflows a double
  return r;
}

// The amount kind 5 adds to the scaled magnitude u: nothing when the discarded fraction reads
// "50000…" to five places and the kept units digit is even, else one half.
double halfToEvenAmount(double u) {
  const double w = u - 10 * std::trunc(u / 10);
  const double d = std::trunc(w);
  const double f = (w - d) * 100000;
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, f, std::chars_format::general, 15).ptr;
  const bool half = end - text >= 5 && std::equal(text, text + 5, "50000");
  return half && std::fmod(d, 2) == 0 ? 0.0 : 0.5;
}

// trunc(CleanDbl(x)) for x >= 0. Rounding to 15 digits moves x by at most 5 × 10^-15 of it
// and never below its whole part, so where x stays farther than that from the next whole
// number the whole part of x is the result without the rounding.
double truncClean(double x) {
  const double whole = std::trunc(x);
  if (x < 1e15 && 1 - (x - whole) > x * 2e-14) return whole;
  return std::trunc(CleanDbl(x));
}

bool isNumber(const QVariant& v) {
  switch (v.metaType().id()) {
  case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
  case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
  case QMetaType::Long: case QMetaType::ULong:
    return true;
  default:
    return false;
  }
}

// -1, 0 or 1 as a is below, equal to or above b; empty when there is no result.
std::optional<int> compareValues(const QVariant& a, const QVariant& b) {
  if (!a.isValid() || !b.isValid()) return std::nullopt;
  const bool na = isNumber(a), nb = isNumber(b);
  if (na && nb) {
    const double x = a.toDouble(), y = b.toDouble();
    if (x < y) return -1;
    if (x > y) return 1;
    if (x == y) return 0;
    return std::nullopt;
  }
  if (na != nb) return na ? -1 : 1;
  const int c = a.toString().compare(b.toString());
  return (c > 0) - (c < 0);
}

} // namespace

double RoundByMode(double v, Integer code) {
  if (v == 0) return 0;
  if (!std::isfinite(v)) return v;
  const int kind = code / 10;
  const int decimals = code - 10 * kind;
  const double magnitude = std::fabs(v);
  const int e = exponentOf(magnitude);
  double amount = 0;
  double u = 0;
  if (kind == 9) {
    u = magnitude * pow10(decimals);
    const int n = 13 - (e + decimals);
    // No nines for n <= 0: such values (10^(13 - decimals) and more) are never rounded up.
    if (n > 0) amount = n < kMaxNines ? tables().nines[n] : 1.0;
  } else {
    u = (magnitude + pow10(e - 13)) * pow10(decimals);
    if (kind == 4) amount = 0.5;
    else if (kind == 5) amount = halfToEvenAmount(u);
    else if (kind == 6) amount = 0.4;
  }
  const double r = truncClean(u + amount) / pow10(decimals);
  if (r == 0) return 0;
  // Only a value whose scaled form passes the largest double comes out infinite: it is far too
  // large to hold decimals, and so its own rounding.
  if (!std::isfinite(r)) return v;
  return v < 0 ? -r : r;
}

double CleanDbl(double v) {
  // The same figure as the decimal text gives, found in binary: the value scaled so that its
  // 15 significant digits are the integer part, rounded to the nearest integer with the
  // scaling's own rounding error taken into account, and scaled back (one correctly rounded
  // division, as reading the text back is). Near a tie, and outside the range where the scale
  // is exact, the text decides.
  const double magnitude = std::fabs(v);
  int k = 0;
  if (!(magnitude >= 1e-7 && magnitude < 1e15) || !tableExponent(magnitude, k)) return cleanByText(v);
  const double scale = pow10(14 - k);
  const double hi = v * scale;
  const double lo = productError(v, scale, hi);
  const double n = std::nearbyint(hi);
  const double d = hi - n;
  if (std::fabs(std::fabs(d) - 0.5) < 1e-3) return cleanByText(v);
  const double r = d + lo > 0.5 ? n + 1 : d + lo < -0.5 ? n - 1 : n;
  return r / scale;
}

SigDigits FifteenDigits(double v) {
  // In binary where the scale to 15 digits is exact and the product's rounding error decides
  // the nearest whole number on its own (as in CleanDbl), else from the decimal text.
  const double magnitude = std::fabs(v);
  int k = 0;
  if (magnitude >= 1e-7 && magnitude < 1e15 && tableExponent(magnitude, k)) {
    const double scale = pow10(14 - k);
    const double hi = magnitude * scale;
    const double lo = productError(magnitude, scale, hi);
    const double n = std::nearbyint(hi);
    const double d = hi - n, rest = d + lo;
    if (std::fabs(std::fabs(d) - 0.5) >= 1e-3 && std::fabs(rest) != 0.5) {
      auto digits = static_cast<std::int64_t>(rest > 0.5 ? n + 1 : rest < -0.5 ? n - 1 : n);
      if (digits == 1'000'000'000'000'000) return {100'000'000'000'000, k + 1};
      if (digits >= 100'000'000'000'000) return {digits, k};
    }
  }
  char text[32]; // "d.dddddddddddddde±x"
  const auto end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr;
  text[1] = text[0];
  SigDigits r;
  std::from_chars(text + 1, text + 16, r.digits);
  std::from_chars(text + 17 + (text[17] == '+'), end, r.exp10);
  return r;
}

Integer KouKeta(const RosData& ros, Long item) {
  if (item < 1 || item >= static_cast<Long>(ros.KouData.size())) return 0;
  return ros.KouData[item].KETA;
}

double KouRound(const RosData& ros, double v, Long item) {
  return RoundByMode(v, static_cast<Integer>(40 + KouKeta(ros, item)));
}

Long IntDigits(double v) {
  if (!std::isfinite(v)) return 0;
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, std::floor(std::fabs(v)), std::chars_format::general, 15).ptr;
  return static_cast<Long>(end - text);
}

QVariant VMax(const QVariant& a, const QVariant& b) {
  return compareValues(a, b) == 1 ? a : b;
}

QVariant VMin(const QVariant& a, const QVariant& b) {
  return compareValues(a, b) == -1 ? a : b;
}

std::optional<double> CeilPitch(double value, double pitch) {
  if (!std::isfinite(value) || !std::isfinite(pitch) || pitch <= 0) return std::nullopt;
  const double magnitude = std::fabs(value);
  constexpr double kMaxSteps = std::numeric_limits<Integer>::max();
  double k = std::ceil(magnitude / pitch);
  if (k > kMaxSteps + 1) return std::nullopt;
  while (k > 0 && (k - 1) * pitch >= magnitude) --k;
  while (k * pitch < magnitude) ++k;
  if (k > kMaxSteps) return std::nullopt;
  const double sign = (value > 0) - (value < 0);
  return sign * pitch * k;
}
