// The movement set-up chain and a full movement recalculation over a route of 10,000
// stations with two haul methods and 20 no-move boundaries.
#include "movement/IdoAuto.h"
#include "movement/IdoKouVol.h"
#include "movement/IdoRecalc.h"
#include "movement/IdoZanFus.h"
#include "movement/KubList.h"
#include "MoveBenchRoute.h"

#include <benchmark/benchmark.h>

namespace {

// Brings a route and its movement state to the point where a recalculation can start, by six steps
// run in a fixed order on the same two objects. The benchmarks time this chain, the recalculation
// and both together; the transfer lists are read from a state already recalculated. BM_SetupChain
// and BM_Recalc reuse one route for all their passes, while BM_SetupAndRecalc starts each pass
// from a fresh copy.
void setUp(RosData& ros, IdoState& st) {
  Kub_ListSet(ros, st);
  Ido_KouDoryo(ros, st);
  Ido_NoKuiList(ros, st);
  Kub_DoryoCalc(ros, st);
  Ido_ZanFusCalc(ros, st);
  Ido_SagyoApply(ros, st);
}

void BM_SetupChain(benchmark::State& state) {
  RosData ros = bigRoute();
  for (auto _ : state) {
    IdoState st;
    setUp(ros, st);
    benchmark::DoNotOptimize(st.IdoZan.data());
  }
}
BENCHMARK(BM_SetupChain)->Unit(benchmark::kMillisecond);

void BM_Recalc(benchmark::State& state) {
  RosData ros = bigRoute();
  IdoState st;
  setUp(ros, st);
  Long hauls = 0;
  for (auto _ : state) {
    Ido_Recalc(ros, st);
    // Restarted in each pass, so the counter reports the last pass and not a sum over them.
    hauls = 0;
    for (Long i = 1; i <= ros.SOKCNT; ++i) hauls += ros.SokData[size_t(i)].ACTCNT;
  }
  // A haul is entered at its sending and at its receiving station, so 18,000 operations make 9,000
  // hauls.
  state.counters["hauls"] = double(hauls) / 2;
}
BENCHMARK(BM_Recalc)->Unit(benchmark::kMillisecond);

void BM_SetupAndRecalc(benchmark::State& state) {
  const RosData route = bigRoute();
  for (auto _ : state) {
    // This copy is inside the timing and counts towards the result.
    RosData ros = route;
    IdoState st;
    setUp(ros, st);
    Ido_Recalc(ros, st);
    benchmark::DoNotOptimize(st.IdoZan.data());
  }
}
BENCHMARK(BM_SetupAndRecalc)->Unit(benchmark::kMillisecond);

// The received-transfer lists of every station, as the movement sheets read them.
void BM_UkeListAllStations(benchmark::State& state) {
  RosData ros = bigRoute();
  IdoState st;
  setUp(ros, st);
  Ido_Recalc(ros, st);
  for (auto _ : state)
    for (Long i = 1; i <= ros.SOKCNT; ++i) benchmark::DoNotOptimize(Ido_UkeList(ros, st, i, {}));
}
BENCHMARK(BM_UkeListAllStations)->Unit(benchmark::kMillisecond);

} // namespace
