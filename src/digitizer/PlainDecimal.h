#pragma once
// Plain decimal texts (an optional sign, digits with at most one point: "-12.50", "+.5",
// "007", "3.") read without the general conversions: the number, and the text form in which
// CoordText writes it, taken from the text's own digits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct PlainDecimal {
  double value = 0;
  std::size_t read = 0;  // characters of the text read; 0 when the text does not start as one
  std::string_view lead; // "", "-", "0" or "-0": what the text form holds before `rest`
  std::string_view rest; // the text form's other characters: a part of the text read, or "0"

  // Whether the text read is already the text form.
  bool same(std::string_view text) const {
    return text.size() == lead.size() + rest.size() && text.data() + lead.size() == rest.data() &&
           (lead.empty() || text[0] == lead[0]);
  }
  // The text form written at out (at most read + 1 characters); the end of it returned.
  char* put(char* out) const {
    for (char c : lead) *out++ = c;
    std::memcpy(out, rest.data(), rest.size());
    return out + rest.size();
  }
};

// The plain decimal at the start of text, when its text form holds no exponent (1E-4 <= |v|
// < 1E15, or 0) and at most 15 significant digits; read = 0 otherwise, which leaves the text to
// the general reading and formatting. Such a decimal is exactly m / 10^d with m < 10^15 and
// d <= 18, so the quotient of the two doubles is its correctly rounded number; and the 15
// significant digits of the text form give back the decimal itself, less its superfluous
// zeros, sign and point.
[[gnu::always_inline]] inline PlainDecimal ReadPlainDecimal(std::string_view text) { // in the readers' loops
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  constexpr std::ptrdiff_t kDigits = 15;
  const auto digit = [](char c) { return unsigned(c - '0') < 10; };
  const char* p = text.data();
  const char* const e = p + text.size();
  const bool negative = p < e && *p == '-';
  if (p < e && (*p == '-' || *p == '+')) ++p;
  const char* const whole = p;
  while (p < e && *p == '0') ++p;
  const char* const first = p; // the whole part's first significant digit
  std::uint64_t m = 0;
  for (; p < e && digit(*p); ++p) m = m * 10 + unsigned(*p - '0');
  const char* const point = p;
  std::ptrdiff_t significant = point - first;
  if (significant > kDigits) return {};
  const char* last = point; // the end of the digits the text form keeps
  std::ptrdiff_t decimals = 0;
  if (p < e && *p == '.') {
    const char* const fraction = ++p;
    while (p < e && digit(*p)) ++p;
    if (p == fraction && point == whole) return {}; // a point without digits
    last = p;
    while (last > fraction && last[-1] == '0') --last;
    decimals = last - fraction;
    if (m == 0) { // the fraction's leading zeros are not significant
      const char* f = fraction;
      while (f < last && *f == '0') ++f;
      if (f < last && f - fraction > 3) return {}; // below 1E-4
      significant = last - f;
    } else {
      significant += decimals;
    }
    if (significant > kDigits) return {};
    for (const char* c = fraction; c < last; ++c) m = m * 10 + unsigned(*c - '0');
    if (decimals == 0) last = point;
  } else if (point == whole) {
    return {}; // no digits
  }
  PlainDecimal d;
  d.read = std::size_t(p - text.data());
  if (m == 0) {
    d.rest = first > whole ? std::string_view(first - 1, 1) : std::string_view("0");
    return d;
  }
  d.value = double(m) / kPow10[decimals];
  if (negative) d.value = -d.value;
  // The whole part without its leading zeros, or the zero before the point.
  const char* from = first;
  if (first == point) from = first > whole ? first - 1 : nullptr;
  d.lead = negative ? (from ? "-" : "-0") : (from ? "" : "0");
  if (!from) from = point;
  d.rest = std::string_view(from, std::size_t(last - from));
  return d;
}
