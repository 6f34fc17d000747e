#include "route/RosOpen.h"

#include "route/common/Dialogs.h"
#include "route/RosData.h"
#include "route/RosFileRead.h"
#include "route/RosHooks.h"
#include "route/RosValue.h"
#include "route/RouteSwap.h"
#include "route/StrayHaul.h"
#include "route/common/Files.h"
#include "route/common/InPlace.h"
#include "route/common/Ini.h"
#include "route/common/Lookups.h"
#include "route/common/RouteLock.h"
#include "route/common/SaveJournal.h"

#include <QFileInfo>
#include <QMap>
#include <functional>
#include <new>
#include <optional>
#include <utility>

namespace {

bool isFile(const QString& path) { return QFileInfo(NativePath(path)).isFile(); }

// The warnings about the stations of a route read from `path` whose movement lines do not
// agree with their count: lines cut short, and lines holding more than the count.
QStringList movesWarnings(const RosData& ros, const QString& path, const MoveMismatch& moves) {
  const auto warning = [&](const QString& what, const std::vector<Long>& stations) {
    QStringList lines{QStringLiteral("ファイル ") + path + QStringLiteral(" の移動計算の作業データは") + what};
    for (const Long s : stations) lines << u'　' + SokPlace(ros, s);
    return lines.join(u'\n');
  };
  QStringList warnings;
  if (!moves.shortOnes.empty())
    warnings << warning(QStringLiteral("途中で切れています。次の測点はファイルにある作業だけを読み込みました。"),
                        moves.shortOnes);
  if (!moves.longOnes.empty())
    warnings << warning(QStringLiteral("作業数より多くあります。次の測点は作業数までの作業だけを読み込みました。"),
                        moves.longOnes);
  return warnings;
}

// The warning about the hauls of a route read from `path` whose partner is no station of the
// route, naming the station of each (the first 20); empty when there is none.
QString strayHaulWarning(const RosData& ros, const QString& path) {
  constexpr int kShown = 20;
  QStringList lines;
  qint64 count = 0;
  for (Long s = 1; s <= ros.SOKCNT && s < Long(ros.SokData.size()); ++s) {
    const SokRec& rec = ros.SokData[size_t(s)];
    for (Long k = 1; k <= rec.ACTCNT && k < Long(rec.ACTION.size()); ++k) {
      const ActRec& a = rec.ACTION[size_t(k)];
      if (!IsStrayHaul(ros, a)) continue;
      if (++count <= kShown)
        lines << u'　' + SokPlace(ros, s) + QStringLiteral(" の作業 %1: 相手の測点 %2").arg(k).arg(a.SOK);
    }
  }
  if (count == 0) return {};
  if (count > kShown) lines << QStringLiteral("　ほか %1 件").arg(count - kShown);
  lines.prepend(QStringLiteral("ファイル ") + path +
                QStringLiteral(" には路線にない測点を相手とする移動作業があります。"
                               "これらの作業は計算と帳票に含めず、ファイルにはそのまま残します"));
  return lines.join(u'\n');
}

QString unreadable(const QString& path) { return QStringLiteral("ファイル ") + path + QStringLiteral(" を読み込めませんでした"); }

// The warning about a cut file, with the advice that keeps the rest of it.
QString cutWarning(const QString& path, LoadKind kind) {
  return QStringLiteral("ファイル ") + path +
         QStringLiteral(" は途中で切れています。一部のデータが読み込まれていません。\n") +
         (kind == LoadKind::Route
              ? QStringLiteral("上書き保存すると元のファイルの残りが失われます。元のファイルを残すには別の名前で保存して下さい")
              : QStringLiteral("基本条件に登録でこのファイルに保存し直すと元のファイルの残りが失われます。"
                               "元のファイルを残すには別の名前で登録して下さい"));
}

} // namespace

RosData FreshRoute(RosData& current) {
  struct Aside {
    RosData& r;
    std::vector<SokRec> sok;
    std::vector<KouRec> kou;
    std::vector<KubRec> kub;
    std::vector<SkmRec> skm;
    explicit Aside(RosData& route) : r(route) { swapAll(); }
    ~Aside() { swapAll(); }
    void swapAll() {
      std::swap(sok, r.SokData);
      std::swap(kou, r.KouData);
      std::swap(kub, r.KubData);
      std::swap(skm, r.SkmData);
    }
  } aside(current);
  return current;
}

