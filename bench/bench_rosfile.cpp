// Writing and reading a large route data file: 10,000 stations with 30 items, both value
// sets filled. Reports the file throughput and the peak memory of the process, the first
// read of the process (what opening a file costs), and as the baseline of both the work of
// only reading and decoding the file's bytes, and of only encoding and writing them.
#include "route/RosFileRead.h"
#include "route/RosFileWrite.h"
#include "route/common/Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>

namespace {

constexpr Long kStations = 10000;
constexpr Long kItems = 30;

RosData largeRoute() {
  RosData r;
  InitRosData(r);
  r.DANKKOU = 0;
  r.RosInf.ORGDATE = QStringLiteral("20240401");
  r.KOUCNT = kItems;
  r.KouData.resize(kItems + 1);
  for (Long k = 1; k <= kItems; ++k) {
    KouRec& it = r.KouData[std::size_t(k)];
    it.KNAME = QStringLiteral("項目%1").arg(k);
    it.SHU = Integer(k % 6 + 1);
    it.KETA = 2;
    it.YJUN = Integer(k);
    for (std::size_t p = 1; p <= 9; ++p) it.PJUN[p] = Integer(k);
  }
  r.SOKCNT = kStations;
  r.SokData.resize(kStations + 1);
  for (Long s = 1; s <= kStations; ++s) {
    SokRec& st = r.SokData[std::size_t(s)];
    const bool plus = s % 5 == 0;
    st.NAME1 = plus ? QStringLiteral("+") : QStringLiteral("NO.");
    st.NAME2 = plus ? QStringLiteral("10.000") : QString::number(s);
    st.TANKYO = QStringLiteral("20.000");
    st.TUIKYO = QString::number(s * 20.0, 'f', 3);
    st.MENCHO.resize(kItems + 2);
    for (Long k = 1; k <= kItems; ++k)
      for (std::size_t v = 1; v <= 2; ++v)
        st.MENCHO[std::size_t(k)].SIDE[v].VALUE = QString::number((s * 7 + k * 13 + Long(v)) % 10000 / 100.0, 'f', 2);
  }
  return r;
}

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
    RosData route = largeRoute();
    WriteRosFile(route, p);
    return p;
  }();
  return path;
}

void BM_FirstReadRosFile(benchmark::State& state) {
  const QString& path = largeFile();
  for (auto _ : state) {
    RosData route;
    benchmark::DoNotOptimize(ReadRosFile(route, path));
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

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
  RosData route = largeRoute();
  for (auto _ : state) benchmark::DoNotOptimize(WriteRosFile(route, path));
  const qint64 bytes = QFileInfo(path).size();
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = double(bytes) / 1e6;
  state.counters["peak_rss_MB"] = double(peakRssMB());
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

} // namespace

// The first read comes first, while nothing has read a file in this process yet.
BENCHMARK(BM_FirstReadRosFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DecodeBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePlainRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteRosFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadRosFile)->Unit(benchmark::kMillisecond)->UseRealTime();
