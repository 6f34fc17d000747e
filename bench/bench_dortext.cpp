// The volume calculation sheet's text of 10,000 stations × 30 items as one fresh process: it
// reads the program settings, opens the route file and writes the text. The benchmark writes
// the settings and route files once, then times whole runs of itself as that process, from
// start to exit. Beside it the floor: the same process that only reads the settings and
// opens the route.
#include "FreshProcess.h"
#include "VolumeBenchRoute.h"

#include "route/RosFileWrite.h"
#include "route/RosOpen.h"
#include "route/common/Cp932.h"
#include "shell/ProgIni.h"
#include "volume/calc_sheet/DorPrintOut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The files of the runs: the settings file and a route for each calculation method.
struct Files {
  QTemporaryDir dir;
  QString ini() const { return dir.filePath(QStringLiteral("QXWINMOK.INI")); }
  QString route(int method) const { return dir.filePath(QStringLiteral("dor%1.MOK").arg(method)); }
  QString text() const { return dir.filePath(QStringLiteral("dor.txt")); }
  Files() {
    QFile ini(this->ini());
    if (ini.open(QIODevice::WriteOnly))
      ini.write(toCp932(QStringLiteral("[Data]\r\nDatakugiri=0\r\nStrDquo=0\r\n")));
    for (int method = 1; method <= 2; ++method) {
      volumeRoute(Ros());
      Ros().KEIHOU = static_cast<Integer>(method);
      WriteRosFile(Ros(), route(method));
    }
    Ros() = RosData();
  }
};

const Files& files() {
  static const Files f;
  return f;
}

void runs(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state)
    if (!RunFreshProcess(args)) state.SkipWithError("the process failed");
}

void BM_ProcessVolumeSheetText(benchmark::State& state) {
  const Files& f = files();
  const int method = static_cast<int>(state.range(0));
  runs(state, {f.ini().toStdString(), f.route(method).toStdString(), f.text().toStdString()});
  state.counters["MB"] = double(QFileInfo(f.text()).size()) / 1e6;
}
BENCHMARK(BM_ProcessVolumeSheetText)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessOpenRouteFloor(benchmark::State& state) {
  const Files& f = files();
  runs(state, {f.ini().toStdString(), f.route(1).toStdString()});
}
BENCHMARK(BM_ProcessOpenRouteFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The timed process: settings, route, and the text when a text path is given.
int process(int argc, char** argv) {
  if (argc < 4) return 1;
  QCoreApplication app(argc, argv);
  const QString ini = QString::fromLocal8Bit(argv[2]);
  Load_ini(Prog(), ini, QFileInfo(ini).absolutePath());
  if (!OpenRosData(QString::fromLocal8Bit(argv[3]))) return 1;
  if (argc < 5) return 0;
  Prog().PrnDest = QStringLiteral("FILE");
  return Dor_PrintOut(1, Ros().SOKCNT, QString::fromLocal8Bit(argv[4]), kItems, 50) == -1 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) { return FreshProcessMain(argc, argv, process); }
