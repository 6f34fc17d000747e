// A save in place of a route with its two stroke files (as a user whom the files' access lists
// alone let write them saves): copies of what each held and is to hold kept and synced, each file
// marked, written and synced, the save's end recorded and its marks taken off. Floor: the same
// three files written over and synced, with no copies and no marks.
#include "route/common/InPlace.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The route (5.6 MB, the size of the large route) and its stroke files, in a folder on the disk
// (the copies folder beside them), and the bytes each save writes: two versions in turn.
struct Files {
  QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/bench-inplace-XXXXXX")};
  const QString paths[3] = {dir.path() + QStringLiteral("/r.DZ2"), dir.path() + QStringLiteral("/r.DZ1"),
                            dir.path() + QStringLiteral("/r.MOK")};
  const qsizetype sizes[3] = {200 * 1024, 200 * 1024, 5600 * 1024};
  int versions[2][3] = {};

  Files() {
    ::setenv("XDG_STATE_HOME", QFile::encodeName(dir.path() + QStringLiteral("/state")).constData(), 1);
    for (int v = 0; v < 2; ++v)
      for (int i = 0; i < 3; ++i) {
        const QByteArray bytes(sizes[i], char('a' + v));
        versions[v][i] = ::open(QFile::encodeName(dir.path() + QStringLiteral("/v%1.%2").arg(v).arg(i)).constData(),
                                O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        (void)!::write(versions[v][i], bytes.constData(), std::size_t(bytes.size()));
      }
    for (int i = 0; i < 3; ++i) writeOver(i, 0);
  }
  ~Files() {
    for (auto& v : versions)
      for (int fd : v) ::close(fd);
  }
  // The file written over with a version and synced, as a plain write in place does.
  bool writeOver(int i, int v) const {
    const QByteArray bytes(sizes[i], char('a' + v));
    const int fd = ::open(QFile::encodeName(paths[i]).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && ::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), 0) == bytes.size() && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
  }
};

void BM_SaveInPlace(benchmark::State& state) {
  Files f;
  int v = 1;
  for (auto _ : state) {
    std::vector<InPlaceFile> given;
    for (int i = 0; i < 3; ++i) given.push_back({f.paths[i], f.versions[v][i]});
    if (!PutInPlace(given).ok) return state.SkipWithError("the files were not saved");
    v = 1 - v;
  }
}

void BM_WriteOverFloor(benchmark::State& state) {
  Files f;
  int v = 1;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i)
      if (!f.writeOver(i, v)) return state.SkipWithError("the files were not written");
    v = 1 - v;
  }
}

} // namespace

BENCHMARK(BM_SaveInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteOverFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
