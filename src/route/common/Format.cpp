/*
 * Turns numbers into text, and text back into numbers, for sheets, grids and text output. FmtNum
 * rounds to fixed decimals on the digits from FifteenDigits, and FormatNum and FmtNumR pad its
 * result; numbers without set decimals go through NumberChars. Both routes pass a non-finite
 * figure to FigureFinite, so formatting has to happen after the writer takes its mark for the
 * refusal to see it. Val and IsNumeric read text by different rules.
 */
#include "route/common/Format.h"

#include "route/common/ControlChars.h"
#include "route/common/Figures.h"
#include "route/common/Rounding.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The general form of a finite, non-zero v's 15 significant digits (as to_chars writes it):
// trailing zeros dropped, an exponent below 1e-4 and from 1e15 on.
char* generalFifteen(char* out, double v) {
  const SigDigits sig = FifteenDigits(v);
  char d[16];
  std::to_chars(d, d + 15, sig.digits); // 15 digits, the first not 0
  int n = 15;
  while (n > 1 && d[n - 1] == '0') --n;
  char* p = out;
  if (v < 0) *p++ = '-';
  const int x = sig.exp10;
  // The digits stand for d[0].d[1]d[2]... times 10^x: 0.00001234 has x = -5 and gives 1.234e-05,
  // while 0.001234 has x = -3 and is written out.
  if (x < -4 || x >= 15) {
    *p++ = d[0];
    if (n > 1) *p++ = '.';
    p = std::copy(d + 1, d + n, p);
    *p++ = 'e';
    *p++ = x < 0 ? '-' : '+';
    if (std::abs(x) < 10) *p++ = '0';
    return std::to_chars(p, p + 4, std::abs(x)).ptr;
  }
  if (x < 0) {
    *p++ = '0';
    *p++ = '.';
    p = std::fill_n(p, -x - 1, '0');
    return std::copy(d, d + n, p);
  }
  // Zeros dropped above come back in the whole part: 1200 keeps the digits 12 with x = 3, so two
  // zeros are added and no point follows.
  for (int i = 0; i <= x; ++i) *p++ = i < n ? d[i] : '0';
  if (n > x + 1) *p++ = '.';
  return std::copy(d + std::min(n, x + 1), d + n, p);
}

// NumberChars as a string.
QString numberText(double v, int digits) {
  char text[kNumberChars];
  return QString::fromLatin1(text, NumberChars(text, v, digits) - text);
}

QString padLeft(const QString& s, int width) {
  return s.size() >= width ? s : QString(width - s.size(), u' ') + s;
}

template <typename Pred>
QString trimWhere(const QString& text, Pred drop) {
  qsizetype b = 0, e = text.size();
  while (b < e && drop(text[b])) ++b;
  while (e > b && drop(text[e - 1])) --e;
  return b == 0 && e == text.size() ? text : text.sliced(b, e - b);
}

template <typename S>
S cutLeft(const S& s, int n) {
  // The clamp makes a negative n keep the whole text and an n beyond the length give an empty one.
  return s.last(std::clamp<qsizetype>(s.size() - n, 0, s.size()));
}

template <typename S>
S cutRight(const S& s, int n) {
  return s.first(std::clamp<qsizetype>(s.size() - n, 0, s.size()));
}

template <typename S>
S delStr(const S& s, int pos, int count) {
  const qsizetype head = std::clamp<qsizetype>(pos - 1, 0, s.size());
  // From "abcdef", pos 2 and count 3 give head 1 and tail 4, leaving "aef". Clamping tail to head
  // makes a negative count remove nothing, and the widening keeps pos + count from overflowing.
  const qsizetype tail = std::clamp<qsizetype>(qsizetype(pos) + count - 1, head, s.size());
  return s.first(head) + s.sliced(tail);
}

} // namespace

char* NumberChars(char* out, double v, int digits) {
  // Negative zero ends here too, so it is written without a sign.
  if (v == 0) {
    *out = '0';
    return out + 1;
  }
  // FigureFinite stands first so that a bad figure is recorded for any digit count; to_chars then
  // writes it as inf or nan.
  char* const end = FigureFinite(v) && digits == 15
                        ? generalFifteen(out, v)
                        : std::to_chars(out, out + kNumberChars, v, std::chars_format::general, digits).ptr;
  std::replace(out, end, 'e', 'E');
  return end;
}

