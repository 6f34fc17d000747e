#include "route/PcDataImport.h"

#include "route/ImportText.h"
#include "route/common/Files.h"

#include <QDir>

namespace {

// The table beside the route list; a name written in other letter cases is found too.
std::optional<QByteArray> readTable(const QDir& dir, const QString& name) {
  if (std::optional<QByteArray> bytes = ReadWholeFile(dir.filePath(name))) return bytes;
  for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return ReadWholeFile(dir.filePath(entry));
  return std::nullopt;
}

} // namespace

PcLoadResult LoadPcData(const QString& path, int route, RosData& ros) {
  InitRosData(ros);
  const QDir dir(GetDirName(path));
  PcDataFiles files;
  files.rosPara = ReadWholeFile(NativePath(path));
  files.item = readTable(dir, QStringLiteral("Item.Tbl"));
  files.rosStr = readTable(dir, QStringLiteral("RosStr.Tbl"));
  files.sc = readTable(dir, QStringLiteral("Sc.Tbl"));
  files.si = readTable(dir, QStringLiteral("Si.Tbl"));
  return ParsePcData(files, route, ros);
}
