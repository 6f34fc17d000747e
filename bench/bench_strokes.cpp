// Stroke files of a route of 1,000 or 10,000 stations × 30 items with 3 strokes of 20 points
// in one value set, of two kinds: as the program writes them, and with the fixed decimals other
// tools write ("100.500", "-19.90"). Writing (the text kept from a reading, and formatted from
// the numbers); reading beside its floor (the file's bytes read in pieces of 1 MB and every
// number parsed with std::from_chars), in this process and as the first reading of a fresh
// one; the memory a point takes once read; the centroids of every item side. Then the whole
// opening of a 1,000-station route with strokes in both value sets, of either kind. And the
// 10,000-station file with other line ends or with code-page-932 characters, read first in a
// fresh process beside the file as written (ASCII, CR LF).
#include "BenchMain.h"
#include "FreshProcess.h"
#include "ProcessMemory.h"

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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <sys/resource.h>

namespace {

// The kinds of stroke file.
enum Kind { kWritten = 0, kFixedDecimals = 1 };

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

// The ordinary heap and the route heap.
double heapBytes() { return double(mallinfo2().uordblks) + double(RouteHeapBytes()); }

// The file's list values rewritten with fixed decimals, as other tools write them: X with 3,
// Y with 2 ("100.500", "-19.90"); most values then carry trailing zeros.
void fixDecimals(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  const QByteArray in = file.readAll();
  file.close();
  std::string out;
  out.reserve(std::size_t(in.size()) * 3 / 2);
  int decimals = 0;
  for (std::string_view text(in.constData(), std::size_t(in.size())); !text.empty();) {
    const std::string_view line = text.substr(0, text.find("\r\n"));
    text.remove_prefix(line.size() + 2);
    if (line[0] == 'S' || line[0] == 'X' || line[0] == 'Y') {
      if (line[0] != 'S') decimals = line[0] == 'X' ? 3 : 2;
      out += line;
    } else {
      const char* const end = line.data() + line.size();
      for (const char* p = line.data(); p < end; ++p) {
        double v = 0;
        p = std::from_chars(p, end, v).ptr;
        char field[40];
        out.append(field, std::to_chars(field, field + sizeof field, v, std::chars_format::fixed, decimals).ptr);
        if (p < end) out += ',';
      }
    }
    out += "\r\n";
  }
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(out.data(), qint64(out.size()));
}

QTemporaryDir& tempDir() {
  static QTemporaryDir dir; // removed at exit
  return dir;
}

// The stroke file of a route of that many stations, of that kind, written once per run.
QString strokeFile(Long stations, Kind kind = kWritten) {
  static std::map<std::pair<Long, Kind>, QString> files;
  if (auto it = files.find({stations, kind}); it != files.end()) return it->second;
  const QString path = tempDir().path() + QStringLiteral("/r%1k%2.DZ1").arg(stations).arg(int(kind));
  SaveZahyo(*strokedRoute(stations), path, 1);
  if (kind == kFixedDecimals) fixDecimals(path);
  malloc_trim(0);
  return files[{stations, kind}] = path;
}

template <typename F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor of a reading: the file's bytes read in pieces of 1 MB (into huge pages, as the
// reader reads a large file) and every number on its list lines parsed.
double readFloor(const QString& path, double& sum) {
  return seconds([&] {
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    HugeRegion buffer{2 * kPiece};
    std::size_t held = 0;
    for (qint64 n; (n = file.read(buffer.data() + held, qint64(kPiece))) > 0;) {
      held += std::size_t(n);
      const char* p = buffer.data();
      const char* const end = p + held;
      for (const char* eol; (eol = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)))) && eol + 1 < end;
           p = eol + 2) {
        if (*p != 'S' && *p != 'X' && *p != 'Y')
          for (const char* f = p; f < eol;) {
            double v = 0;
            f = std::from_chars(f, eol, v).ptr + 1;
            sum += v;
          }
      }
      held = std::size_t(end - p);
      std::memmove(buffer.data(), p, held);
    }
  });
}

