// The movement windows over a route of 10,000 stations: entering movement mode (the whole
// set-up chain with the station, item and operation windows filled) and the refresh after a
// recalculation (balance columns and the views of the current station).
#include "MoveBenchRoute.h"
#include "movement/IdoInstall.h"
#include "movement/IdoRecalc.h"
#include "movement/ui/IdoWindows.h"
#include "movement/ui/frmsok.h"
#include "shell/ModeSwitch.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_FillWindows(benchmark::State& state) {
  const RosData route = bigRoute();
  for (auto _ : state) {
    state.PauseTiming();
    Ros() = route;
    IdoWindowsUnload();
    state.ResumeTiming();
    IdoWindowsLoad();
    IdoSetupChain();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_FillWindows)->Unit(benchmark::kMillisecond);

void BM_RecalcRefresh(benchmark::State& state) {
  Ros() = bigRoute();
  IdoWindowsLoad();
  IdoSetupChain();
  Ido_Recalc(Ros(), Ido());
  for (auto _ : state) {
    SokWin().Set_ZanFusRui();
    SokWin().ss_KeyUp(13, 0);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_RecalcRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir settings; // the windows' rectangles are written there
  qputenv("QXMOK_WINDIR", settings.path().toUtf8());
  Ido_InstallHooks();
  InstallIdoWindows();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  IdoWindowsUnload();
  return 0;
}
