// The balance-line calculation over a 10,000-station route with 5,000 hauls of two haul
// methods' distances, drawing its text blocks into the preview's document.
#include "movement/IdoState.h"
#include "movement/balance/HeikouCalc.h"
#include "movement/balance/HeikouData.h"
#include "output/PrevHost.h"
#include "output/PrnLayer.h"
#include "route/RosData.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kStations = 10000;
constexpr int kHauls = 5000;

void makeRoute(RosData& ros) {
  InitRosData(ros);
  ros.KEIHOU = 1;
  ros.SOKKETA = ros.DORKETA = 3;
  ros.DORRUD = 4;
  ros.AUTOKUIKYO = QStringLiteral("20");
  ros.IDO_PTNCNT = 2;
  ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{QStringLiteral("ブル"), 60}, IdoPtnRec{QStringLiteral("ダンプ"), 1000}};
  ros.SOKCNT = kStations;
  ros.SokData.resize(kStations + 1);
  for (int s = 1; s <= kStations; ++s) {
    ros.SokData[s].NAME1 = QStringLiteral("NO.");
    ros.SokData[s].NAME2 = QString::number(s);
    ros.SokData[s].TANKYO = QStringLiteral("10");
  }
  // Every second station sends to a station 1 to 12 stations on: 10 m to 120 m.
  for (int h = 0; h < kHauls; ++h) {
    const Long from = 1 + 2 * h, to = std::min<Long>(from + 1 + h % 12, kStations);
    SokRec& s = ros.SokData[from];
    s.ACTION = {ActRec{}, ActRec{-1, ActSend, to, 0, 10.0 + h % 37, {}}};
    s.ACTCNT = 1;
  }
}

void BM_HeikouCalc(benchmark::State& state) {
  RosData ros;
  makeRoute(ros);
  IdoState st;
  Prog().PrnDest = QStringLiteral("DSP");
  Prn().PrnTarget = &PrevVp();
  for (auto _ : state) {
    PrevVp().Action(PrintControl::ActStartDoc);
    SetScaleMm();
    HeikouBlockStyle block;
    block.FONTSMALLESIZE = 7;
    block.XWIDTH = 20;
    benchmark::DoNotOptimize(HeikouCalc(ros, st, IdoKyoriSw{true, 0}, 1, kStations, block));
    PrevVp().KillDoc();
  }
  state.counters["segments"] = Heikou().HeikoSegCnt;
}
BENCHMARK(BM_HeikouCalc)->Unit(benchmark::kMillisecond);

} // namespace
