// Writing and reading a large route data file: 10,000 stations with 30 items, both value
// sets filled. Reports the file throughput and the peak memory of the process, the first
// read of a fresh process (what opening a file costs), and as the baseline of both the work
// of only reading and decoding the file's bytes, and of only encoding and writing them. The
// program's open (LoadRos) and 上書き保存 (SaveRos) of the route beside their floors: the read
// alone, and the writer's bytes saved whole with no check of the file they replace.
#include "FreshProcess.h"
#include "LargeRosRoute.h"
#include "route/RosFileRead.h"
#include "route/RosFileWrite.h"
#include "route/RosOpen.h"
#include "route/common/ContentHash.h"
#include "route/common/Cp932.h"
#include "shell/FileCmd.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace {

long peakRssMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// The large route's file, written once for the process.
const QString& largeFile() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.path() + QStringLiteral("/large.MOK");
    RosData route = LargeRosRoute();
    WriteRosFile(route, p);
    return p;
  }();
  return path;
}

// The first read of a process, as opening a route meets it: this program started afresh for
// each one (the file in the page cache), which times its read and prints the seconds. Beside
// it its floor measured the same way: the file's bytes read in 1 MB pieces, each decoded as the
// reader decodes plain text.
void freshProcessRuns(benchmark::State& state, const char* what) {
  const QString& path = largeFile();
  for (auto _ : state) {
    std::string seconds;
    if (!RunFreshProcess({what, path.toStdString()}, &seconds)) return state.SkipWithError("the process failed");
    state.SetIterationTime(std::atof(seconds.c_str()));
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
void BM_FreshProcessReadRosFile(benchmark::State& state) { freshProcessRuns(state, "read"); }
void BM_FreshProcessDecodePieces(benchmark::State& state) { freshProcessRuns(state, "decode"); }

// The file's bytes read and decoded by the code page's converter, all of them.
void BM_DecodeBaseline(benchmark::State& state) {
  const QString& path = largeFile();
  for (auto _ : state) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QStringDecoder converter("windows-31j");
    benchmark::DoNotOptimize(QString(converter.decode(file.readAll())));
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// The same as the reader decodes: runs of plain bytes copied without the converter.
void BM_DecodePlainRuns(benchmark::State& state) {
  const QString& path = largeFile();
  for (auto _ : state) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(fromCp932(file.readAll()));
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_EncodeBaseline(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/copy.MOK");
  QFile in(largeFile());
  in.open(QIODevice::ReadOnly);
  const QString text = fromCp932(in.readAll());
  for (auto _ : state) {
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    benchmark::DoNotOptimize(out.write(toCp932(text)));
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_WriteRosFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/large.MOK");
  RosData route = LargeRosRoute();
  for (auto _ : state) benchmark::DoNotOptimize(WriteRosFile(route, path));
  const qint64 bytes = QFileInfo(path).size();
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = double(bytes) / 1e6;
  state.counters["peak_rss_MB"] = double(peakRssMB());
}

// The writer's own work: the same file's bytes made in memory, without the file and its sync.
void BM_RosFileBytes(benchmark::State& state) {
  const RosData route = LargeRosRoute();
  for (auto _ : state) benchmark::DoNotOptimize(RosFileBytes(route));
}

void BM_ReadRosFile(benchmark::State& state) {
  const QString& path = largeFile();
  const qint64 bytes = QFileInfo(path).size();
  std::unique_ptr<RosData> route;
  for (auto _ : state) {
    state.PauseTiming();
    route = std::make_unique<RosData>(); // freeing the route read before is no part of reading
    state.ResumeTiming();
    benchmark::DoNotOptimize(ReadRosFile(*route, path));
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = double(bytes) / 1e6;
  state.counters["peak_rss_MB"] = double(peakRssMB());
}

// LoadRos as 開く runs it, on the route read into a fresh one; the route it replaces is emptied
// beforehand, as the floor (BM_ReadRosFile) reads into an empty one.
void BM_LoadRos(benchmark::State& state) {
  const QString& path = largeFile();
  for (auto _ : state) {
    state.PauseTiming();
    Ros() = RosData();
    state.ResumeTiming();
    if (!LoadRos(path)) return state.SkipWithError("the route was not loaded");
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// 上書き保存 of the large route opened from its own file (no backup copy): the route written
// beside its file, the file it replaces checked for changes since it was read, then replaced.
void BM_SaveRos(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/large.MOK");
  QFile::copy(largeFile(), path);
  if (!LoadRos(path)) return state.SkipWithError("the route was not loaded");
  Ros().RosInf.BACKFILE = 0;
  for (auto _ : state)
    if (!SaveRos()) return state.SkipWithError("the route was not saved");
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// The look a save takes at the route file it replaces: its bytes read and hashed.
void BM_FileHash(benchmark::State& state) {
  const QString& path = largeFile();
  for (auto _ : state) benchmark::DoNotOptimize(FileHash(path));
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// The floor of the route's write and save: the writer's bytes, made in memory, saved by
// QSaveFile (written apart, synced, put in the file's place).
void BM_SaveFloor(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/large.MOK");
  const RosData route = LargeRosRoute();
  for (auto _ : state) {
    QSaveFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(RosFileBytes(route));
    if (!out.commit()) return state.SkipWithError("the file was not saved");
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// The timed process: argv[2] "read" or "decode", argv[3] the file.
int process(int argc, char** argv) {
  if (argc < 4) return 1;
  QCoreApplication app(argc, argv);
  const QString path = QString::fromLocal8Bit(argv[3]);
  const bool read = std::strcmp(argv[2], "read") == 0;
  RosData route;
  const auto start = std::chrono::steady_clock::now();
  bool ok = true;
  if (read) {
    ok = ReadRosFile(route, path);
  } else {
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QByteArray piece(1 << 20, Qt::Uninitialized);
    QString text;
    for (qint64 n; (n = file.read(piece.data(), piece.size())) > 0;) {
      fromCp932(QByteArrayView(piece.constData(), n), text);
      benchmark::DoNotOptimize(text.constData());
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.9f\n", took.count());
  return ok ? 0 : 1;
}

} // namespace

BENCHMARK(BM_FreshProcessReadRosFile)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FreshProcessDecodePieces)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_DecodeBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePlainRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteRosFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RosFileBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadRosFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadRos)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileHash)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveRos)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return FreshProcessMain(argc, argv, process); }
