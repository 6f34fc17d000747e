// The movement set-up chain and a full movement recalculation over a route of 10,000
// stations with two haul methods and 20 no-move boundaries.
#include "movement/IdoAuto.h"
#include "movement/IdoKouVol.h"
#include "movement/IdoRecalc.h"
#include "movement/IdoZanFus.h"
#include "movement/KubList.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr Long kStations = 10000;

// No. stakes with a plus station between each pair; cut and fill rising and falling in
// waves of different length, so that surplus and shortage alternate along the route.
RosData bigRoute() {
  RosData r;
  InitRosData(r);
  r.DSK_PRN.PLSOUT = 0;
  r.KEIHOU = 1;
  r.SKMCNT = 1;
  r.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 1, 3, 0}};
  r.KUBCNT = 3;
  r.KubData = {KubRec{}, KubRec{QStringLiteral("土砂"), 0, QStringLiteral("0.9")},
               KubRec{QStringLiteral("埋戻"), 0, {}, 0, -1}, KubRec{QStringLiteral("盛土"), 1, QStringLiteral("1/1.1")}};
  r.MORIHOSE = 1;
  r.KOUCNT = 3;
  r.KouData.assign(4, KouRec{});
  for (Long k = 1; k <= 3; ++k) {
    r.KouData[size_t(k)].SHU = k == 3 ? ShuFill : ShuCut;
    r.KouData[size_t(k)].KUBUN = k - 1;
    r.KouData[size_t(k)].IDOPJUN = k;
  }
  r.IDO_PTNCNT = 2;
  r.IdoPtn = {IdoPtnRec{}, IdoPtnRec{QStringLiteral("ブルドーザ"), 60}, IdoPtnRec{QStringLiteral("ダンプ"), 1000}};
  r.SOKCNT = kStations;
  r.SokData.resize(size_t(kStations) + 1);
  for (Long i = 1; i <= kStations; ++i) {
    SokRec& s = r.SokData[size_t(i)];
    const bool plus = i % 2 == 0;
    s.NAME1 = plus ? QStringLiteral("+") : QStringLiteral("NO.");
    s.NAME2 = plus ? QStringLiteral("10") : QString::number(i / 2);
    s.TANKYO = i == 1 ? QStringLiteral("0") : QStringLiteral("10");
    s.IDOFUNO = i % (kStations / 21) == 0 && i < kStations ? -1 : 0;
    s.MENCHO.assign(4, MenchoRec{});
    const double cut = 30 + 25 * std::sin(i / 37.0), back = 3 + 2 * std::sin(i / 11.0);
    const double fill = 30 + 25 * std::cos(i / 53.0);
    for (Long k = 1; k <= 3; ++k)
      for (Integer side = 1; side <= 2; ++side)
        s.MENCHO[size_t(k)].SIDE[side].VALUE = QString::number(k == 1 ? cut : k == 2 ? back : fill, 'f', 2);
  }
  return r;
}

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
    hauls = 0;
    for (Long i = 1; i <= ros.SOKCNT; ++i) hauls += ros.SokData[size_t(i)].ACTCNT;
  }
  state.counters["hauls"] = double(hauls) / 2;
}
BENCHMARK(BM_Recalc)->Unit(benchmark::kMillisecond);

void BM_SetupAndRecalc(benchmark::State& state) {
  const RosData route = bigRoute();
  for (auto _ : state) {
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

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
