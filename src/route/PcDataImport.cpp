/*
 * Gathers the five files as bytes, has them parsed into a separate route and, once that succeeds,
 * puts it in place of the current one. LoadPcData does the reading and parsing and can be used
 * without touching the current route. ReadPcData runs the whole exchange inside RunReplacing, and
 * the display hooks are called after the exchange because they show the new route.
 */
#include "route/PcDataImport.h"

#include "route/ImportText.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/RouteSwap.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"

#include <QDir>

namespace {

// The table beside the route list; a name written in other letter cases is found too.
std::optional<QByteArray> readTable(const QDir& dir, const QString& name) {
  if (std::optional<QByteArray> bytes = ReadWholeFile(dir.filePath(name))) return bytes;
  // Needed where file names are case-sensitive. Hidden and system files are listed too, and the
  // first match decides, even when it cannot be read.
  for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return ReadWholeFile(dir.filePath(entry));
  return std::nullopt;
}

} // namespace

PcLoadResult LoadPcData(const QString& path, int route, RosData& ros) {
  // The parser leaves alone the fields that the data set does not give, so they need their start
  // values first.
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

namespace {

bool readPcData(const QString& path, int route) {
  RosData fresh = FreshRoute(Ros());
  PcLoadResult result = LoadPcData(path, route, fresh);
  // Up to here the work was done on the fresh route, so leaving now keeps the current one.
  if (result.error != PcOk) {
    MsgBox(QStringLiteral("ファイルが正常に読み込めませんでした\n") + result.problem, MsgIcon::Exclamation);
    return false;
  }
  ReplaceRoute(std::move(fresh), path);
  RosData& ros = Ros();
  Prog().KouUseCnt = kPcItemCount;
  ShowWith(Hooks().SokSokudflg);
  CallHook(Hooks().ClearDigiEdited);
  Prog().RosChanged = -1;

  // The route came from tables and has no route data file yet: the name is empty and the caption
  // shows it as new.
  Prog().RosFileName.clear();
  ShowWith(Hooks().SetCaption, Prog().AppTitle + QStringLiteral(" [ 新規 ]"));
  ShowWith(Hooks().SokSetsok);
  ShowWith(Hooks().SkmPalstrset);
  ShowWith(Hooks().SokCalAuto, ros.SOKCNT);
  if (!result.renamed.isEmpty()) {
    RoomToShowRoute();
    MsgBox(QStringLiteral("路線を読み込みました。") +
               ListedLines(QStringLiteral("次の名前などの「,」は路線データファイルに合わせて「，」にしました:"), result.renamed),
           MsgIcon::Information);
  }
  return true;
}

} // namespace

bool ReadPcData(const QString& path, int route) {
  // Stays false when the work ends before readPcData has returned.
  bool read = false;
  RunReplacing([&] { read = readPcData(path, route); }, path);
  return read;
}
