// The journal a save killed between its renames leaves beside the route, which any user who may
// write that folder can put there: whatever it holds, the next open renames only hidden files of
// the route's own files, holding the bytes the journal names, into their places in the route's
// own folder, and nothing else is touched.
#include "route/common/RouteLock.h"
#include "route/common/SaveJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir top;
  static const bool ready = [] {
    QDir().mkpath(top.path() + "/tmp");
    qputenv("TMPDIR", QFile::encodeName(top.path() + "/tmp"));
    return true;
  }();
  (void)ready;
  const QString folder = top.path() + "/r";
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString beside = top.path() + "/beside";
  put(beside, "kept");
  put(folder + "/r.MOK", "route");
  put(folder + "/r.DZ1", "strokes");
  put(folder + "/r.DZ2", "strokes");
  put(folder + "/.r.DZ1.abcdef.qxmok-save", "new strokes");
  put(folder + "/.r.DZ2.abcdef.qxmok-save", "new strokes");
  put(folder + "/.r.MOK.ABCDEF.qxmok-save", "new route");
  put(folder + "/.r.MOK.x0x0x0.qxmok-journal", QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  {
    // The open completes a save only while it holds the route, as here.
    RouteLock lock;
    if (!lock.tryTake(folder + "/r.MOK")) std::abort();
    (void)CompleteLeftSave(folder + "/r.MOK", lock);
  }
  // Only the route's files change, only in their folder.
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    if (!name.startsWith(".r.") && name != "r.MOK" && name != "r.DZ1" && name != "r.DZ2") std::abort();
  QFile kept(beside);
  if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != "kept") std::abort();
  return 0;
}
