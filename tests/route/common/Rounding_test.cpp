#include "route/common/Rounding.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct RoundCase {
  Integer code;
  double value;
  double expected;
};

void expectRounds(std::initializer_list<RoundCase> cases) {
  for (const auto& c : cases) {
    const double r = RoundByMode(c.value, c.code);
    EXPECT_EQ(r, c.expected) << "code " << c.code << " value " << c.value;
    EXPECT_FALSE(std::signbit(r) && r == 0) << "negative zero for code " << c.code << " value " << c.value;
  }
}

} // namespace

TEST(RoundByMode, WorkedValues) {
  expectRounds({
      {42, 2.345, 2.35},      {42, -2.345, -2.35},        {42, 1.005, 1.01},     {42, 2.675, 2.68},
      {2, 2.675, 2.67},       {2, 2.349, 2.34},           {142, 2.349, 2.34},    {40, 2.5, 3},
      {52, 2.345, 2.34},      {52, 2.355, 2.36},          {52, -2.345, -2.34},   {52, 0.125, 0.12},
      {52, 0.135, 0.14},      {52, 2.34500001, 2.34},     {52, 2.3450101, 2.35}, {50, 2.5, 2},
      {50, 3.5, 4},           {62, 2.345, 2.34},          {62, 2.346, 2.35},     {62, -2.346, -2.35},
      {60, 2.5, 2},           {60, 2.6, 3},               {92, 2.341, 2.35},     {92, 2.34, 2.34},
      {92, -2.341, -2.35},    {90, 2.0000001, 3},         {48, 1.0 / 3, 0.33333333}, {43, 1.2345, 1.235},
  });
}

TEST(RoundByMode, EdgeCases) {
  expectRounds({
      // zero with any code, and a negative value that rounds to zero
      {42, 0, 0}, {92, 0, 0}, {-7, 0, 0}, {42, -0.001, 0}, {92, -0.0, 0},
      // rounding up leaves an exact value and catches an excess of 10^-8
      {92, 5, 5}, {92, 2.3400000001, 2.35}, {90, 0.000001, 1},
      // codes of 100 and more truncate to their last digit's decimals
      {100, 2.99, 2}, {103, 1.23456, 1.234}, {109, 1.123456789123, 1.123456789}, {48, 2.0 / 3, 0.66666667},
      // an exact power of ten takes one exponent less, which must not change its rounding
      {40, 1000, 1000}, {42, 1000.005, 1000.01}, {30, -7.9, -7},
      // kind 5 reads the half from the units digit of the scaled value
      {51, 12.25, 12.2}, {51, 12.35, 12.4}, {50, -3.5, -4},
      // decimals taken from a negative code are a defined truncation, not a fault
      {-42, 1234.5, 1200},
      // rounding up of values too large for its nines adds nothing
      {92, 1e12 + 0.25, 1e12 + 0.25}, {92, 1e300, 1e300},
  });
  EXPECT_TRUE(std::isnan(RoundByMode(std::numeric_limits<double>::quiet_NaN(), 42)));
  EXPECT_EQ(RoundByMode(std::numeric_limits<double>::infinity(), 42), std::numeric_limits<double>::infinity());
  EXPECT_EQ(RoundByMode(5e-324, 42), 0);
  EXPECT_EQ(RoundByMode(5e-324, 92), 0.01);
}

