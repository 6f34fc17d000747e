// The whole program's memory with the large route open: the main window started offscreen
// as the program starts it, from a program folder of its own, with the route given on the
// command line (read, then shown in the station and area windows). Reports the resident
// memory once the windows are drawn (VmRSS) and its peak over the start (VmHWM). One
// iteration: a second start in the same process would count the first one's memory.
#include "LargeRosRoute.h"
#include "ProcessMemory.h"
#include "route/RosFileWrite.h"
#include "shell/CommandLine.h"
#include "shell/ui/ProgramWiring.h"
#include "shell/ui/mfmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void drawWindows() {
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

void BM_ProgramWithLargeRoute(benchmark::State& state) {
  QTemporaryDir prog;
  qputenv("QXMOK_WINDIR", prog.path().toLocal8Bit()); // the settings file, kept out of the user's
  for (const char* dir : {"/INIT", "/DAT", "/BAK"}) QDir().mkpath(prog.path() + QLatin1StringView(dir));
  QFile::copy(QStringLiteral(QXMOK_DATA_DIR "/INIT/Default.Din"), prog.path() + QStringLiteral("/INIT/Default.Din"));
  const QString path = prog.path() + QStringLiteral("/DAT/large.MOK");
  {
    RosData route = LargeRosRoute();
    if (!WriteRosFile(route, path)) return state.SkipWithError("the route file could not be written");
  }
  InstallProgramParts();
  std::unique_ptr<mfmMain> window;
  for (auto _ : state) {
    window = std::make_unique<mfmMain>(prog.path());
    InstallMainWindowParts(*window);
    if (!window->MDIForm_Load(StartArgs{true, path}) || Ros().SOKCNT != kLargeRosStations)
      return state.SkipWithError("the program did not start with the route");
    window->show();
    drawWindows();
  }
  state.counters["route_MB"] = double(QFileInfo(path).size()) / 1e6;
  state.counters["rss_MB"] = StatusMB("VmRSS");
  state.counters["peak_rss_MB"] = StatusMB("VmHWM");
}

} // namespace

BENCHMARK(BM_ProgramWithLargeRoute)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