// The process's kernel CPU seconds so far.
double systemSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) * 1e-6;
}

void BM_LoadZahyo(benchmark::State& state) {
  const Long stations = Long(state.range(0));
  const QString path = strokeFile(stations, Kind(state.range(1)));
  double floor = 0, read = 0, system = 0, sum = 0, perPoint = 0;
  for (auto _ : state) {
    floor = readFloor(path, sum);
    std::unique_ptr<RosData> route = emptyRoute(stations);
    malloc_trim(0);
    const double before = heapBytes();
    system = systemSeconds();
    read = seconds([&] { benchmark::DoNotOptimize(LoadZahyo(*route, path, 1)); });
    system = systemSeconds() - system;
    perPoint = (heapBytes() - before) / double(stations * kItems * kStrokes * kPoints);
    state.SetIterationTime(read);
  }
  benchmark::DoNotOptimize(sum);
  state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["x_floor"] = read / floor;
  state.counters["system_ms"] = system * 1e3;
  state.counters["bytes_per_point"] = perPoint;
}

// What a fresh process printed of its reading: seconds, the kernel's seconds, peak megabytes.
struct FirstRead {
  double seconds = 0, system = 0, peakMB = 0;
};

// One run of this program as a fresh process that reads the file once (`what` "read", into an
// empty route of that many stations) or only its floor ("floor").
FirstRead firstRead(const char* what, Long stations, const QString& path) {
  std::string out;
  if (!RunFreshProcess({what, std::to_string(stations), path.toStdString()}, &out)) return {};
  FirstRead r;
  std::sscanf(out.c_str(), "%lf %lf %lf", &r.seconds, &r.system, &r.peakMB);
  return r;
}

// Each iteration: a fresh process's run of `what` on basePath (into *base), then one reading
// path (into *read), whose time counts.
void firstReads(benchmark::State& state, Long stations, const char* what, const QString& basePath, FirstRead* base,
                const QString& path, FirstRead* read) {
  for (auto _ : state) {
    *base = firstRead(what, stations, basePath);
    *read = firstRead("read", stations, path);
    if (read->seconds <= 0 || base->seconds <= 0) state.SkipWithError("the process failed");
    state.SetIterationTime(read->seconds);
  }
}

// The first reading of a fresh process, which meets memory the system has still to clear
// (its kernel time), beside the floor measured the same way.
void BM_FirstLoadZahyo(benchmark::State& state) {
  const Long stations = Long(state.range(0));
  const QString path = strokeFile(stations, Kind(state.range(1)));
  FirstRead floor, read;
  firstReads(state, stations, "floor", path, &floor, path, &read);
  state.counters["floor_ms"] = floor.seconds * 1e3;
  state.counters["x_floor"] = read.seconds / floor.seconds;
  state.counters["system_ms"] = read.system * 1e3;
  state.counters["peak_MB"] = read.peakMB;
  state.counters["floor_peak_MB"] = floor.peakMB;
}

// The written file of that many stations with other line ends or characters of code page 932,
// written once per run.
enum Variant { kLf, kCr, kMixedEnds, kOneCp932, kManyCp932 };

QString variantFile(Long stations, Variant variant) {
  static std::map<std::pair<Long, Variant>, QString> files;
  if (auto it = files.find({stations, variant}); it != files.end()) return it->second;
  QFile in(strokeFile(stations));
  in.open(QIODevice::ReadOnly);
  const QByteArray bytes = in.readAll();
  const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
  std::string out;
  out.reserve(text.size() * 11 / 10);
  static constexpr const char* kEnds[] = {"\r\n", "\n", "\r"}; // mixed: in turn
  bool one = variant == kOneCp932;
  for (std::size_t at = 0, n = 0; at < text.size(); ++n) {
    const std::size_t end = text.find("\r\n", at);
    const std::string_view line = text.substr(at, end - at);
    // A line before an item's head line changes no stroke: after a station line it goes
    // nowhere, after a Y part it is a Y list beyond the strokes.
    if (line[0] == 'X' && (variant == kManyCp932 || (one && at >= text.size() / 2))) {
      out += "\x91\xaa\x93\x5f\r\n"; // 測点, a trail byte in ASCII
      one = false;
    }
    out += line;
    out += variant == kLf ? "\n" : variant == kCr ? "\r" : variant == kMixedEnds ? kEnds[n % 3] : "\r\n";
    at = end + 2;
  }
  const QString path = tempDir().path() + QStringLiteral("/r%1v%2.DZ1").arg(stations).arg(int(variant));
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(out.data(), qint64(out.size()));
  return files[{stations, variant}] = path;
}