// A value whose scaled form passes the largest double holds no decimals: it is its own
// rounding, with every code, never inf. Values just below that edge round by the rule.
TEST(RoundByMode, AValueTooLargeForItsDecimalsIsItsOwnRounding) {
  constexpr double largest = std::numeric_limits<double>::max();
  const double edge42 = largest / 100; // scaled by 100 for two decimals
  const double above42 = std::nextafter(edge42, largest), below42 = std::nextafter(edge42 / (1 + 1e-12), 0.0);
  expectRounds({
      {43, 1e308, 1e308}, {42, 8e306, 8e306}, {42, -8e306, -8e306}, {52, 8e306, 8e306}, {62, -8e306, -8e306},
      {92, 8e306, 8e306}, {2, 8e306, 8e306}, {49, 1e300, 1e300}, {40, largest, largest}, {92, largest, largest},
      {0, -largest, -largest}, {-42, largest, largest}, {142, largest, largest}, {42, above42, above42},
      {42, -above42, -above42},
  });
  // Just below the edge the rule's nudge in the 14th digit still shows.
  EXPECT_GT(RoundByMode(below42, 42), below42);
  EXPECT_LT(RoundByMode(below42, 42), below42 * (1 + 1e-13));
  for (Integer code : {0, 2, 9, 40, 42, 43, 49, 52, 62, 92, 99, 142, -42}) {
    for (double v = largest; v > 1e290; v /= 3) {
      for (double x : {v, -v}) {
        const double r = RoundByMode(x, code);
        ASSERT_TRUE(std::isfinite(r)) << "code " << code << " value " << x;
        ASSERT_LE(std::fabs(r - x), std::fabs(x) * 1e-13) << "code " << code << " value " << x;
      }
    }
  }
}

TEST(CleanDbl, RoundsToFifteenDigits) {
  EXPECT_EQ(CleanDbl(234.99999999999997), 235);
  EXPECT_EQ(CleanDbl(0.1 + 0.2), 0.3);
  EXPECT_EQ(CleanDbl(-1.0 / 3), -0.333333333333333);
  EXPECT_EQ(CleanDbl(std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
}

// The figure is always the one its 15-digit decimal text reads back as, over every magnitude,
// near powers of ten and near halves of the last digit.
TEST(CleanDbl, AgreesWithTheDecimalText) {
  const auto byText = [](double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr;
    double r = v;
    std::from_chars(text, end, r);
    return r;
  };
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> exponent(-10, 17);
  std::vector<double> values;
  for (int i = 0; i < 200000; ++i) values.push_back(std::pow(10.0, exponent(rng)) * (i % 2 ? -1 : 1));
  for (int k = -8; k <= 16; ++k) {
    const double p = std::pow(10.0, k);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 5 * p, 1.5 * p});
  }
  for (int i = 0; i < 100000; ++i) {
    const double a = double(rng() % 10000000) / 1000, b = double(rng() % 10000000) / 1000;
    values.insert(values.end(), {a * b / 7 + a, a + b * 0.1, (a + b) / 2, a * 0.5 + 0.5, a + 0.5e-12});
  }
  for (double v : values) ASSERT_EQ(CleanDbl(v), byText(v)) << std::setprecision(17) << v;
}

TEST(KouRound, UsesTheItemsDecimals) {
  RosData r;
  r.KOUCNT = 1;
  r.KouData.resize(2);
  r.KouData[1].KETA = 3;
  EXPECT_EQ(KouRound(r, 1.2345, 1), 1.235);
  EXPECT_EQ(KouRound(r, 1.5, 0), 2);  // no item: whole numbers
  EXPECT_EQ(KouRound(r, 1.5, 7), 2);
}

