// Reads arbitrary bytes as a route data file into a fresh route (every question answered
// with its default button), then writes the route that was read. Each run may spend little
// memory on the route, so that lying counts are refused cheaply and the runs stay fast.
#include "route/DatList.h"
#include "route/RosFileRead.h"
#include "route/RosFileWrite.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RosReadBudget::cap = 256 * 1024;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  static const QString path = dir.path() + QStringLiteral("/fuzz.MOK");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  RosData route;
  if (ReadRosFile(route, path)) RosFileBytes(route);
  RosData preview;
  ReadRosFile(preview, path, QStringLiteral("[USER]"), false);
  return 0;
}