namespace {

bool readCsvSetting() {
  const QString v = GetIni(Prog().IniFile, QStringLiteral("CSV"), QStringLiteral("READCSV"), QStringLiteral("False"));
  if (v.compare(u"True", Qt::CaseInsensitive) == 0) return true;
  const std::optional<double> n = NumericValue(v);
  return n && *n != 0;
}

} // namespace

void FileOpen_Sel() {
  ProgState& prog = Prog();
  QString filter = QStringLiteral(
      "QX-MOKﾃﾞｰﾀ(*.Mok)|*.MOK|PC版データ (ROSPARA.INI)|ROSPARA.INI|SIMAファイル(*.SIM)|*.SIM");
  if (readCsvSetting()) filter += QStringLiteral("|CSVﾌｧｲﾙ(*.CSV)|*.CSV");
  const std::optional<QString> chosen = FileOpenDialog(QStringLiteral("開く"), filter, prog.Datdir);
  if (!chosen) {
    prog.RosOpened = 0;
    return;
  }
  const QString path = *chosen;
  if (path.isEmpty()) return;
  const RosHooks& hooks = Hooks();
  if (path.right(11).toUpper() == u"ROSPARA.INI") {
    CallHook(hooks.OpenPcChooser, path);
    return;
  }
  const QString ext = path.right(4).toUpper();
  if (ext == u".MOK") {
    prog.RosOpened = OpenRosData(path) ? -1 : 0;
  } else if (ext == u".SIM") {
    prog.RosOpened = -1;
    CallHook(hooks.ReadSimaFile, path);
  } else if (ext == u".CSV" || ext == u".TXT") {
    CallHook(hooks.Beep);
    MsgBox(QStringLiteral("CSV読み込みでは「測点名」「単距離」のみが読み込み可能です。\n"
                          "使用可能なフォーマットは\n\n"
                          "　　[測点名],[単距離],・・・\n\n"
                          "に対応しております。\n"
                          "（[単距離]以降のカンマで区切られた部分は無視されます）"),
           MsgIcon::Information);
    prog.RosOpened = -1;
    CallHook(hooks.ReadCsvFile, path);
  }
}

bool OpenRosData(const QString& path) {
  if (const QString problem = RosFileProblem(path); !problem.isEmpty()) {
    MsgBox(QStringLiteral("ファイルが見つからないか、これはQX-MOKのファイルではありません\n") + problem,
           MsgIcon::Exclamation);
    return false;
  }
  const RosHooks& hooks = Hooks();
  CallHook(hooks.ShowState, QStringLiteral("ファイルを読み込んでいます"));
  if (!LoadRos(path)) return false;
  if (hooks.MonitorMenuChecked && hooks.MonitorMenuChecked()) CallHook(hooks.UnloadMonitor);
  Prog().RosChanged = 0;
  return true;
}