QString FormatNum(double v, Integer intDigits, Integer decimals) {
  // The test is on the unrounded value: 99.96 with 2 whole digits and 1 decimal passes on, becomes
  // "100.0" and is returned one character over its field.
  if (intDigits >= 1 && std::fabs(v) >= std::pow(10.0, intDigits)) return numberText(v, 15);
  const int d = std::clamp<int>(decimals, 0, kMaxDecimals);
  const QString s = FmtNum(v, d);
  if (intDigits < 1) return s;
  return padLeft(s, d > 0 ? intDigits + 1 + d : intDigits);
}

QString FmtNumR(double v, Integer width, Integer decimals, bool plus) {
  double whole = std::nearbyint(v); // halves to the even neighbour
  // Turns -0 into 0, so that -0.3 is measured as one character and not as "-0".
  if (whole == 0) whole = 0;
  const qsizetype len = QString::number(whole, 'f', 0).size();
  const int d = std::clamp<int>(decimals, 0, kMaxDecimals);
  const QString s = (plus && v > 0 ? QStringLiteral("+") : QString()) + FmtNum(v, d);
  const bool fits = d < 1 ? width >= len : width - d - 1 >= len;
  return fits ? padLeft(s, width) : s;
}

QString FmtNum(double v, Integer decimals) {
  const int d = std::clamp<int>(decimals, 0, kMaxDecimals);
  if (!std::isfinite(v)) return numberText(v, 15);
  // The 15 significant digits of v, as a spreadsheet shows it.
  char digits[15];
  int exp10 = 0;
  if (v == 0) {
    std::fill(std::begin(digits), std::end(digits), '0');
  } else {
    const SigDigits sig = FifteenDigits(v);
    std::to_chars(digits, digits + 15, sig.digits);
    exp10 = sig.exp10;
  }
  // Digit j of the number (0 the first significant one); the point stands before digit point.
  const int point = exp10 + 1;
  // Places outside the 15 digits read as 0, which supplies both the zeros after the point in 0.05
  // and those that end a very large number.
  const auto digitAt = [&](int j) { return j >= 0 && j < 15 ? digits[j] : '0'; };
  // Sign, a digit for the carry, the whole digits, the point and the decimals.
  const int whole = std::max(point, 1);
  // The two spare places in front are for a minus sign and a carry, which can both occur: -9.99
  // with 1 decimal becomes "-10.0".
  QVarLengthArray<char, 64> text(2 + whole + 1 + d);
  char* const first = text.data() + 2;
  for (int i = 0; i < whole; ++i) first[i] = digitAt(point - whole + i);
  char* const fraction = first + whole + 1;
  fraction[-1] = '.';
  for (int i = 0; i < d; ++i) fraction[i] = digitAt(point + i);
  char* begin = first;
  // The first digit left out decides alone: 12.345 with 2 decimals has point = 2, so digit 4, a 5,
  // raises "12.34" to "12.35".
  if (digitAt(point + d) >= '5') { // half away from zero
    char* i = fraction + d - 1;
    for (; i >= first; --i) {
      if (i == fraction - 1) continue; // the point's place
      if (*i != '9') break;
      *i = '0';
    }
    // Every digit was a 9 and is now 0, so the carry takes the spare place before the first one:
    // "9.9" becomes "10.0".
    if (i < first) *(begin = first - 1) = '1';
    else ++*i;
  }
  // Tested after rounding, so -0.04 with 1 decimal gives "0.0" without a minus sign.
  const bool zero = std::all_of(begin, fraction + d, [](char c) { return c == '0' || c == '.'; });
  if (v < 0 && !zero) *--begin = '-';
  // The point is always written into the buffer; with no decimals the text ends just before it.
  char* const end = d > 0 ? fraction + d : fraction - 1;
  return QString::fromLatin1(begin, end - begin);
}

QString KouValFmt(const RosData& ros, double v, Long item) {
  return FmtNum(v, KouKeta(ros, item));
}

QString TxtQuote(const QString& v) {
  const QString field = BlankControlChars(v);
  return Prog().StrDquo == 0 ? u'"' + field + u'"' : field;
}

QString TxtDelim() {
  switch (Prog().Datakugiri) {
  case 0: return QStringLiteral(",");
  case 1: return QStringLiteral("\t");
  default: return QString();
  }
}

QString VTrim(const QString& v) {
  return trimWhere(v, [](QChar c) { return c == u' '; });
}

QString VTrim(const QVariant& v) {
  switch (v.metaType().id()) {
  case QMetaType::UnknownType: return QString();
  case QMetaType::Double: return numberText(v.toDouble(), 15);
  // A float widened to double shows digits it never held: 0.1f at 15 digits would read
  // 0.100000001490116.
  case QMetaType::Float: return numberText(v.toFloat(), 7);
  default: return VTrim(v.toString());
  }
}

