// Plain decimals read without formatting: number and text form as the general reading and
// formatting give them, over edge cases and many random texts.
#include "digitizer/CoordText.h"
#include "digitizer/PlainDecimal.h"
#include "digitizer/monitor/StrokeFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// What the general path makes of a text: the number kept and its text form.
std::pair<double, std::string> general(const std::string& text) {
  const double v = CoordStored(StrokeVal(QString::fromLatin1(text.data(), qsizetype(text.size()))));
  std::string form;
  AppendCoordText(form, v);
  return {v, form};
}

std::string formOf(const PlainDecimal& d) {
  std::string form(d.read + 1, ' ');
  form.resize(std::size_t(d.put(form.data()) - form.data()));
  return form;
}

// A text read whole must give the general number (bit for bit) and text form.
void expectGeneral(const std::string& text) {
  const PlainDecimal d = ReadPlainDecimal(text);
  ASSERT_EQ(d.read, text.size()) << text;
  const auto [v, form] = general(text);
  EXPECT_EQ(std::memcmp(&d.value, &v, sizeof v), 0) << text << " " << d.value << " " << v;
  EXPECT_EQ(formOf(d), form) << text;
  EXPECT_EQ(d.same(text), form == text) << text;
}

// Whether a text of sign, digits and point is left to the plain path: a number whose text
// form takes at most 15 significant digits and no exponent (1E-4 <= |v| < 1E15, or 0).
bool plain(std::string text) {
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.erase(0, 1);
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point), digits = whole + (point == std::string::npos ? "" : text.substr(point + 1));
  if (digits.empty()) return false;
  const std::size_t first = digits.find_first_not_of('0'), last = digits.find_last_not_of('0');
  if (first == std::string::npos) return true; // 0
  const long exponent = long(whole.size()) - 1 - long(first);
  return last - first < 15 && exponent >= -4 && exponent < 15;
}

// A text of sign, digits and point: on the plain path exactly when it should be, and then as
// the general path reads it.
void check(const std::string& text) {
  const bool taken = ReadPlainDecimal(text).read > 0;
  EXPECT_EQ(taken, plain(text)) << text;
  if (taken) expectGeneral(text);
}

} // namespace

TEST(PlainDecimal, TrimsWhatTheTextFormLeavesOut) {
  const struct {
    const char* text;
    const char* form;
  } cases[] = {
      {"263.50", "263.5"}, {"7.500", "7.5"},   {"-147.0", "-147"}, {"12.50", "12.5"}, {"0", "0"},
      {"-0", "0"},         {"+0", "0"},        {"0.000", "0"},     {".0", "0"},       {"0.", "0"},
      {"-0.0", "0"},       {".5", "0.5"},      {"-.5", "-0.5"},    {"5.", "5"},       {"007", "7"},
      {"-007.50", "-7.5"}, {"00.25", "0.25"},  {"+3.10", "3.1"},   {"100", "100"},    {"1200.00", "1200"},
      {"0.0001", "0.0001"}, {"-0.00010", "-0.0001"}, {"999999999999999", "999999999999999"},
      {"123456789012345", "123456789012345"}, {"12345678901234.5", "12345678901234.5"},
      {"0.000123456789012345", "0.000123456789012345"}, {"1.00000000000000000000", "1"},
  };
  for (const auto& c : cases) {
    expectGeneral(c.text);
    EXPECT_EQ(formOf(ReadPlainDecimal(c.text)), c.form) << c.text;
  }
}

TEST(PlainDecimal, LeavesOtherTextsToTheGeneralPath) {
  // Nothing to read, a text form with an exponent, more than 15 significant digits.
  for (const char* text : {"", "-", "+", ".", "-.", "x1", " 1", "0.00001", "-0.0000999", "1000000000000000",
                           "999999999999999.9", "1234567890123456", "0.0001234567890123456", "1.0000000000000001"})
    EXPECT_EQ(ReadPlainDecimal(text).read, 0u) << text;
  // A number followed by what is not part of it: read up to there.
  EXPECT_EQ(ReadPlainDecimal("1.5e3").read, 3u);
  EXPECT_EQ(ReadPlainDecimal("12,5").read, 2u);
  EXPECT_EQ(ReadPlainDecimal("7.50 ").read, 4u);
}

TEST(PlainDecimal, RandomTextsReadAsTheGeneralPathReadsThem) {
  std::mt19937_64 random(40);
  const auto pick = [&](int n) { return int(random() % unsigned(n)); };
  const auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + pick(10));
    return s;
  };
  const auto zeros = [&](int chance, int most) { return std::string(std::size_t(pick(chance) == 0 ? pick(most + 1) : 0), '0'); };
  static const char* const signs[] = {"", "-", "+"};
  for (int i = 0; i < 200000; ++i) {
    std::string text = signs[pick(3)] + zeros(4, 2);
    const int whole = pick(18), fraction = pick(20);
    if (whole > 0) text += char('1' + pick(9)) + digits(whole - 1);
    if (fraction > 0 || pick(8) == 0) text += '.' + zeros(6, 5) + digits(fraction);
    check(text + zeros(3, 4));
  }
  // Numbers as a digitizer or another tool writes them: a few decimals, fixed or trimmed.
  for (int i = 0; i < 200000; ++i) {
    const double v = double(std::int64_t(random() % 2000000001) - 1000000000) / std::pow(10.0, pick(9));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", pick(10), v);
    check(text);
    std::string form;
    AppendCoordText(form, v);
    if (form.find('E') == std::string::npos) check(form);
  }
}
