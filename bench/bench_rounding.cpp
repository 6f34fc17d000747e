// Cost of one RoundByMode call, for the rounding kinds the sheets use most, and of one figure
// formatted by FmtNum.
#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Areas, distances and volumes of a typical route, with sums that carry binary noise.
const std::array<double, 8> kValues = {2.345, 12.675, 0.1 + 0.2, 1234.5678, -56.785, 7.0, 19.99999999999, 0.125};

void BM_RoundByMode(benchmark::State& state) {
  const auto code = static_cast<Integer>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RoundByMode(kValues[i++ & 7], code));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CleanDbl(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(CleanDbl(kValues[i++ & 7]));
}

void BM_FmtNum(benchmark::State& state) {
  const auto decimals = static_cast<Integer>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FmtNum(kValues[i++ & 7], decimals));
}

} // namespace

BENCHMARK(BM_FmtNum)->ArgName("decimals")->Arg(1)->Arg(3);
BENCHMARK(BM_RoundByMode)->ArgName("code")->Arg(42)->Arg(52)->Arg(62)->Arg(92)->Arg(2)->Arg(48);
BENCHMARK(BM_CleanDbl);
