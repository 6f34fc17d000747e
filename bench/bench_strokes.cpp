// Stroke files of a route of 1,000 or 10,000 stations × 30 items with 3 strokes of 20 points
// in one value set: writing, reading, and the centroids of every item side. Reports the file
// size and the peak memory of the process.
#include "digitizer/DigiState.h"
#include "digitizer/measure/Jusin.h"
#include "digitizer/monitor/StrokeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>

namespace {

constexpr Long kItems = 30, kStrokes = 3, kPoints = 20;

// Every point carries its own coordinate texts, as a reading stores them.
std::unique_ptr<RosData> strokedRoute(Long stations) {
  auto r = std::make_unique<RosData>();
  InitRosData(*r);
  r->KOUCNT = kItems;
  r->KouData.resize(kItems + 1);
  for (Long k = 1; k <= kItems; ++k) r->KouData[std::size_t(k)].SHU = Integer(k % 4 + 1);
  r->SOKCNT = stations;
  r->SokData.resize(std::size_t(stations) + 1);
  for (Long s = 1; s <= stations; ++s) {
    SokRec& st = r->SokData[std::size_t(s)];
    st.MENCHO.resize(kItems + 1);
    for (Long k = 1; k <= kItems; ++k) {
      MenchoSide& side = st.MENCHO[std::size_t(k)].SIDE[1];
      side.STROKECNT = kStrokes;
      side.STROKE.resize(kStrokes + 1);
      for (Long j = 1; j <= kStrokes; ++j) {
        StrokeRec& stroke = side.STROKE[std::size_t(j)];
        stroke.PNTCNT = kPoints;
        stroke.PNT.resize(kPoints + 1);
        for (Long p = 1; p <= kPoints; ++p)
          stroke.PNT[std::size_t(p)] = {QString::number(100 + (s * 7 + p * 13) % 1000 / 8.0),
                                        QString::number(-20 + (k * 11 + j * 5 + p) % 400 / 10.0)};
      }
    }
  }
  return r;
}

long peakRssMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void report(benchmark::State& state, const QString& path) {
  const qint64 bytes = QFileInfo(path).size();
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = double(bytes) / 1e6;
  state.counters["peak_rss_MB"] = double(peakRssMB());
}

void BM_SaveZahyo(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/large.DZ1");
  const auto route = strokedRoute(Long(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SaveZahyo(*route, path, 1));
  report(state, path);
}

void BM_LoadZahyo(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/large.DZ1");
  // The file is written station by station, so that the route read into is the only one held,
  // as when a route is opened.
  const Long stations = Long(state.range(0));
  {
    RosData one;
    std::unique_ptr<RosData> all = strokedRoute(1);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const QString part = dir.path() + QStringLiteral("/one.DZ1");
    for (Long s = 1; s <= stations; ++s) {
      SaveZahyo(*all, part, 1);
      QFile p(part);
      p.open(QIODevice::ReadOnly);
      file.write(p.readAll().replace("S1\r\n", QByteArray("S") + QByteArray::number(s) + "\r\n"));
    }
  }
  std::unique_ptr<RosData> route = strokedRoute(0);
  route->SOKCNT = stations;
  route->SokData.resize(std::size_t(stations) + 1);
  for (Long s = 1; s <= stations; ++s) route->SokData[std::size_t(s)].MENCHO.resize(kItems + 1);
  for (auto _ : state) benchmark::DoNotOptimize(LoadZahyo(*route, path, 1));
  report(state, path);
}

void BM_JusinCalcAll(benchmark::State& state) {
  const auto route = strokedRoute(Long(state.range(0)));
  for (auto _ : state) Jusin_Calc(*route, Digi(), 1, nullptr);
  state.counters["peak_rss_MB"] = double(peakRssMB());
}

} // namespace

BENCHMARK(BM_SaveZahyo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LoadZahyo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_JusinCalcAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
