// A save of a route with its two stroke files, put in place together (written apart, renamed
// while a journal beside the route names them) against the same three files each put in place
// alone: what the journal costs a save.
#include "route/common/SaveFile.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The route (5.6 MB, the size of the large route) and its stroke files.
struct Files {
  QTemporaryDir dir;
  const QString route = dir.path() + QStringLiteral("/r.MOK");
  const QByteArray routeBytes = QByteArray(5600 * 1024, 'x');
  const QString strokes[2] = {dir.path() + QStringLiteral("/r.DZ1"), dir.path() + QStringLiteral("/r.DZ2")};
  const QByteArray strokeBytes = QByteArray(200 * 1024, 'y');
};

bool write(const QString& path, const QByteArray& bytes, FilesTogether* together) {
  std::unique_ptr<SaveFile> file = FilesTogether::File(path, together);
  if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size()) return false;
  return FilesTogether::Commit(std::move(file), together);
}

void BM_SaveTogether(benchmark::State& state) {
  Files f;
  for (auto _ : state) {
    FilesTogether together;
    bool ok = write(f.route, f.routeBytes, &together);
    for (const QString& s : f.strokes) ok = ok && write(s, f.strokeBytes, &together);
    if (!ok || !together.put()) return state.SkipWithError("the files were not saved");
  }
}

void BM_SaveEachAlone(benchmark::State& state) {
  Files f;
  for (auto _ : state) {
    bool ok = write(f.route, f.routeBytes, nullptr);
    for (const QString& s : f.strokes) ok = ok && write(s, f.strokeBytes, nullptr);
    if (!ok) return state.SkipWithError("the files were not saved");
  }
}

} // namespace

BENCHMARK(BM_SaveTogether)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveEachAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