TEST(IntDigits, CountsTheIntegerPart) {
  EXPECT_EQ(IntDigits(0.3), 1);
  EXPECT_EQ(IntDigits(0), 1);
  EXPECT_EQ(IntDigits(123.9), 3);
  EXPECT_EQ(IntDigits(-12345.6), 5);
  EXPECT_EQ(IntDigits(999999999999999.0), 15);
  EXPECT_EQ(IntDigits(1e15), 5); // "1e+15"
  EXPECT_EQ(IntDigits(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(VMaxVMin, CompareNumbersAndTexts) {
  const QVariant three(3), threeDouble(3.0);
  EXPECT_EQ(VMax(three, threeDouble).metaType().id(), QMetaType::Double); // tie gives b
  EXPECT_EQ(VMin(three, threeDouble).metaType().id(), QMetaType::Double);
  EXPECT_EQ(VMax(QVariant(2.5), QVariant(2)), QVariant(2.5));
  EXPECT_EQ(VMin(QVariant(2.5), QVariant(2)), QVariant(2));
  EXPECT_EQ(VMax(QVariant(QStringLiteral("10")), QVariant(QStringLiteral("9"))), QVariant(QStringLiteral("9")));
  EXPECT_EQ(VMax(QVariant(100), QVariant(QStringLiteral("1"))), QVariant(QStringLiteral("1")));
  EXPECT_EQ(VMin(QVariant(QStringLiteral("1")), QVariant(100)), QVariant(100));
  EXPECT_EQ(VMax(QVariant(5), QVariant()), QVariant());
  EXPECT_EQ(VMin(QVariant(), QVariant(5)), QVariant(5));
  EXPECT_EQ(VMax(QVariant(std::nan("")), QVariant(1.0)), QVariant(1.0));
  EXPECT_EQ(VMax(3, 3), 3);
  EXPECT_EQ(VMax(-1.5, 2.0), 2.0);
  EXPECT_EQ(VMin(Long{7}, Long{-7}), -7);
}

TEST(CeilPitch, MovesOutwardOntoThePitch) {
  EXPECT_EQ(CeilPitch(-25, 10), -30);
  EXPECT_EQ(CeilPitch(20, 10), 20);
  EXPECT_EQ(CeilPitch(0, 10), 0);
  EXPECT_EQ(CeilPitch(0.3, 0.1), 3 * 0.1);
  EXPECT_EQ(CeilPitch(327670, 10), 327670); // 32767 steps
  EXPECT_FALSE(CeilPitch(327671, 10));      // one more step overflows
  EXPECT_FALSE(CeilPitch(1e300, 1e-300));
  EXPECT_FALSE(CeilPitch(5, 0));
  EXPECT_FALSE(CeilPitch(5, -1));
  EXPECT_FALSE(CeilPitch(std::nan(""), 1));
}

// The digits found in binary are those of the decimal text, over every magnitude and at the
// halves between two 15-digit numbers, where the text's round-half-even on the exact value
// decides.
TEST(FifteenDigits, AgreeWithTheDecimalText) {
  const auto fromText = [](double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, std::fabs(v), std::chars_format::scientific, 14).ptr;
    std::string digits = std::string(1, text[0]) + std::string(text + 2, text + 16);
    int exp10 = 0;
    std::from_chars(text + 17 + (text[17] == '+'), end, exp10);
    return std::pair(std::stoll(digits), exp10);
  };
  std::mt19937_64 random(32);
  std::vector<double> values = {0.15 + 0.3, 1.005, 2.675, 1e-7, 9.99999999999999e14, 999999999999999.9, 5e-324,
                                std::numeric_limits<double>::max(), 123456789012345.5, 0.1 + 0.2};
  for (int i = 0; i < 200000; ++i) {
    const int exp10 = int(random() % 26) - 9;
    const auto digits = std::int64_t(random() % 900'000'000'000'000) + 100'000'000'000'000;
    // A 15-digit number, or the half above it, each nudged by up to two units in the last place.
    const double base = (double(digits) + (i % 2 ? 0.5 : 0.0)) * std::pow(10.0, exp10 - 14);
    double v = base;
    for (int n = int(random() % 5) - 2; n != 0; n += n > 0 ? -1 : 1) v = std::nextafter(v, n > 0 ? INFINITY : 0.0);
    values.push_back(i % 3 ? v : -v);
  }
  for (double v : values) {
    const SigDigits s = FifteenDigits(v);
    const auto [digits, exp10] = fromText(v);
    ASSERT_EQ(s.digits, digits) << std::setprecision(17) << v;
    ASSERT_EQ(s.exp10, exp10) << std::setprecision(17) << v;
  }
}