QString ZeroToBlank(const QVariant& v) {
  bool ok = false;
  // A text that is no number also converts to 0; ok tells it apart, so it is kept and not blanked.
  return v.toDouble(&ok) == 0 && ok ? QString() : VTrim(v);
}

QString CenterStr(const QString& v, Integer width) {
  const qsizetype pad = width - v.size();
  if (pad < 1) return v;
  return QString(pad - pad / 2, u' ') + v + QString(pad / 2, u' ');
}

QString NulToSpace(const QString& text) {
  QString s = text;
  return VTrim(s.replace(QChar(u'\0'), QChar(u' ')));
}

QString TrimSpNul(const QString& text) {
  return trimWhere(text, [](QChar c) { return c == u' ' || c == u'\0'; });
}

double Val(QStringView text, bool* outOfRange) {
  enum Stage { Start, Whole, Fraction, ExpStart, ExpSign, ExpDigits } stage = Start;
  QVarLengthArray<char, 64> number;
  bool digits = false;
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    // Blanks are skipped inside the number as well, so "1 2" reads as 12.
    if (c == u' ' || c == u'\t' || c == u'\n') continue;
    const bool digit = c >= u'0' && c <= u'9';
    if (digit) {
      if (stage == Start) stage = Whole;
      else if (stage == ExpStart || stage == ExpSign) stage = ExpDigits;
      digits = digits || stage != ExpDigits;
    } else if ((c == u'+' || c == u'-') && (stage == Start || stage == ExpStart)) {
      stage = stage == Start ? Whole : ExpSign;
      // from_chars refuses a leading "+", so it is dropped here; the sign of an exponent is kept.
      if (c == u'+' && stage == Whole) continue;
    } else if (c == u'.' && (stage == Start || stage == Whole)) {
      stage = Fraction;
    } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && (stage == Whole || stage == Fraction) && digits) {
      // A "d" exponent is stored as "e", so "1d3" reads as 1000. When no exponent digits follow,
      // from_chars stops before the "e" and "12e" gives 12.
      stage = ExpStart;
      number.append('e');
      continue;
    } else {
      break;
    }
    number.append(static_cast<char>(c));
  }
  double r = 0;
  const std::errc ec = std::from_chars(number.data(), number.data() + number.size(), r).ec;
  // The flag is only set, never cleared, so PlusSum can gather it over all its parts; the caller
  // has to start it at false.
  if (ec == std::errc::result_out_of_range && outOfRange) *outOfRange = true;
  return ec == std::errc() ? r : 0;
}

bool IsNumeric(QStringView text) {
  // Only the ends are trimmed: "1 2" is refused here although Val reads it.
  const QStringView t = text.trimmed();
  qsizetype i = 0;
  const auto digitsAt = [&] {
    const qsizetype start = i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
    return i - start;
  };
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
  qsizetype mantissa = digitsAt();
  if (i < t.size() && t[i] == u'.') {
    ++i;
    mantissa += digitsAt();
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, "." does not.
  if (mantissa == 0) return false;
  if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
    ++i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    if (digitsAt() == 0) return false;
  }
  return i == t.size();
}

double PlusSum(const QString& text, bool* outOfRange) {
  double sum = 0;
  QStringView rest(text);
  // Each pass adds the part before the next "+", and the last part is added after the loop. An
  // empty part counts as 0, so "+3" gives 3.
  for (qsizetype p; (p = rest.indexOf(u'+')) >= 0; rest = rest.sliced(p + 1)) sum += Val(rest.first(p), outOfRange);
  if (!rest.isEmpty()) sum += Val(rest, outOfRange);
  return sum;
}

QString CutLeft(const QString& text, Integer n) { return cutLeft(text, n); }
QString CutRight(const QString& text, Integer n) { return cutRight(text, n); }
QByteArray CutLeftB(const QByteArray& bytes, Integer n) { return cutLeft(bytes, n); }
QByteArray CutRightB(const QByteArray& bytes, Integer n) { return cutRight(bytes, n); }
QString DelStr(const QString& text, Integer pos, Integer count) { return delStr(text, pos, count); }
QByteArray DelStrB(const QByteArray& bytes, Integer pos, Integer count) { return delStr(bytes, pos, count); }
QString VCutLeft(const QString& v, Integer n) { return cutLeft(v, n); }
Integer MinInt(Integer a, Integer b) { return a < b ? a : b; }
Integer MaxInt(Integer a, Integer b) { return a > b ? a : b; }
