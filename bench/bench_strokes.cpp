// Stroke files of a route of 1,000 or 10,000 stations × 30 items with 3 strokes of 20 points
// in one value set: writing (the text kept from a reading, and formatted from the numbers),
// reading beside its floor (the file's bytes read and every number parsed with
// std::from_chars), the memory a point takes once read, and the centroids of every item side.
// Then the whole opening of a 1,000-station route with strokes in both value sets.
#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "digitizer/measure/Jusin.h"
#include "digitizer/monitor/StrokeFile.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "route/RosFileWrite.h"
#include "route/RosOpen.h"
#include "route/RouteHeap.h"
#include "route/common/HugePages.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr Long kItems = 30, kStrokes = 3, kPoints = 20;

// A route of empty stations and items, ready to be read into.
std::unique_ptr<RosData> emptyRoute(Long stations) {
  auto r = std::make_unique<RosData>();
  InitRosData(*r);
  r->KOUCNT = kItems;
  r->KouData.resize(kItems + 1);
  for (Long k = 1; k <= kItems; ++k) {
    r->KouData[std::size_t(k)].SHU = Integer(k % 4 + 1);
    r->KouData[std::size_t(k)].KNAME = QStringLiteral("K%1").arg(k);
  }
  r->SOKCNT = stations;
  r->SokData.resize(std::size_t(stations) + 1);
  for (Long s = 1; s <= stations; ++s) {
    SokRec& st = r->SokData[std::size_t(s)];
    st.NAME1 = QStringLiteral("NO.");
    st.NAME2 = QString::number(s - 1);
    st.TANKYO = QStringLiteral("20");
    st.MENCHO.resize(kItems + 1);
  }
  return r;
}

// Points as a digitizer reading stores them (numbers of short decimal texts), in value sets 1..sets.
std::unique_ptr<RosData> strokedRoute(Long stations, Integer sets = 1) {
  std::vector<double> xs(1000), ys(400);
  for (int i = 0; i < 1000; ++i) xs[std::size_t(i)] = CoordOfText(QString::number(100 + i / 8.0));
  for (int i = 0; i < 400; ++i) ys[std::size_t(i)] = CoordOfText(QString::number(-20 + i / 10.0));
  auto r = emptyRoute(stations);
  for (Long s = 1; s <= stations; ++s)
    for (Long k = 1; k <= kItems; ++k)
      for (Integer v = 1; v <= sets; ++v) {
        MenchoSide& side = r->SokData[std::size_t(s)].MENCHO[std::size_t(k)].SIDE[v];
        side.STROKECNT = kStrokes;
        side.STROKE.resize(kStrokes + 1);
        for (Long j = 1; j <= kStrokes; ++j) {
          StrokeRec& stroke = side.STROKE[std::size_t(j)];
          stroke.PNTCNT = kPoints;
          stroke.PNT.resize(kPoints + 1);
          for (Long p = 1; p <= kPoints; ++p)
            stroke.PNT[std::size_t(p)] = {xs[std::size_t((s * 7 + p * 13 + v) % 1000)],
                                          ys[std::size_t((k * 11 + j * 5 + p) % 400)]};
        }
      }
  return r;
}

long rssMB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// The ordinary heap and the route heap.
double heapBytes() { return double(mallinfo2().uordblks) + double(RouteHeapBytes()); }

// The stroke file of a route of that many stations, written once per run.
QString strokeFile(Long stations) {
  static std::map<Long, QString> files;
  static QTemporaryDir dir; // removed at exit
  if (auto it = files.find(stations); it != files.end()) return it->second;
  const QString path = dir.path() + QStringLiteral("/r%1.DZ1").arg(stations);
  SaveZahyo(*strokedRoute(stations), path, 1);
  malloc_trim(0);
  return files[stations] = path;
}

template <typename F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor of a reading: the file's bytes read (into huge pages, as the reader reads a large
// file) and every number on its list lines parsed.
double readFloor(const QString& path, double& sum) {
  return seconds([&] {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    HugeRegion bytes{std::size_t(file.size())};
    const qint64 size = file.read(bytes.data(), file.size());
    const char* p = bytes.data();
    const char* const end = p + size;
    while (p < end) {
      const char* eol = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)));
      if (!eol) eol = end;
      if (*p != 'S' && *p != 'X' && *p != 'Y')
        for (const char* f = p; f < eol;) {
          double v = 0;
          f = std::from_chars(f, eol, v).ptr + 1;
          sum += v;
        }
      p = eol + 2;
    }
  });
}

void BM_LoadZahyo(benchmark::State& state) {
  const Long stations = Long(state.range(0));
  const QString path = strokeFile(stations);
  double floor = 0, read = 0, sum = 0, perPoint = 0;
  for (auto _ : state) {
    floor = readFloor(path, sum);
    std::unique_ptr<RosData> route = emptyRoute(stations);
    malloc_trim(0);
    const double before = heapBytes();
    read = seconds([&] { benchmark::DoNotOptimize(LoadZahyo(*route, path, 1)); });
    perPoint = (heapBytes() - before) / double(stations * kItems * kStrokes * kPoints);
    state.SetIterationTime(read);
  }
  benchmark::DoNotOptimize(sum);
  state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["x_floor"] = read / floor;
  state.counters["bytes_per_point"] = perPoint;
}

// Writing a route read from its stroke file (the lines' text kept), or one whose points were
// digitized (every number formatted).
void BM_SaveZahyo(benchmark::State& state) {
  const Long stations = Long(state.range(0));
  const QString source = strokeFile(stations);
  std::unique_ptr<RosData> route;
  if (state.range(1) == 1) {
    route = emptyRoute(stations);
    LoadZahyo(*route, source, 1);
  } else {
    route = strokedRoute(stations);
  }
  const QString path = QFileInfo(source).path() + QStringLiteral("/out.DZ1");
  for (auto _ : state) benchmark::DoNotOptimize(SaveZahyo(*route, path, 1));
  QFile a(source), b(path);
  a.open(QIODevice::ReadOnly);
  b.open(QIODevice::ReadOnly);
  state.counters["same_bytes"] = a.readAll() == b.readAll();
}

void BM_JusinCalcAll(benchmark::State& state) {
  const auto route = strokedRoute(Long(state.range(0)));
  for (auto _ : state) Jusin_Calc(*route, Digi(), 1, nullptr);
}

// The program opening a 1,000-station route whose stroke files hold both value sets
// (3.6 million points): the route file, both stroke files and nothing else held.
void BM_OpenStrokedRoute(benchmark::State& state) {
  const QString dir = QFileInfo(strokeFile(1000)).path();
  const QString path = dir + QStringLiteral("/open.MOK");
  {
    std::unique_ptr<RosData> route = strokedRoute(1000, 2);
    route->XYLOG = 1;
    WriteRosFile(*route, path);
    SaveZahyo(*route, dir + QStringLiteral("/open.DZ1"), 1);
    SaveZahyo(*route, dir + QStringLiteral("/open.DZ2"), 2);
  }
  InstallMonitor();
  long rss = 0;
  for (auto _ : state) {
    Ros() = RosData();
    InitRosData(Ros());
    malloc_trim(0);
    benchmark::DoNotOptimize(LoadRos(path));
    rss = rssMB();
  }
  state.counters["rss_MB"] = double(rss);
}

} // namespace

BENCHMARK(BM_LoadZahyo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SaveZahyo)
    ->Args({1000, 1})->Args({10000, 1})->Args({1000, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_JusinCalcAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_OpenStrokedRoute)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
