#include "route/SimaCsvImport.h"

#include "route/ImportText.h"
#include "route/RosData.h"
#include "route/RosHooks.h"
#include "route/RosValue.h"
#include "route/RouteSwap.h"
#include "route/StationFile.h"
#include "route/common/Dialogs.h"
#include "route/common/Ini.h"

namespace {

enum class StationFileKind { Sima, Csv };

bool firstRowIsData() {
  const QString value = GetIni(Prog().IniFile, QStringLiteral("CSV"), QStringLiteral("FIRSTROWDATA"),
                               QStringLiteral("False"));
  return FlagValue(value).value_or(0) != 0;
}

// The lines whose distance could not be read, for the end of the completion message.
QString badLineList(const std::vector<ImportLine>& lines) {
  QStringList listed;
  for (const ImportLine& line : lines) listed << QStringLiteral("%1行目: %2").arg(line.line).arg(line.text);
  return ListedLines(QStringLiteral("距離を数値として読み取れなかった行があります（その測点の距離は空欄です）:"), listed);
}

void importStations(const QString& path, StationFileKind kind) {
  MsgBox(QStringLiteral("基本条件を選択して下さい"), MsgIcon::Information);
  const std::optional<QString> din = FileOpenDialog(
      QStringLiteral("基本条件を選択"), QStringLiteral("QX-MOK基本条件(*.Din)|*.Din"), Prog().DinDir());
  if (!din || din->isEmpty()) {
    Prog().RosOpened = 0;
    return;
  }
  // The station file is read before anything changes, so that a file that cannot be read
  // leaves the route as it was.
  const std::optional<QByteArray> bytes = ReadWholeFile(path);
  if (!bytes) {
    MsgBox(QStringLiteral("ファイル %1 を読み込めませんでした").arg(path), MsgIcon::Exclamation);
    Prog().RosOpened = 0;
    return;
  }
  StationList list;
  if (kind == StationFileKind::Sima) {
    CallHook(Hooks().ShowState, QStringLiteral("ＳＩＭＡファイルを読み込んでいます"));
    list = ParseSima(*bytes);
  } else {
    const bool firstRowData = firstRowIsData();
    CallHook(Hooks().ShowState, QStringLiteral("ＣＳＶファイルを読み込んでいます"));
    list = ParseCsv(*bytes, firstRowData);
  }
  if (Hooks().MonitorMenuChecked && Hooks().MonitorMenuChecked()) CallHook(Hooks().UnloadMonitor);
  // The new route is read from the basic-condition file; one that cannot be read (its box
  // names it) leaves the route that was open.
  const auto& load = Hooks().LoadDefFile;
  if (!load || !load(*din)) {
    Prog().RosOpened = 0;
    return;
  }

  RosData& ros = Ros();
  ros.SokData = std::move(list.SokData);
  ros.SOKCNT = list.SOKCNT;
  if (kind == StationFileKind::Sima && list.state != SimaState::NoBlock) ros.RosInf.ROSNAME = list.ROSNAME;

  if (Hooks().MonitorMenuChecked && Hooks().MonitorMenuChecked()) ShowWith(Hooks().UnloadMonitor);
  ShowWith(Hooks().SokSokudflg);
  CallHook(Hooks().ClearDigiEdited);
  ShowWith(Hooks().SokSetsok);
  ShowWith(Hooks().SkmPalstrset);
  ShowWith(Hooks().SokCalAuto, ros.SOKCNT);

  QString message;
  if (kind == StationFileKind::Csv)
    message = QStringLiteral("ＣＳＶファイルの読み込みが完了しました");
  else if (list.state == SimaState::InBlock)
    message = QStringLiteral("ＳＩＭＡファイルに終了データ（Ｈ９９）が見つかりませんでした");
  else if (list.state == SimaState::Ended)
    message = QStringLiteral("ＳＩＭＡファイルの読み込みが完了しました");
  else
    message = QStringLiteral("縦断成果に関するデータフォーマットが見つかりませんでした");
  RoomToShowRoute();
  MsgBox(message + badLineList(list.badLines), MsgIcon::Information);

  Prog().RosChanged = 0;
  ros.IdoDataFlag = 0;
}

// The import, in which memory that runs short names the station file and puts the route that
// was open back.
void importGuarded(const QString& path, StationFileKind kind) {
  if (!RunReplacing([&] { importStations(path, kind); }, path)) Prog().RosOpened = 0;
}

} // namespace

void ReadSimaFile(const QString& path) { importGuarded(path, StationFileKind::Sima); }

void ReadCsvFile(const QString& path) { importGuarded(path, StationFileKind::Csv); }
