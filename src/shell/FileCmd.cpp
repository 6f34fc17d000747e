#include "shell/FileCmd.h"

#include "route/RosData.h"
#include "route/RosFileWrite.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/RouteSwap.h"
#include "route/common/ContentHash.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/InPlace.h"
#include "route/common/RouteLock.h"
#include "route/common/SaveFile.h"
#include "hooks/ShellHooks.h"

#include <QFileInfo>
#include <cerrno>
#include <new>
#include <optional>

namespace {

// Keeps the quick menu out of the topmost band while a command runs.
class QMenuLowered {
public:
  QMenuLowered() : shown_(Ask(Shell().QMenuChecked)) {
    if (shown_) CallHook(Shell().QMenuTopmost, false);
  }
  ~QMenuLowered() {
    if (shown_) CallHook(Shell().QMenuTopmost, true);
  }
  QMenuLowered(const QMenuLowered&) = delete;
  QMenuLowered& operator=(const QMenuLowered&) = delete;

private:
  bool shown_;
};

void showState(const QString& text) { CallHook(Hooks().ShowState, text); }

// The question when the backup of the file a save replaces could not be made, naming it with why:
// true to save without it.
bool withoutBackup(const FileCopy& copy) {
  return MsgBox(QStringList{QStringLiteral("ﾌｧｲﾙのﾊﾞｯｸｱｯﾌﾟに失敗しました"), copy.path, copy.why,
                            QStringLiteral("ﾊﾞｯｸｱｯﾌﾟを作らずに保存しますか？")},
                MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("ﾌｧｲﾙの保存"), 2) == MsgAnswer::Yes;
}

// Before a save replaces a stroke file whose strokes the route does not hold (not read whole
// when the route was opened), the file is copied into the backup folder under a name no file
// has, its name numbered and marked as a copy ("r.DZ1" as "r_1.DZ1.bak", "r_2.DZ1.bak", ...,
// the "r" cut where the name would be too long), which is never a route's stroke file. The text
// that tells the user where, or that it could not be kept (false then: it is not replaced).
bool keepUnheldStrokes(const QString& path, QString& told) {
  const ProgState& prog = Prog();
  if (prog.StrokeFilesHeld.contains(path) || !QFileInfo(NativePath(path)).isFile()) return true;
  const QString name = GetFileName(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  const FileCopy copy = CopyToNewName(path, [&](int n) {
    const QString mark = u'_' + QString::number(n) + name.sliced(dot) + QStringLiteral(".bak");
    return AddBackslash(prog.Bakdir) + NameThatFits(prog.Bakdir, name.left(dot), mark);
  });
  told = QStringLiteral("座標データファイル ") + path + QStringLiteral(" のストロークは読み込まれていないため、元のファイルを ") +
         copy.path +
         (copy.why.isEmpty() ? QStringLiteral(" に残しました")
                             : QStringLiteral(" に残そうとしましたができませんでした。このファイルは書き換えていません\n") + copy.why);
  return copy.why.isEmpty();
}

// The question before a save writes over the files of saves in place not completed, which then
// are not (told: whose each is, what each file holds, what becomes of it): true to write over them.
bool overUnfinished(const QString& told) {
  return MsgBox(told + QStringLiteral("\n上書きしますか？"), MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("ﾌｧｲﾙの保存"), 2) ==
         MsgAnswer::Yes;
}

// Whether the save writes the route's stroke files (XYLOG on).
bool savesStrokes() { return Ros().XYLOG != 0 && Shell().SaveZahyo; }

// The stroke files of the route saved to rosPath when XYLOG is on, written whole and held with
// the route's file; false when either could not be written.
bool writeStrokes(const QString& rosPath, FilesTogether& files) {
  const auto& save = Shell().SaveZahyo;
  if (!savesStrokes()) return true;
  for (int set : {1, 2})
    if (!save(StrokeFile(rosPath, set), set, files)) return false;
  return true;
}

// What a save tells once the route's lock is let go: where stroke files were kept, or why one
// could not be.
struct Told {
  QStringList kept;
  QString refused;
  void show() const {
    for (const QString& text : kept) MsgBox(text, MsgIcon::Information, MsgButtons::Ok, QStringLiteral("ﾌｧｲﾙの保存"));
    if (!refused.isEmpty()) MsgBox(refused, MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("ﾌｧｲﾙの保存"));
  }
};

// The stroke files of the route's own file whose strokes the route does not hold are kept
// before they are replaced; false when one could not be kept.
bool keepStrokes(const QString& rosPath, Told& told) {
  if (!savesStrokes()) return true;
  for (int set : {1, 2}) {
    QString text;
    const bool kept = keepUnheldStrokes(StrokeFile(rosPath, set), text);
    if (!kept) told.refused = text;
    else if (!text.isEmpty()) told.kept << text;
    if (!kept) return false;
  }
  return true;
}

// What the user answered while a save held the route, so that the looks made again once it is
// taken back ask only about what changed since.
struct Answers {
  QByteArray replacing; // the route file changed elsewhere that he agreed to replace
  QString unfinished;   // the saves not completed he agreed to write over, as he was told of them
  bool withoutBackup = false;
};

// Takes the route's lock for the save of path and makes under it what comes before the files
// are put in place: the look at whether the files it writes hold a save in place not completed
// that is not this user's own to complete (another user's), which it would write over; where path
// is the route's own file (ownFile), the look at whether another program (another user's save)
// changed it since the program read or last wrote it; the backup of the file replaced
// (backupExt: its extension, none when empty) and the copies of its stroke files not held. Each
// question (saves not completed to write over, a file changed elsewhere to replace, a backup that
// could not be made) is asked with the lock let go, and every look is made again once it is taken
// back, so a save that ended meanwhile is asked about. False, the lock let go, for いいえ, a
// stroke file that could not be kept, or another program's save the user would not wait for.
// ended: what the route file is to bear of the saves in place it writes over whole, as the last
// look found them.
bool holdRoute(RouteLock& lock, const QString& path, bool ownFile, const QString& backupExt, Told& told, QByteArray& ended) {
  Answers answers;
  for (;;) {
    if (!lock.take(path, RouteLock::For::Save)) return false;
    const UnfinishedSaves over = SavesWrittenOver(NativePath(path), savesStrokes());
    ended = over.ended;
    if (!over.told.isEmpty() && over.told != answers.unfinished) {
      // The question names what the route file holds: agreed, it is not asked about again.
      const QByteArray now = over.routeFile ? FileHash(path) : QByteArray();
      lock.release();
      if (!overUnfinished(over.told)) return false;
      answers.unfinished = over.told;
      if (over.routeFile) answers.replacing = now.isNull() ? QByteArray("") : now;
      continue;
    }
    const QByteArray seen = Prog().RosFileSeen;
    if (ownFile && !seen.isEmpty() && QFileInfo(NativePath(path)).isFile()) {
      const QByteArray now = FileHash(path);
      if (now != seen && (answers.replacing.isNull() || now != answers.replacing)) {
        lock.release();
        if (MsgBox(path + QStringLiteral(" は、この路線を読み込んだ後（または保存した後）に他で変更されています。\n"
                                         "上書きすると、他での変更は失われます。上書きしますか？"),
                   MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("ﾌｧｲﾙの保存"), 2) != MsgAnswer::Yes)
          return false;
        answers.replacing = now.isNull() ? QByteArray("") : now;
        continue;
      }
    }
    if (!backupExt.isEmpty()) {
      const FileCopy copy = CopyWithExt(path, backupExt, Prog().Bakdir);
      if (!copy.why.isEmpty() && !answers.withoutBackup) {
        lock.release();
        if (!withoutBackup(copy)) return false;
        answers.withoutBackup = true;
        continue;
      }
    }
    if (ownFile && !keepStrokes(path, told)) {
      lock.release();
      return false;
    }
    return true;
  }
}

// Writes the route to path with its stroke files, each apart from its target, and puts them in
// place together once all are whole, holding the route's lock from the look at changes made
// elsewhere to the last file in place: a save that stops before (a file that cannot be
// written, いいえ to replacing a file changed elsewhere or to saving without a backup, a stroke
// file that cannot be kept, another program's save the user would not wait for) leaves every
// one as it was. ownFile: path is the route's own file (its changes elsewhere are asked about,
// its stroke files not held are kept first). backupExt: the extension of the backup of the
// file replaced, none when empty. The route file takes its place last: one that cannot leaves
// the route file as it was, with the stroke files put before it; its box offers 再試行, which
// saves them all again, and キャンセル. Memory that runs short leaves every file as it was, and
// its box offers the same.
bool saveFiles(const QString& path, bool ownFile, const QString& backupExt) {
  ProgState& prog = Prog();
  for (;;) {
    QString failure;
    try {
      FilesTogether files;
      if (!WriteRosFile(Ros(), path, 0, &files) || !writeStrokes(path, files)) return false;
      RouteLock lock;
      Told told;
      QByteArray ended;
      const bool held = holdRoute(lock, path, ownFile, backupExt, told, ended);
      const QByteArray written = held ? files.writtenHash(NativePath(path)) : QByteArray();
      const bool put = held && files.put(&lock, ended);
      const int err = errno;
      if (put) EndOwnSaves(NativePath(path)); // this user's own saves not completed, which his wrote over
      lock.release();
      told.show();
      if (!held) return false;
      for (const QString& file : files.placed())
        if (file != NativePath(path) && !prog.StrokeFilesHeld.contains(file)) prog.StrokeFilesHeld << file;
      if (put) {
        prog.RosFileSeen = written;
        return true;
      }
      failure = files.box().isEmpty() ? WriteFailure(files.failed(), WriteProblem(files.failed(), err)) : files.box();
    } catch (const std::bad_alloc&) {
      failure = WriteFailure(path, WriteProblem(path, ENOMEM));
    }
    if (!WriteFailedRetry(failure, true)) return false;
  }
}

// Steps of Save once the route has a file name.
bool writeRos() {
  ProgState& prog = Prog();
  showState(QStringLiteral("ファイルに書き込んでいます"));
  CallHook(Shell().SaveSok);
  const QString backupExt = Ros().RosInf.BACKFILE != 0 ? BackupExt(prog.Datdir, prog.Bakdir) : QString();
  const bool saved = saveFiles(prog.RosFileName, true, backupExt);
  // A route not saved stays marked modified.
  if (saved) prog.RosChanged = 0;
  showState({});
  return saved;
}

} // namespace

QString RosCaption(const QString& path) {
  return Prog().AppTitle +
         (path.isEmpty() ? QStringLiteral(" [ 新規 ]") : QStringLiteral(" [ ") + path + QStringLiteral(" ]"));
}

QString BackupExt(const QString& datdir, const QString& bakdir) {
  return datdir != bakdir ? QStringLiteral("Mok") : QStringLiteral("Bok");
}

QString InitFile(const QString& name) {
  const ProgState& prog = Prog();
  if (!prog.UserInitdir.isEmpty() && FileExists(prog.UserInitdir + name)) return prog.UserInitdir + name;
  return prog.Initdir + name;
}

bool AskSaveRos() {
  if (Prog().RosChanged == 0) return true;
  switch (MsgBox(QStringLiteral("この路線は変更されています。保存しますか"), MsgIcon::Exclamation,
                 MsgButtons::YesNoCancel)) {
  case MsgAnswer::Yes: return SaveRos();
  case MsgAnswer::No: return true;
  default: return false;
  }
}

bool SaveRos() {
  const RosHooks& hooks = Hooks();
  CallHook(hooks.BusyCursor, true);
  CallHook(hooks.EnableMainWindow, false);
  bool saved = false;
  // Memory that runs short outside the writing of the files: nothing was written.
  try {
    CallHook(Shell().MenChoSv, Prog().EditSokNo);
    saved = Prog().RosFileName.trimmed().isEmpty() ? SaveRosAs() : writeRos();
  } catch (const std::bad_alloc&) {
    showState({});
    MsgBox(WriteFailure(Prog().RosFileName, WriteProblem({}, ENOMEM)), MsgIcon::Critical);
  }
  CallHook(hooks.EnableMainWindow, true);
  CallHook(hooks.BusyCursor, false);
  return saved;
}

bool SaveRosAs() {
  QMenuLowered lowered;
  ProgState& prog = Prog();
  // The question before replacing names the stroke files the save writes too.
  const SavedFiles written = [](const QString& name) {
    QStringList files{name};
    if (savesStrokes()) files << StrokeFile(name, 1) << StrokeFile(name, 2);
    return files;
  };
  const std::optional<QString> path = FileSaveDialog(
      QStringLiteral("名前を付けて保存"), QStringLiteral("QX-MOKﾃﾞｰﾀ(*.Mok)|*.MOK"), prog.Datdir, {}, written);
  if (!path || path->isEmpty()) return false;
  CallHook(Shell().MenChoSv, prog.EditSokNo);
  RosData& ros = Ros();
  const QString orgDate = ros.RosInf.ORGDATE;
  ros.RosInf.ORGDATE.clear();
  CallHook(Shell().SaveSok);
  if (!saveFiles(*path, SameFile(*path, prog.RosFileName), QStringLiteral("Bok"))) {
    ros.RosInf.ORGDATE = orgDate;
    showState({});
    return false;
  }
  // The files now hold every edit: nothing is left to save.
  prog.RosChanged = 0;
  prog.RosFileName = *path;
  CallHook(Hooks().SetCaption, RosCaption(*path));
  showState({});
  return true;
}

void NewRos() {
  QMenuLowered lowered;
  if (!AskSaveRos()) return;
  const std::optional<QString> path = FileOpenDialog(
      QStringLiteral("基本条件を選択"), QStringLiteral("QX-MOK基本条件(*.Din)|*.Din"), Prog().DinDir());
  if (!path || path->isEmpty()) return;
  if (Ask(Hooks().MonitorMenuChecked)) CallHook(Hooks().UnloadMonitor);
  // The read starts the route afresh (no station, no movement data); a file that cannot be
  // read leaves the route that was open, still marked as changed when it was.
  bool read = false;
  if (RunReplacing([&] { read = LoadDefFile(*path); }, *path) && read) Prog().RosChanged = 0;
}

void OpenRos() {
  QMenuLowered lowered;
  if (!AskSaveRos()) return;
  const RosHooks& hooks = Hooks();
  ProgState& prog = Prog();
  CallHook(hooks.EnableMainWindow, false);
  prog.RosOpened = 0;
  RunReplacing([&] {
    FileOpen_Sel();
    if (prog.RosOpened == 0) return;
    prog.EditSokNo = 1;
    CallHook(hooks.BusyCursor, true);
    if (prog.ModeCode == u"IDO") ShowWith(Shell().SetMode, QStringLiteral("DOR"));
    ShowWith(Shell().SetKoumei);
    ShowWith(Shell().MenChoEd, 1);
    ShowWith(hooks.MenchoIpProtect);
    ShowWith(Shell().Sokcng);
    CallHook(hooks.BusyCursor, false);
  });
  showState({});
  CallHook(hooks.EnableMainWindow, true);
}

void ShowRoute() {
  const RosHooks& hooks = Hooks();
  const ShellHooks& shell = Shell();
  const ProgState& prog = Prog();
  CallHook(hooks.SetCaption, RosCaption(prog.RosFileName));
  CallHook(hooks.SokSokudflg);
  CallHook(hooks.SokIpProtect);
  CallHook(hooks.SkmPalstrset);
  CallHook(hooks.SokSetsok);
  CallHook(shell.SetKoumei);
  CallHook(shell.MenChoEd, prog.EditSokNo);
  CallHook(hooks.MenchoIpProtect);
  CallHook(shell.Sokcng);
}

bool LoadDefFile(const QString& DinFile) {
  ProgState& prog = Prog();
  const ShellHooks& shell = Shell();
  if (prog.ModeCode == u"IDO") {
    RoomToShowRoute();
    MsgBox(QStringLiteral("土量計算モードに戻ります"), MsgIcon::Information, MsgButtons::Ok, QStringLiteral("新規作成"));
  }
  ShowWith(shell.SetMode, QStringLiteral("DOR"));
  QString file = DinFile;
  if (file.isEmpty()) {
    file = InitFile(QStringLiteral("Default.Din"));
    if (!FileExists(file)) file = InitFile(QStringLiteral("Default2.Din"));
  }
  const bool read = LoadRos(file, LoadKind::Conditions);
  // A chosen file that cannot be read (the box names it) leaves the route that was open; the
  // start runs on without its default conditions.
  if (!read && !DinFile.isEmpty()) return false;
  prog.RosFileName.clear();
  ShowWith(Hooks().SetCaption, RosCaption({}));
  prog.EditSokNo = 1;
  ShowWith(shell.MenchoHide);
  ShowWith(shell.MenchoUncheck);
  ShowWith(shell.SetKoumei);
  ShowWith(Hooks().MenchoIpProtect);
  ShowWith(shell.Sokcng);
  ShowWith(shell.SokFirstCell);
  ShowWith(shell.MenchoFirstCell);
  return read;
}
