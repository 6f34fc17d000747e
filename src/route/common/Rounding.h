#pragma once
// The rounding rule every figure of the system goes through, and the small numeric helpers
// that go with it.
#include "route/RosData.h"

#include <QVariant>
#include <concepts>
#include <cstdint>
#include <optional>

// Rounds v by a rounding code kind × 10 + decimals: kind 4 half up, 5 half to even,
// 6 five down six up, 9 up, any other kind (and every code of 100 or more) truncates.
// Always on the magnitude; the sign is put back afterwards. A finite v gives a finite
// result: a value too large to be scaled to its decimals is returned as it is.
double RoundByMode(double v, Integer code);

// v rounded to 15 significant decimal digits.
double CleanDbl(double v);

// The 15 significant decimal digits of a finite v ≠ 0 as a whole number: |v| rounded to
// nearest is digits × 10^(exp10 − 14), digits from 10^14 to 10^15 − 1.
struct SigDigits {
  std::int64_t digits = 0;
  int exp10 = 0;
};
SigDigits FifteenDigits(double v);

// The decimals KETA of an item; 0 for an index outside the items.
Integer KouKeta(const RosData& ros, Long item);

// v rounded half up to the item's own decimals.
double KouRound(const RosData& ros, double v, Long item);

// Digits of the integer part of |v| (0.3 gives 1); 0 when v is not a number.
Long IntDigits(double v);

// a when a > b (VMax) or a < b (VMin), otherwise b. Numbers compare as numbers, texts as
// texts, a number below any text; b when an argument holds no value.
QVariant VMax(const QVariant& a, const QVariant& b);
QVariant VMin(const QVariant& a, const QVariant& b);
template <typename T>
  requires std::integral<T> || std::floating_point<T>
constexpr T VMax(T a, T b) { return a > b ? a : b; }
template <typename T>
  requires std::integral<T> || std::floating_point<T>
constexpr T VMin(T a, T b) { return a < b ? a : b; }

// sign(value) × pitch × k with the least k >= 0 for which k × pitch >= |value|.
// Empty when an argument is not a number, pitch <= 0 or k would pass 32767.
std::optional<double> CeilPitch(double value, double pitch);