namespace {

// The route a load reads, its stroke files read into it, before it replaces the current one.
struct RouteRead {
  std::optional<RosData> route; // none when the read failed
  RosReadFailure why = RosReadFailure::None;
  QString reading; // the file being read last (the one a read that ran out of memory names)
  bool incomplete = false;
  MoveMismatch moves; // stations whose movement lines do not agree with their count
  QStringList refused;
  QString countProblem;
  bool strokes = false;     // stroke files were found beside it
  bool strokesRead = false; // strokes of them are in the route
  QStringList strokesHeld;  // those read whole
  QStringList tooLarge;     // those not read, too large for the reader
  QStringList apart;        // those not read, holding another save than the route file
  QByteArray seen;          // the hash of the route file's bytes read
};

// The questions of a read made under the route's lock, which no question may wait for: each is
// answered as the user answered it before, or the read stops at it and it is asked once the lock
// is let go, and the files are read again.
struct Questions {
  QMap<QString, bool> answered;
  QString asked; // the one the read stopped at
  bool ask(const QString& text) {
    if (answered.contains(text)) return answered.value(text);
    asked = text;
    return false;
  }
};

// The stroke files of a route read from path, when the route file says they were written
// with it: files left from an earlier save (XYLOG since turned off), or that hold another save
// than the route file (one in place not completed), name stations by a position that inserts
// and deletes may have moved.
void readStrokes(RouteRead& read, const QString& path) {
  if (read.route->XYLOG == 0) return;
  const RosHooks& hooks = Hooks();
  for (int side : {1, 2}) {
    const QString file = StrokeFile(path, side);
    if (!isFile(file)) continue;
    if (HeldApart(NativePath(file), NativePath(path))) {
      read.apart << file;
      continue;
    }
    read.strokes = true;
    CallHook(hooks.ShowState, QStringLiteral("座標データを読み出しています。"));
    read.reading = file;
    const int result = hooks.LoadZahyo ? hooks.LoadZahyo(*read.route, file, side) : -1;
    if (result == 0) read.strokesHeld << file;
    if (result == kStrokesOverBudget) read.tooLarge << file;
    read.strokesRead = read.strokesRead || result == 0 || result == kStrokesPassedOver;
  }
}

// Reads the route file and its stroke files into a fresh route, the questions of the read asked
// through ask (the user, when none is given). Memory that runs short anywhere in it fails the
// read and frees what it had taken.
RouteRead readFiles(const QString& path, const std::function<bool(const QString&)>& ask = {}) {
  RouteRead read;
  read.reading = path;
  try {
    read.route.emplace(FreshRoute(Ros()));
    read.route->JusinDataRead = 0;
    if (!ReadRosFile(*read.route, path, {}, true, &read.why, &read.incomplete, &read.refused, &read.countProblem,
                     &read.moves, &read.seen, ask)) {
      read.route.reset();
      return read;
    }
    readStrokes(read, path);
  } catch (const std::bad_alloc&) {
    read.route.reset();
    read.why = RosReadFailure::OutOfMemory;
  }
  return read;
}

// The centroids of the strokes read, computed before the route replaces the open one.
void computeCentroids(RouteRead& read) {
  if (!read.route || read.route->JusinDataRead != 0 || !read.strokes) return;
  try {
    CallHook(Hooks().ShowState, QStringLiteral("重心計算を行っています。"));
    if (Hooks().Jusin_Calc) Hooks().Jusin_Calc(*read.route);
  } catch (const std::bad_alloc&) {
    read.route.reset();
    read.why = RosReadFailure::OutOfMemory;
  }
}

// Reads the route file at path and its stroke files while the route's lock is held, a save of the
// route killed midway completed first under it: no save writes them meanwhile, and what is read is
// one save's. The completion's box is shown (once), and each question of the read asked, with the
// lock let go; after a question the files are looked at and read again. False when the user would
// not wait for another program's save, or memory ran short (its box shown).
bool readHeld(const QString& path, RouteRead& read) {
  Questions questions;
  QStringList told;
  try {
    for (;;) {
      RouteLock lock;
      if (!lock.take(path, RouteLock::For::Open)) return false;
      const QString completed = CompleteLeftSave(path, lock);
      questions.asked.clear();
      read = readFiles(path, [&](const QString& text) { return questions.ask(text); });
      lock.release();
      if (!completed.isEmpty() && !told.contains(completed)) {
        told << completed;
        MsgBox(completed, MsgIcon::Exclamation);
      }
      if (questions.asked.isEmpty()) return true;
      questions.answered[questions.asked] =
          MsgBox(questions.asked, MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
    }
  } catch (const std::bad_alloc&) { // the lock let go: nothing was renamed half
    OutOfMemoryBox(path);
    return false;
  }
}

// Makes the route read from path the current one and has the windows show it.
void showRead(RouteRead& read, const QString& path, LoadKind kind) {
  const RosHooks& hooks = Hooks();
  ProgState& prog = Prog();
  ReplaceRoute(std::move(*read.route), path);
  read.route.reset();
  RoomToShowRoute();
  RosReadCommitted();
  // One warning for everything the file held that the route does not.
  QStringList warning;
  if (read.incomplete) warning << cutWarning(path, kind);
  warning << movesWarnings(Ros(), path, read.moves);
  for (const QString& file : read.tooLarge)
    warning << QStringLiteral("座標データファイル ") + file + QStringLiteral(" はデータが大きすぎるため、ストロークを読み込みませんでした");
  for (const QString& file : read.apart)
    warning << QStringLiteral("座標データファイル ") + file + QStringLiteral(" は路線ファイルと別の保存の内容のため、ストロークを読み込みませんでした");
  if (!read.refused.isEmpty())
    warning << QStringLiteral("ファイル ") + path +
                   QStringLiteral(" の次の値は扱える範囲を超えているため読み込まれず、既定の値のままです。\n") +
                   read.refused.join(u'\n');
  if (const QString stray = strayHaulWarning(Ros(), path); !stray.isEmpty()) warning << stray;
  if (!warning.isEmpty()) {
    RoomToShowRoute();
    MsgBox(warning.join(QStringLiteral("\n\n")), MsgIcon::Exclamation);
  }

  prog.RosFileName = path;
  prog.RosFileSeen = read.seen;
  prog.StrokeFilesHeld = read.strokesHeld;
  ShowWith(hooks.SetCaption, prog.AppTitle + QStringLiteral(" [ ") + path + QStringLiteral(" ]"));
  ShowWith(hooks.SokSetsok);
  if (read.strokesRead) ShowWith(hooks.StrokesLoaded);
}

} // namespace

bool LoadRos(const QString& path, LoadKind kind) {
  const RosHooks& hooks = Hooks();
  const QString problem = kind == LoadKind::Conditions ? RosFileProblem(path) : FileProblem(path);
  if (!problem.isEmpty()) {
    CallHook(hooks.TitleNotTopmost);
    MsgBox(unreadable(path) + u'\n' + problem, MsgIcon::Exclamation);
    CallHook(hooks.EnableMainWindow, true);
    CallHook(hooks.UnloadTitle);
    return false;
  }
  // A save of this route killed midway is completed first, or the user told what each file holds.
  RouteRead read;
  if (kind == LoadKind::Route) {
    if (!readHeld(path, read)) return false;
  } else {
    read = readFiles(path);
  }
  computeCentroids(read);
  if (!read.route) {
    // The route the user had stays, whole and under its own file name.
    if (read.why == RosReadFailure::OutOfMemory) {
      OutOfMemoryBox(read.reading);
    } else if (read.why == RosReadFailure::Unreadable) {
      QString text = unreadable(path);
      if (!read.countProblem.isEmpty()) text += u'\n' + read.countProblem;
      MsgBox(text, MsgIcon::Exclamation);
    }
    return false;
  }
  // Memory that runs short while the windows are refilled puts the open route back.
  return RunReplacing([&] { showRead(read, path, kind); }, path);
}

bool ChkSaveChange() {
  ProgState& prog = Prog();
  if (prog.RosChanged == 0) return true;
  const QString name = prog.RosFileName.isEmpty() ? QStringLiteral(" [ 新規 ]") : prog.RosFileName;
  switch (MsgBox(name + QStringLiteral("は変更されています。保存しますか？"), MsgIcon::Question,
                 MsgButtons::YesNoCancel, {}, 3)) {
  case MsgAnswer::Yes:
  {
    // A save that did not write the file never counts as saved.
    const auto& save = Hooks().SaveCommand;
    return save && save() && !prog.RosFileName.isEmpty();
  }
  case MsgAnswer::No: return true;
  default: return false;
  }
}

bool ChkIdoChange() {
  const RosData& ros = Ros();
  if (ros.IdoDataFlag == 0 || ros.IdoDataBroken != 0) return true;
  if (MsgBox(QStringLiteral("移動計算データに関係するデータ・条件が変更されます。\n続行しますか？"),
             MsgIcon::Exclamation, MsgButtons::YesNo, {}, 2) != MsgAnswer::Yes)
    return false;
  CallHook(Hooks().Ido_SagyoClearAll);
  CallHook(Hooks().Idofuno_Reset);
  return true;
}
