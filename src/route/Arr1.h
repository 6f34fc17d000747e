#pragma once
#include <array>
#include <cstddef>

// A fixed array whose elements are numbered from 1 to N, as the route's fixed-bound
// fields are (KOUPRN(1..2), PJUN(1..9), SIDE(1..2), ...).
template <typename T, std::size_t N>
struct Arr1 {
  std::array<T, N> v{};
  T& operator[](std::size_t i) { return v[i - 1]; }
  const T& operator[](std::size_t i) const { return v[i - 1]; }
  static constexpr std::size_t size() { return N; }
  bool operator==(const Arr1&) const = default;
};
