#include "route/RosValue.h"

#include "route/common/Format.h"

#include <QVariant>
#include <algorithm>
#include <cstdint>

namespace {

// The value of a text of nothing but up to 15 digits, which a double holds exactly: most of
// a route file's numbers, read without the general parse.
std::optional<std::int64_t> plainWhole(QStringView text) {
  if (text.isEmpty() || text.size() > 15) return std::nullopt;
  std::int64_t n = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + (c.unicode() - u'0');
  }
  return n;
}

// True when the whole text, blanks and a sign aside, spells a number that is not finite, in
// any case: "nan" (also "nan(…)"), "inf" or "infinity", which strtod reads as one. Any other
// text of letters ("info") is no number.
bool notFinite(QStringView text) {
  qsizetype i = 0;
  const auto blanks = [&] {
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n')) ++i;
  };
  blanks();
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  blanks();
  QStringView rest = text.sliced(i);
  while (!rest.isEmpty() && (rest.back() == u' ' || rest.back() == u'\t' || rest.back() == u'\n')) rest.chop(1);
  const auto is = [&](QStringView word) { return rest.compare(word, Qt::CaseInsensitive) == 0; };
  if (is(u"inf") || is(u"infinity") || is(u"nan")) return true;
  // The characters strtod takes between the parentheses of "nan(…)".
  if (!rest.startsWith(u"nan(", Qt::CaseInsensitive) || !rest.endsWith(u')')) return false;
  const QStringView inner = rest.sliced(4).chopped(1);
  return std::all_of(inner.begin(), inner.end(), [](QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
  });
}

} // namespace

template <typename T>
T LeadingWhole(QStringView text) {
  if (text.isEmpty()) return 0;
  if (const std::optional<std::int64_t> n = plainWhole(text)) return ToWhole<T>(double(*n));
  return ToWhole<T>(Val(text));
}
template Integer LeadingWhole<Integer>(QStringView);
template Long LeadingWhole<Long>(QStringView);
template Byte LeadingWhole<Byte>(QStringView);

template <typename T>
std::optional<T> WholeValue(QStringView text) {
  if (text.isEmpty()) return T(0);
  if (const std::optional<std::int64_t> n = plainWhole(text)) return WholeIn<T>(double(*n));
  if (BeyondDouble(text)) return std::nullopt;
  return WholeIn<T>(Val(text));
}
template std::optional<Integer> WholeValue<Integer>(QStringView);
template std::optional<Long> WholeValue<Long>(QStringView);
template std::optional<Byte> WholeValue<Byte>(QStringView);

bool BeyondDoubleSlow(QStringView text) {
  bool outOfRange = false;
  Val(text, &outOfRange);
  return outOfRange || notFinite(text);
}

template <typename T>
std::optional<T> FloatingValue(QStringView text) {
  if (BeyondDouble(text)) return std::nullopt;
  const double v = Val(text);
  // Compared before the conversion, which is undefined for a value beyond the type.
  if (!(std::fabs(v) <= double(std::numeric_limits<T>::max()))) return std::nullopt;
  return T(v);
}
template std::optional<float> FloatingValue<float>(QStringView);
template std::optional<double> FloatingValue<double>(QStringView);

bool StoreDistanceText(QString& field, QStringView text, char16_t bits, double limit) {
  if (BeyondDouble(text, bits) || !(std::fabs(Val(text)) < limit)) return false;
  field = text.toString();
  return true;
}

std::optional<double> NumericValue(QStringView text, bool* outOfRange) {
  if (const std::optional<std::int64_t> n = plainWhole(text)) return double(*n);
  QStringView t = text.trimmed();
  qsizetype i = 0;
  const qsizetype n = t.size();
  auto digits = [&] {
    const qsizetype from = i;
    while (i < n && t[i] >= u'0' && t[i] <= u'9') ++i;
    return i - from;
  };
  if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
  qsizetype mantissa = digits();
  if (i < n && t[i] == u'.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
    ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  return Val(t, outOfRange);
}

std::optional<Long> StationKey(QStringView key) {
  if (const std::optional<double> v = NumericValue(key)) return ToWhole<Long>(*v);
  return std::nullopt;
}

std::optional<Integer> FlagValue(QStringView text) {
  QStringView t = text.trimmed();
  if (t.compare(u"True", Qt::CaseInsensitive) == 0) return Integer(-1);
  if (t.compare(u"False", Qt::CaseInsensitive) == 0) return Integer(0);
  if (std::optional<double> v = NumericValue(t)) return Integer(*v != 0 ? -1 : 0);
  return std::nullopt;
}

QString NumberAsText(QStringView text) {
  return VTrim(QVariant(Val(text)));
}
