/*
 * Checks the helpers that turn numbers into text and text into numbers, and those that trim,
 * centre and cut text. FmtNum, FormatNum and FmtNumR are held to the same rounding: the value is
 * taken at 15 significant digits and then rounded half away from zero, and the latter two also pad
 * on the left. Most tests run a table of inputs and expected texts. TxtQuote and TxtDelim take
 * their behaviour from the shared settings in Prog(), so these must be set before the call.
 */
#include "route/common/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

namespace {
// Keeps the number of padding blanks readable in the tables below.
QString blanks(int n) { return QString(n, u' '); }
} // namespace

// The second argument counts the places before the point, so the field is i wide, or i + 1 + d
// with decimals: 3.5 with 2 and 2 fills 5 places. A whole part with more digits than i switches to
// unrounded plain text, as 1234.56 does, but a carry does not: 999.95 becomes 1000.0 and outgrows
// the field. With i = 0 there is no such switch, and -7.25 gives -7.
TEST(FormatNum, RightAlignsInTheField) {
  struct Case { double v; Integer i, d; QString expected; };
  const Case cases[] = {
      {12, 3, 0, blanks(1) + "12"},
      {3.5, 2, 2, blanks(1) + "3.50"},
      {1234, 3, 0, "1234"},        // wider than the field: plain text
      {1234.56, 3, 1, "1234.56"},  // plain text keeps every digit
      {2.345, 3, 2, blanks(2) + "2.35"},
      {-5, 3, 0, blanks(1) + "-5"},
      {12.5, 0, 1, "12.5"},
      {-7.25, 0, 0, "-7"},
      // the sign and a carried digit are never cut off
      {-123.4, 3, 1, "-123.4"},
      {-12, 2, 0, "-12"},
      {999.95, 3, 1, "1000.0"},
      {99.5, 2, 0, "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNum(c.v, c.i, c.d), c.expected) << c.v << " " << c.i << " " << c.d;
  // The whole part has 21 digits against 3 places, so this is the plain text, which uses an
  // exponent at this size.
  EXPECT_EQ(FormatNum(1e20, 3, 0), "1E+20");
}

// Here the width covers the whole text, sign, point and decimals included: 12.3 in 7 places with a
// plus is one blank and +12.30. Text that is too long widens the field and keeps its decimals.
// Zero gets no plus.
TEST(FmtNumR, RightAlignsInWidth) {
  struct Case { double v; Integer w, d; bool plus; QString expected; };
  const Case cases[] = {
      {-5, 4, 0, false, blanks(2) + "-5"},
      {1234, 3, 0, false, "1234"},
      {7, 3, 0, false, blanks(2) + "7"},
      {5, 4, 0, true, blanks(2) + "+5"},
      {12.3, 7, 2, true, blanks(1) + "+12.30"},
      {-12.3, 7, 2, true, blanks(1) + "-12.30"},
      {0, 5, 2, true, blanks(1) + "0.00"},
      {2.5, 3, 0, false, blanks(2) + "3"},
      {12345.6, 6, 1, false, "12345.6"},
      // the "+" and the "-" survive when the digits fill the field
      {123.456, 7, 3, true, "+123.456"},
      {1234, 3, 0, true, "+1234"},
      {-0.5, 1, 0, false, "-1"},
      {-99.96, 5, 1, false, "-100.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FmtNumR(c.v, c.w, c.d, c.plus), c.expected) << c.v << " " << c.w << " " << c.d << " " << c.plus;
}

// 2.675 is stored slightly below its decimal form, yet it must round up to 2.68. A negative number
// of decimals counts as 0, and a value that rounds to zero loses its minus.
TEST(FmtNum, ExactDecimalsRoundedHalfAwayFromZero) {
  struct Case { double v; Integer d; QString expected; };
  const Case cases[] = {
      {2.5, 0, "3"},       {-2.5, 0, "-3"},     {0.125, 2, "0.13"}, {2.675, 2, "2.68"},
      {-2.345, 2, "-2.35"}, {12, 3, "12.000"},  {0.5, 1, "0.5"},    {1.5, -1, "2"},
      {-0.001, 2, "0.00"},  {0, 3, "0.000"},     {123456789.123, 2, "123456789.12"},
      {0.1, 12, "0.100000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FmtNum(c.v, c.d), c.expected) << c.v << " " << c.d;
}

// A value a sum left just below a half reads as its 15 significant digits do: 0.15 + 0.3 is
// 0.44999999999999996 and prints as 0.5 under rows of 0.2 and 0.3.
TEST(FmtNum, RoundsTheFifteenDigitForm) {
  // 1.0049999999999997 shows the two steps: at 15 significant digits it is 1.00500000000000, which
  // rounds to 1.01, whereas rounding the stored value directly would give 1.00.
  struct Case { double v; Integer d; QString expected; };
  const Case cases[] = {
      {0.15 + 0.3, 1, "0.5"},
      {-(0.15 + 0.3), 1, "-0.5"},
      {1.0049999999999997, 2, "1.01"},
      {2.6749999999999994, 2, "2.68"},
      {1234.4999999999998, 0, "1235"},
      {9.949999999999998, 1, "10.0"},
      {-0.004999999999999999, 2, "-0.01"},
      {0.30000000000000004, 16, "0.3000000000000000"},
      {0.12345678901234567, 17, "0.12345678901234600"}, // digits past the 15th read as zeros
      {1000000000.0001, 4, "1000000000.0001"},
      {123456789012.5, 3, "123456789012.500"},
      {99999999999999.95, 1, "100000000000000.0"}, // 15 significant digits carry
  };
  for (const auto& c : cases) EXPECT_EQ(FmtNum(c.v, c.d), c.expected) << c.v << " " << c.d;
  EXPECT_EQ(FormatNum(0.15 + 0.3, 2, 1), blanks(1) + "0.5");
  EXPECT_EQ(FmtNumR(0.15 + 0.3, 5, 1, true), blanks(1) + "+0.5");
}

TEST(KouValFmt, UsesTheItemsDecimals) {
  RosData r;
  r.KOUCNT = 1;
  // Items are numbered from 1, so a single item needs two elements.
  r.KouData.resize(2);
  r.KouData[1].KETA = 2;
  EXPECT_EQ(KouValFmt(r, 1.2, 1), "1.20");
  // Item numbers below 1 print without decimals, so 1.6 becomes 2.
  EXPECT_EQ(KouValFmt(r, 1.6, 0), "2");
  EXPECT_EQ(KouValFmt(r, 1.6, -3), "2");
}

// Quotes inside the text are not doubled, so a reader of the output cannot rely on them as
// escapes. With StrDquo at 1 the text passes unchanged, and with Datakugiri at 2 fields follow one
// another with nothing between.
TEST(TextOutput, QuoteAndDelimiterFollowTheSettings) {
  const QString inner = QStringLiteral("a\"b");
  Prog().StrDquo = 0;
  EXPECT_EQ(TxtQuote(inner), QStringLiteral("\"a\"b\""));
  EXPECT_EQ(TxtQuote(QString()), QStringLiteral("\"\""));
  Prog().StrDquo = 1;
  EXPECT_EQ(TxtQuote(inner), inner);
  Prog().Datakugiri = 0;
  EXPECT_EQ(TxtDelim(), ",");
  Prog().Datakugiri = 1;
  EXPECT_EQ(TxtDelim(), "\t");
  Prog().Datakugiri = 2;
  EXPECT_EQ(TxtDelim(), "");
}

TEST(VTrim, TextsAndNumbers) {
  EXPECT_EQ(VTrim(QStringLiteral("  a b  ")), "a b");
  EXPECT_EQ(VTrim(QStringLiteral("\u3000a\t")), QStringLiteral("\u3000a\t")); // only blanks go
  EXPECT_EQ(VTrim(QVariant(12.5)), "12.5");
  EXPECT_EQ(VTrim(QVariant(1.0 / 3)), "0.333333333333333");
  // A float has to be written with fewer digits than a double: at 15 digits this one would read
  // 0.100000001490116.
  EXPECT_EQ(VTrim(QVariant(0.1f)), "0.1");
  EXPECT_EQ(VTrim(QVariant(9999999.0f)), "9999999");
  EXPECT_EQ(VTrim(QVariant(1e15)), "1E+15");
  EXPECT_EQ(VTrim(QVariant(-0.0)), "0");
  EXPECT_EQ(VTrim(QVariant(-42)), "-42");
  EXPECT_EQ(VTrim(QVariant(QStringLiteral(" x "))), "x");
  EXPECT_EQ(VTrim(QVariant()), "");
}

// A number's text is its 15 significant digits as the standard library writes them.
TEST(VTrim, NumbersAsTheirFifteenDigits) {
  // The general format changes to an exponent below 1e-4 and from 1e15 on, and drops trailing
  // zeros, which is the form VTrim must match except for the capital E. to_chars writes no closing
  // NUL, so the length comes from end. Do not add -0.0 to the values: to_chars writes it as -0,
  // VTrim as 0.
  const auto reference = [](double v) {
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr;
    std::replace(text, end, 'e', 'E');
    return QString::fromLatin1(text, end - text);
  };
  // These sit on the edges: both exponent limits, the smallest and largest double, and
  // 999999999999999.5 and 1000000000000005.0, which lie exactly halfway at the sixteenth digit.
  std::vector<double> values = {1,       -1,     0.5,   1e-4,   9.99999999999999e-5, 1e-5,   1.5e-5,
                                123.456, 1e14,   1e15,  999999999999999.0,  999999999999999.5, 1000000000000005.0,
                                0.1,     2.675,  1.005, 5e-324, 1.7976931348623157e308, 123456789012.5, -0.000123};
  // The fixed seed makes a failing value come back on the next run.
  std::mt19937_64 random(11);
  for (int i = 0; i < 100000; ++i) {
    double v;
    const std::uint64_t bits = random();
    // Random bits reach the whole range of exponents, but also infinities and NaN, which the next
    // check leaves out.
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    // Whole numbers from -1000000000 to 1000000000 divided by 10^0 to 10^11 give values with short
    // decimal texts, which random bits hardly ever hit.
    values.push_back(double(std::int64_t(random() % 2000000001) - 1000000000) / std::pow(10.0, double(random() % 12)));
    values.push_back(std::ldexp(double(random() % 100000), int(random() % 120) - 60));
  }
  // Stops at the first mismatch; the list holds some 300000 values.
  for (double v : values) ASSERT_EQ(VTrim(QVariant(v)), reference(v)) << v;
}

TEST(ZeroToBlank, ZeroIsEmpty) {
  EXPECT_EQ(ZeroToBlank(0), "");
  EXPECT_EQ(ZeroToBlank(0.0), "");
  EXPECT_EQ(ZeroToBlank(12), "12");
  EXPECT_EQ(ZeroToBlank(-3.5), "-3.5");
  EXPECT_EQ(ZeroToBlank(QStringLiteral(" ab ")), "ab");
}

TEST(TextHelpers, CentreAndTrim) {
  // Of an odd number of blanks the left side gets one more: 7 spare places split into 4 and 3.
  EXPECT_EQ(CenterStr("abc", 10), blanks(4) + "abc" + blanks(3));
  EXPECT_EQ(CenterStr("abc", 4), blanks(1) + "abc");
  EXPECT_EQ(CenterStr("abc", 3), "abc");
  EXPECT_EQ(CenterStr("abcdef", 4), "abcdef");
  const QString nul(QChar(u'\0'));
  // NULs become blanks first and the ends are trimmed afterwards, so just the inner one remains as
  // a blank. TrimSpNul strips both kinds from the ends but leaves an inner NUL as it is.
  EXPECT_EQ(NulToSpace(nul + "a" + nul + "b" + nul + " "), "a b");
  EXPECT_EQ(TrimSpNul(" " + nul + " a" + nul + "b " + nul), "a" + nul + "b");
  EXPECT_EQ(TrimSpNul(nul + " " + nul), "");
  EXPECT_EQ(TrimSpNul(""), "");
}

// The text is split at "+" alone: "1-2" is one part that reads as 1, while "1+-2" has the parts 1
// and -2. A part without a leading number adds 0, and blanks within a part are skipped, so "1
// 2+.5" is 12 + 0.5.
TEST(PlusSum, AddsTheLeadingNumbersOfTheParts) {
  struct Case { const char* text; double sum; };
  const Case cases[] = {
      {"", 0},      {"12.5+3", 15.5}, {"a+2", 2},   {"1+-2", -1}, {"1-2", 1},
      {"1+", 1},    {" 1 + 2 ", 3},    {"+", 0},     {"1e2+1", 101}, {"1 2+.5", 12.5},
  };
  for (const auto& c : cases) EXPECT_EQ(PlusSum(QString::fromUtf8(c.text)), c.sum) << c.text;
  // A part past the range reads as 0 and is reported.
  for (const char* text : {"1e400+1", "1+-1e400", "1e308+1e308"}) {
    bool beyond = false;
    const double sum = PlusSum(QString::fromUtf8(text), &beyond);
    // The report is about single parts. Two parts of 1e308 are each in range, so their sum runs to
    // infinity with the flag still false.
    EXPECT_EQ(beyond, std::string_view(text) != "1e308+1e308") << text;
    EXPECT_EQ(sum, beyond ? 1 : HUGE_VAL) << text;
  }
}

// Reading skips blanks, even between digits, and stops at the first character that does not fit. D
// works as an exponent letter like E, an exponent without digits is ignored, and a number beyond
// the range gives 0 rather than infinity.
TEST(Val, ReadsTheLeadingNumber) {
  struct Case { const char* text; double value; };
  const Case cases[] = {
      {"12abc", 12}, {" - 1 2", -12}, {"-.5", -0.5}, {"1.5e3", 1500}, {"2D2", 200}, {"1e", 1},
      {"1e-2x", 0.01}, {"+5", 5},   {"--5", 0},    {"abc", 0},      {".", 0},     {"1.2.3", 1.2},
      {"1e999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Stricter than Val, which reads "1 2" as 12 and "1e" as 1; both are refused here. Blanks are
// accepted at the ends alone.
TEST(IsNumeric, WholeTextMustBeOneNumber) {
  for (const char* yes : {"0", " 12 ", "-1.5", "+.5", "3.", "1e3", "2.5D-1"}) EXPECT_TRUE(IsNumeric(QString::fromUtf8(yes))) << yes;
  for (const char* no : {"", " ", ".", "-", "12a", "1e", "1.2.3", "1 2", "単ｶｰﾌﾞ始"}) EXPECT_FALSE(IsNumeric(QString::fromUtf8(no))) << no;
}

TEST(CutFamily, CutsCharactersAndBytes) {
  EXPECT_EQ(CutLeft("abc", 5), "");
  EXPECT_EQ(CutLeft("abcdef", 2), "cdef");
  EXPECT_EQ(CutLeft("abc", -1), "abc");
  EXPECT_EQ(CutRight("abc", -1), "abc");
  EXPECT_EQ(CutRight("abcdef", 2), "abcd");
  EXPECT_EQ(CutRight("abc", 3), "");
  // Positions count from 1, so starting at 2 and removing 3 takes out bcd.
  EXPECT_EQ(DelStr("abcdef", 2, 3), "aef");
  EXPECT_EQ(DelStr("abcdef", 1, 0), "abcdef");
  EXPECT_EQ(DelStr("abcdef", 5, 10), "abcd");
  EXPECT_EQ(DelStr("abcdef", 9, 1), "abcdef");
  EXPECT_EQ(DelStr("abcdef", 0, 2), "bcdef");   // positions before the first count from it
  EXPECT_EQ(DelStr("abcdef", 3, -2), "abcdef"); // a negative count removes nothing
  EXPECT_EQ(VCutLeft(" 12.00", 1), "12.00");
  // The literal is split because the a and b after \xa0 would otherwise be read as more hex
  // digits. The functions ending in B count bytes, so one of these characters takes a count of 2.
  const QByteArray sjis("\x82\xa0" "ab\x83\x41", 6); // two double-byte characters around ab
  EXPECT_EQ(CutLeftB(sjis, 2), QByteArray("ab\x83\x41"));
  EXPECT_EQ(CutRightB(sjis, 2), QByteArray("\x82\xa0" "ab"));
  EXPECT_EQ(CutLeftB(sjis, 7), QByteArray());
  EXPECT_EQ(DelStrB(sjis, 3, 2), QByteArray("\x82\xa0\x83\x41"));
  EXPECT_EQ(MinInt(3, 3), 3);
  EXPECT_EQ(MinInt(-2, 5), -2);
  EXPECT_EQ(MaxInt(-2, 5), 5);
}

TEST(FmtNum, RoundsOnceAtItsDecimals) {
  // A value already rounded keeps its digits; no second rounding moves the last one.
  EXPECT_EQ(FmtNum(1000000000.0001, 4), "1000000000.0001");
  EXPECT_EQ(FmtNum(123456789012.51, 3), "123456789012.510");
  EXPECT_EQ(FmtNum(123456789012.5, 3), "123456789012.500");
  // Rounding to 3 decimals first would give 0.005 and then 0.01.
  EXPECT_EQ(FmtNum(0.0049999, 2), "0.00");
  EXPECT_EQ(FmtNum(1.005, 2), "1.01");
  EXPECT_EQ(FmtNumR(1000000000.0001, 16, 4), blanks(1) + "1000000000.0001");
  EXPECT_EQ(FormatNum(1000000000.0001, 10, 4), "1000000000.0001");
}

TEST(FmtNum, AnyDigitCountAndFiniteValueGiveDefinedText) {
  const double big = 1e300;
  const QString wide = FmtNum(big, 255);
  // 1e300 has 301 digits before the point, and no exponent form is used however long the text
  // becomes.
  ASSERT_EQ(wide.size(), 301 + 1 + 255);
  EXPECT_TRUE(wide.startsWith("1" + QString(300, u'0') + "." + QString(255, u'0')));
  EXPECT_EQ(FmtNum(-big, 255).size(), wide.size() + 1);
  // A request for more decimals than kMaxDecimals is cut to that number.
  EXPECT_EQ(FmtNum(1.5, 500), FmtNum(1.5, kMaxDecimals));
  EXPECT_EQ(FmtNum(std::numeric_limits<double>::max(), 0).size(), 309);
  EXPECT_EQ(FmtNum(std::numeric_limits<double>::denorm_min(), 3), "0.000");
  EXPECT_EQ(FmtNum(std::numeric_limits<double>::infinity(), 3), "inf");
  // The 500 places before the point already hold the minus and the 301 digits, so the sign adds
  // nothing to the length. FmtNumR below has a width of 3, and there the plus does count.
  EXPECT_EQ(FormatNum(-big, 500, 500).size(), 500 + 1 + kMaxDecimals);
  EXPECT_EQ(FmtNumR(big, 3, 500, true).size(), 1 + 301 + 1 + kMaxDecimals);
  for (const QString& s : {wide, FmtNum(1e-300, 255)})
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](QChar c) { return c == u'.' || c == u'-' || c.isDigit(); }));
}