// A variant's first reading in a fresh process beside the written file's: its time and peak
// memory, and both as multiples of the written file's.
void BM_FirstLoadZahyoVariant(benchmark::State& state) {
  constexpr Long kStations = 10000;
  const QString written = strokeFile(kStations), path = variantFile(kStations, Variant(state.range(0)));
  FirstRead base, read;
  firstReads(state, kStations, "read", written, &base, path, &read);
  state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
  state.counters["peak_MB"] = read.peakMB;
  state.counters["crlf_ms"] = base.seconds * 1e3;
  state.counters["crlf_peak_MB"] = base.peakMB;
  state.counters["x_crlf"] = read.seconds / base.seconds;
  state.counters["x_crlf_peak"] = read.peakMB / base.peakMB;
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
// (3.6 million points), of either kind: the route file, both stroke files and nothing else held.
void BM_OpenStrokedRoute(benchmark::State& state) {
  const Kind kind = Kind(state.range(0));
  const QString base = tempDir().path() + QStringLiteral("/open%1").arg(int(kind));
  const QString path = base + QStringLiteral(".MOK");
  {
    std::unique_ptr<RosData> route = strokedRoute(1000, 2);
    route->XYLOG = 1;
    WriteRosFile(*route, path);
    for (Integer v = 1; v <= 2; ++v) {
      const QString strokes = base + QStringLiteral(".DZ%1").arg(v);
      SaveZahyo(*route, strokes, v);
      if (kind == kFixedDecimals) fixDecimals(strokes);
    }
  }
  InstallMonitor();
  double rss = 0;
  for (auto _ : state) {
    Ros() = RosData();
    InitRosData(Ros());
    malloc_trim(0);
    benchmark::DoNotOptimize(LoadRos(path));
    rss = StatusMB("VmRSS");
  }
  state.counters["rss_MB"] = rss;
}

// The timed child process: the seconds of one reading of the file, the kernel's share of
// them and the peak resident megabytes, printed.
int firstReadProcess(char** argv) {
  const Long stations = std::atol(argv[3]);
  const QString path = QString::fromLocal8Bit(argv[4]);
  double secs = 0, sum = 0;
  std::unique_ptr<RosData> route;
  if (std::strcmp(argv[2], "read") == 0) route = emptyRoute(stations);
  const double system = systemSeconds();
  if (route) secs = seconds([&] { sum = LoadZahyo(*route, path, 1); });
  else secs = readFloor(path, sum);
  benchmark::DoNotOptimize(sum);
  std::printf("%.9f %.9f %.1f\n", secs, systemSeconds() - system, StatusMB("VmHWM"));
  std::fflush(stdout);
  std::_Exit(0); // the route is not taken apart
}

} // namespace

BENCHMARK(BM_LoadZahyo)
    ->ArgsProduct({{1000, 10000}, {kWritten, kFixedDecimals}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_FirstLoadZahyo)
    ->Args({10000, kWritten})->Args({10000, kFixedDecimals})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_FirstLoadZahyoVariant)
    ->Arg(kLf)->Arg(kCr)->Arg(kMixedEnds)->Arg(kOneCp932)->Arg(kManyCp932)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SaveZahyo)
    ->Args({1000, 1})->Args({10000, 1})->Args({1000, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_JusinCalcAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_OpenStrokedRoute)->Arg(kWritten)->Arg(kFixedDecimals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], kFreshProcess) == 0) return firstReadProcess(argv);
  return RunBenchmarks(argc, argv);
}
