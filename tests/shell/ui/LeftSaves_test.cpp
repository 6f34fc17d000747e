// What a save leaves beside the route when it is killed midway, through the program wired as
// main() wires it: the next open of the route completes a save killed between its renames, so
// the route and its stroke files it reads are those of one save, or says what each holds where
// it cannot; and the next save removes what a killed save left, never a hidden file of the
// user's own beside the route.
#include "BoxesThatLiftTheLimit.h"
#include "ProgramSteps.h"
#include "route/common/Files.h"
#include "support/CallFilter.h"
#include "support/FatFolder.h"
#include "support/FileBytes.h"
#include "support/MemoryNotice.h"
#include "support/StoppedChild.h"

#include <functional>
#include <map>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const UserIds kRoot{0, 0, {}};
const UserIds kWriter{61011, 61011, {}};
const UserIds kReader{61012, 61012, {}}; // may read the folder, not write it

// The stroke files the route's save writes: three stations without strokes.
const QByteArray kNewStrokes = "S1\r\nS2\r\nS3\r\n";
const QByteArray kOldStrokes = "S1\r\n";

class LeftSaves : public ProgramSteps {
protected:
  QString folder, route;

  void SetUp() override {
    ProgramSteps::SetUp();
    if (!UserProcess::Available()) GTEST_SKIP() << "only root can run the programs as users of their own";
    openProgramFolder();
  }
  // The route r.MOK of three stations kept with its stroke files, which hold one station, in the
  // folder given (a new one when empty).
  void routeFolder(const QString& in = {}) {
    folder = in.isEmpty() ? makeTempDir() + "/" : in;
    route = folder + "r.MOK";
    writeRoute(route, 1);
    for (const char* set : {"r.DZ1", "r.DZ2"}) writeBytes(folder + set, kOldStrokes);
  }
  // A save as user, stopped at its nth rename, as a program killed there.
  void killedAtRename(const UserIds& user, int n, const QString& name) {
    const UserProcess::Step starts = starting(route, &user);
    StoppedChild stopped([&] {
      if (!BecomeUser(user)) return;
      starts();
      Ros().RosInf.BACKFILE = 0; // the renames are the save's own
      if (StopAtCall(kRenameCalls, n, StoppedChild::Stop)) save(name);
    });
    ASSERT_TRUE(stopped.reached()) << "the save did not stop at its rename";
  }
  QStringList routeFiles() const { return {"r.DZ1", "r.DZ2", "r.MOK"}; }
  // The hidden file a killed save left for the file name, or "<none>".
  QString hiddenOf(const QString& name) const {
    for (const QString& h : files(folder))
      if (h.startsWith("." + name + ".") && h.endsWith(".qxmok-save")) return folder + h;
    return "<none>";
  }
  // The box of a save killed at its second rename that the open cannot complete, and why.
  std::string mixedFiles(const QString& why) const {
    return ("前回の保存はファイルを置き換える途中で中断されたため、次のファイルは別々の保存の内容です。\n" + folder +
            "r.DZ2：この保存の内容\n" + folder + "r.DZ1：前の保存の内容（この保存の内容は " + hiddenOf("r.DZ1") +
            " にあります）\n" + folder + "r.MOK：前の保存の内容（この保存の内容は " + hiddenOf("r.MOK") +
            " にあります）\n保存を完了できません：" + why)
        .toStdString();
  }
  // The journal a killed save left beside the route, and its fields (between its zero bytes).
  QString journal() const {
    for (const QString& f : files(folder))
      if (f.endsWith(".qxmok-journal")) return folder + f;
    return "<none>";
  }
  QList<QByteArray> journalFields() const { return readBytes(journal()).split('\0'); }
  // The bytes of the route's files.
  std::map<QString, QByteArray> routeBytes() const {
    std::map<QString, QByteArray> held;
    for (const QString& f : routeFiles()) held[f] = readBytes(folder + f);
    return held;
  }
};

} // namespace

// A save killed before each of its three renames (the stroke files first, the route file last),
// on a folder of the system's and on a FAT stick: the next start on the route opens the saved
// route with the stroke files of that save, says nothing, and leaves nothing beside them.
TEST_F(LeftSaves, ASaveKilledAtEachRenameIsCompletedByTheNextOpen) {
  FatFolder fat;
  std::vector<std::pair<const char*, QString>> folders{{"a folder of the system's", QString()}};
  if (!fat.path.isEmpty()) folders.emplace_back("a FAT stick", fat.path);
  for (const auto& [what, in] : folders) {
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(std::string(what) + ", killed at rename " + std::to_string(n));
      routeFolder(in);
      killedAtRename(kRoot, n, "保存");
      UserProcess next(kRoot, {starting(route, &kRoot)});
      EXPECT_EQ(next.next(), "");
      EXPECT_EQ(routeName(route), "保存");
      EXPECT_EQ(readBytes(folder + "r.DZ1"), kNewStrokes);
      EXPECT_EQ(readBytes(folder + "r.DZ2"), kNewStrokes);
      EXPECT_EQ(files(folder), routeFiles());
      for (const QString& f : files(folder)) QFile::remove(folder + f);
    }
  }
}

// A save killed after its first rename, whose route a user who may not write the folder opens
// next: the box says the save was interrupted and what each file holds, and the route opens as
// the folder holds it. The writer's next start completes the save and says nothing.
TEST_F(LeftSaves, AnOpenThatCannotCompleteTheSaveSaysWhatEachFileHolds) {
  routeFolder();
  own(folder, kWriter.uid, kWriter.gid, 0755);
  for (const QString& f : routeFiles()) own(folder + f, kWriter.uid, kWriter.gid, 0644);
  const QString before = routeName(route);
  killedAtRename(kWriter, 2, "保存");
  UserProcess reader(kReader, {starting(route, &kReader)});
  EXPECT_EQ(reader.next(), mixedFiles("保存先のフォルダに書き込む権限がありません"));
  EXPECT_EQ(routeName(route), before);
  EXPECT_EQ(readBytes(folder + "r.DZ1"), kOldStrokes);

  UserProcess writer(kWriter, {starting(route, &kWriter)});
  EXPECT_EQ(writer.next(), "");
  EXPECT_EQ(routeName(route), "保存");
  EXPECT_EQ(readBytes(folder + "r.DZ1"), kNewStrokes);
  EXPECT_EQ(files(folder), routeFiles());
}

// Hidden files of the user's own beside the route, named as the program's were named once (the
// route's name, "." and six letters) or near it: a save killed between its renames, then the
// save of a program that had the route open, on a folder of the system's and on a FAT stick.
// The save removes what the killed save left and keeps every file of the user's byte for byte.
TEST_F(LeftSaves, ASaveRemovesWhatAKilledSaveLeftAndNeverTheUsersOwnHiddenFiles) {
  const QStringList own{".r.MOK.backup", ".r.MOK.ABCDEF", ".r.MOK.abc123", ".r.DZ1.before", ".r.DZ2.zz9999",
                        ".r.MOK.x",      ".r.MOK.ABCDEFG", ".r.MOK.aB3xYz.bak", ".r.MOK.qxmok-save"};
  FatFolder fat;
  std::vector<std::pair<const char*, QString>> folders{{"a folder of the system's", QString()}};
  if (!fat.path.isEmpty()) folders.emplace_back("a FAT stick", fat.path);
  for (const auto& [what, in] : folders) {
    SCOPED_TRACE(what);
    routeFolder(in);
    std::map<QString, QByteArray> kept;
    for (const QString& name : own) writeBytes(folder + name, kept[name] = ("控え " + name).toUtf8() + "\r\n");
    UserProcess open(kRoot, {starting(route, &kRoot), saving("開いていた")});
    EXPECT_EQ(open.next(), "");
    killedAtRename(kRoot, 2, "止");
    EXPECT_GT(files(folder).size(), routeFiles().size() + own.size()) << "the killed save left nothing";
    EXPECT_EQ(open.next(), "");
    EXPECT_EQ(routeName(route), "開いていた");
    QStringList all = routeFiles() + own, listed = files(folder);
    all.sort();
    listed.sort();
    EXPECT_EQ(listed, all);
    for (const auto& [name, bytes] : kept) EXPECT_EQ(readBytes(folder + name), bytes) << name.toStdString();
    for (const QString& f : files(folder)) QFile::remove(folder + f);
  }
}

// A save killed at its first rename, after which the route file is changed by hand (another
// route's bytes, a line added): the next open, and the one after it, replace nothing, keep the
// change and say what each file and each hidden file holds.
TEST_F(LeftSaves, AnOpenCompletesNoSaveWhoseFilesChangedAfterItWasKilled) {
  const std::vector<std::pair<const char*, std::function<QByteArray(const QByteArray&)>>> changes{
      {"another route's bytes",
       [](const QByteArray&) {
         const QString other = makeTempDir() + "/o.MOK";
         writeRoute(other, 1, 5);
         return readBytes(other);
       }},
      {"a line added", [](const QByteArray& bytes) { return bytes + "ADDED\r\n"; }}};
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    routeFolder();
    killedAtRename(kRoot, 1, "保存");
    const QByteArray changed = change(readBytes(route));
    writeBytes(route, changed);
    const QString box = "前回の保存はファイルを置き換える途中で中断されましたが、その記録とファイルの内容が合わないため、"
                        "保存を完了していません（どのファイルも置き換えていません）。\n" +
                        folder + "r.DZ2：前の保存の内容（この保存の内容は " + hiddenOf("r.DZ2") + " にあります）\n" +
                        folder + "r.DZ1：前の保存の内容（この保存の内容は " + hiddenOf("r.DZ1") + " にあります）\n" +
                        folder + "r.MOK：保存が中断された後に変更されています（この保存の内容は " + hiddenOf("r.MOK") +
                        " にあります）";
    for (int open = 1; open <= 2; ++open) {
      UserProcess next(kRoot, {starting(route, &kRoot)});
      EXPECT_EQ(QString::fromStdString(next.next()).split(" | ").front(), box) << "open " << open;
    }
    EXPECT_EQ(readBytes(route), changed);
    EXPECT_EQ(readBytes(folder + "r.DZ1"), kOldStrokes);
    EXPECT_EQ(readBytes(folder + "r.DZ2"), kOldStrokes);
  }
}

// Journals beside the route that its killed save did not leave as they stand: one that names
// another file in the route file's place (another route, a text; each holding the route file's
// bytes, so that only its name tells), one whose hidden file is a link to the save's bytes, one
// whose hidden file is another name of the route file (its bytes named as the save's), one that
// leaves out the second stroke file, and one of the version before, which holds nothing to
// check the files by. The open replaces no file and says what each holds.
TEST_F(LeftSaves, AnOpenCompletesOnlyTheRoutesOwnFilesFromFilesItsSaveWrote) {
  const auto otherFile = [this](const QString& other) {
    return [this, other] {
      const QString hidden = hiddenOf("r.MOK"), moved = folder + "." + other + ".ABCDEF.qxmok-save";
      QList<QByteArray> fields = journalFields();
      fields[fields.indexOf("r.MOK")] = other.toUtf8();
      fields[fields.indexOf(QFileInfo(hidden).fileName().toUtf8())] = QFileInfo(moved).fileName().toUtf8();
      writeBytes(journal(), fields.join('\0'));
      EXPECT_TRUE(QFile::rename(hidden, moved));
      writeBytes(folder + other, readBytes(route));
      return folder + other + "：この路線のファイルではありません（この保存の内容は " + moved + " にあります）\n" + folder +
             "r.MOK：保存の記録にありません";
    };
  };
  const std::vector<std::pair<const char*, std::function<QString()>>> crafts{
      {"other.MOK in the route file's place", otherFile("other.MOK")},
      {"notes.txt in the route file's place", otherFile("notes.txt")},
      {"a link for a hidden file",
       [this] {
         const QString hidden = hiddenOf("r.DZ1"), elsewhere = makeTempDir() + "/bytes";
         EXPECT_TRUE(QFile::copy(hidden, elsewhere));
         EXPECT_TRUE(QFile::remove(hidden));
         EXPECT_TRUE(QFile::link(elsewhere, hidden));
         return folder + "r.DZ1：前の保存の内容（" + hidden + " はこの保存が書いたファイルではありません）";
       }},
      {"a second link of the route file for a stroke file's hidden file, the journal naming its bytes",
       [this] {
         const QString hidden = hiddenOf("r.DZ1");
         QList<QByteArray> fields = journalFields();
         fields[fields.indexOf("r.DZ1") + 2] = fields[fields.indexOf("r.MOK") + 1];
         writeBytes(journal(), fields.join('\0'));
         EXPECT_TRUE(QFile::remove(hidden));
         EXPECT_EQ(link(QFile::encodeName(route).constData(), QFile::encodeName(hidden).constData()), 0);
         return folder + "r.DZ1：前の保存の内容（" + hidden + " はこの保存が書いたファイルではありません）";
       }},
      {"the second stroke file left out",
       [this] {
         QList<QByteArray> fields = journalFields();
         const qsizetype each = (fields.size() - 3) / 3; // the fields of one file
         fields.remove(fields.indexOf("r.DZ2") - 1, each);
         writeBytes(journal(), fields.join('\0'));
         return folder + "r.DZ2：保存の記録にありません";
       }},
      {"a journal of the version before, which tells nothing of what the files held", [this] {
         QList<QByteArray> before{"qxmok-journal 1"};
         for (const QString& f : QStringList{"r.DZ2", "r.DZ1", "r.MOK"})
           before << QFileInfo(hiddenOf(f)).fileName().toUtf8() << f.toUtf8();
         writeBytes(journal(), before.join('\0') + QByteArray("\0end\0", 5));
         return "以前の版の記録のため内容を確かめられず、保存を完了していません（どのファイルも置き換えていません）。\n" + folder +
                "r.DZ2：内容を確かめられません（中断された保存のファイル " + hiddenOf("r.DZ2") + " があります）";
       }}};
  for (const auto& [what, craft] : crafts) {
    SCOPED_TRACE(what);
    routeFolder();
    killedAtRename(kRoot, 1, "保存");
    const std::map<QString, QByteArray> held = routeBytes();
    const QString line = craft();
    std::map<QString, QByteArray> others;
    for (const QString& f : QStringList{"other.MOK", "notes.txt"})
      if (QFile::exists(folder + f)) others[f] = readBytes(folder + f);
    UserProcess next(kRoot, {starting(route, &kRoot)});
    const QString box = QString::fromStdString(next.next());
    EXPECT_TRUE(box.startsWith("前回の保存はファイルを置き換える途中で中断されましたが、")) << box.toStdString();
    EXPECT_TRUE(box.contains(line)) << box.toStdString();
    EXPECT_EQ(routeBytes(), held);
    for (const auto& [f, bytes] : others) EXPECT_EQ(readBytes(folder + f), bytes) << f.toStdString();
  }
}

// Two routes whose names (241 bytes, longer than a hidden name beside them can hold whole) share
// their first 236 bytes: a save of one is killed between its renames while the other is open,
// and the other's save leaves what the killed save left; the next start on the first completes
// that save.
TEST_F(LeftSaves, RoutesWhoseLongNamesBeginAlikeShareNoHiddenFiles) {
  folder = makeTempDir() + "/";
  if (pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX) < 255) GTEST_SKIP() << "names of 255 bytes";
  const QString alike(236, u'n');
  const QString first = folder + alike + "1.MOK", second = folder + alike + "2.MOK";
  for (const QString& r : {first, second}) {
    writeRoute(r, 1);
    for (int set : {1, 2}) writeBytes(StrokeFile(r, set), kOldStrokes);
  }
  UserProcess other(kRoot, {starting(second, &kRoot), saving("もう一方")});
  EXPECT_EQ(other.next(), "");
  route = first;
  killedAtRename(kRoot, 2, "保存");
  EXPECT_EQ(other.next(), "");
  UserProcess next(kRoot, {starting(first, &kRoot)});
  EXPECT_EQ(next.next(), "");
  EXPECT_EQ(routeName(first), "保存");
  EXPECT_EQ(routeName(second), "もう一方");
  for (const QString& r : {first, second})
    for (int set : {1, 2}) EXPECT_EQ(readBytes(StrokeFile(r, set)), kNewStrokes);
  EXPECT_EQ(files(folder).size(), 6);
}

// In a folder where users may not replace each other's files (sticky, 1777 and 3777), a save
// killed after its first rename; another user, who may write the folder, opens the route: he is
// told which file holds which save, as a user who may not write the folder is. The saver's next
// start completes the save.
TEST_F(LeftSaves, AnotherUserInAStickyFolderIsToldWhatEachFileHolds) {
  const UserIds another{61013, 61013, {}};
  for (const mode_t mode : {01777, 03777}) {
    SCOPED_TRACE(mode);
    routeFolder();
    own(folder, 0, 0, mode);
    for (const QString& f : routeFiles()) own(folder + f, kWriter.uid, kWriter.gid, 0644);
    const QString before = routeName(route);
    killedAtRename(kWriter, 2, "保存");
    UserProcess next(another, {starting(route, &another)});
    EXPECT_EQ(next.next(), mixedFiles("保存先のフォルダでは、ほかのユーザーのファイルを置き換えられません"));
    EXPECT_EQ(routeName(route), before);
    UserProcess writer(kWriter, {starting(route, &kWriter)});
    EXPECT_EQ(writer.next(), "");
    EXPECT_EQ(routeName(route), "保存");
    EXPECT_EQ(files(folder), routeFiles());
  }
}

// A save killed before its first rename, whose route a user who may not write the folder opens:
// every file holds the save before, so the route opens as one save, without a box.
TEST_F(LeftSaves, AnOpenOfFilesThatAllHoldTheSaveBeforeSaysNothing) {
  routeFolder();
  own(folder, kWriter.uid, kWriter.gid, 0755);
  for (const QString& f : routeFiles()) own(folder + f, kWriter.uid, kWriter.gid, 0644);
  const std::map<QString, QByteArray> held = routeBytes();
  killedAtRename(kWriter, 1, "保存");
  UserProcess reader(kReader, {starting(route, &kReader)});
  EXPECT_EQ(reader.next(), "");
  EXPECT_EQ(routeBytes(), held);
}

// A pipe named as a journal beside the route is none of the program's: a save leaves it.
TEST_F(LeftSaves, ASaveLeavesAPipeNamedAsAJournal) {
  routeFolder();
  const QString pipe = folder + ".r.MOK.FIFO00.qxmok-journal";
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
  start(route);
  save("保存");
  EXPECT_EQ(messageTexts(), QStringList{});
  EXPECT_EQ(routeName(route), "保存");
  struct stat st {};
  EXPECT_EQ(lstat(QFile::encodeName(pipe).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Many journals beside the route of saves completed long since (their hidden files gone, the
// files holding their saves): the open removes them without a sync of the folder for each.
TEST_F(LeftSaves, ManyJournalsOfCompletedSavesGoWithoutASyncEach) {
  routeFolder();
  killedAtRename(kRoot, 1, "保存");
  const QByteArray left = readBytes(journal());
  UserProcess open(kRoot, {starting(route, &kRoot)});
  EXPECT_EQ(open.next(), "");
  for (int i = 0; i < 40; ++i) writeBytes(folder + QString(".r.MOK.J%1.qxmok-journal").arg(i, 5, 10, QChar(u'0')), left);
  StoppedChild syncs([&] {
    if (StopAtCall({SYS_fsync, SYS_fdatasync}, 10, StoppedChild::Stop)) start(route);
  });
  EXPECT_FALSE(syncs.reached()) << "ten syncs or more";
  EXPECT_EQ(files(folder), routeFiles());
}

// The start on a route a killed save left, and 開く onto it, with memory that runs out anywhere
// in the look at the killed save: the address space is limited, from the moment the journal is
// opened until the program says something, to what the program holds and up to 8 MB more (the
// heap's free memory taken), each limit in a fresh copy of the program. The program goes on,
// having opened the route or said that memory ran short, and the files hold one save whole: the
// killed one's (completed) or the one before (left with the journal).
TEST_F(LeftSaves, AnOpenShortOfMemoryRenamesNothingHalfAndGoesOn) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  routeFolder();
  killedAtRename(kRoot, 1, "保存");
  std::map<QString, QByteArray> left;
  for (const QString& f : files(folder)) left[f] = readBytes(folder + f);
  const std::map<QString, QByteArray> before = routeBytes();
  std::map<QString, QByteArray> saved;
  for (const QString& f : routeFiles()) saved[f] = readBytes(hiddenOf(f));
  const QString memory = "メモリが不足しているため " + route + " を読み込めません";
  for (const bool atStart : {true, false}) {
    for (const std::size_t kb : {0, 32, 64, 128, 192, 256, 320, 384, 512, 768, 1024, 2048, 4096, 8192}) {
      SCOPED_TRACE((atStart ? "the start, " : "開く, ") + std::to_string(kb) + " KB");
      for (const QString& f : files(folder)) QFile::remove(folder + f);
      for (const auto& [f, bytes] : left) writeBytes(folder + f, bytes);
      start(QString());
      dialogs.messages.clear();
      const std::string ended = InChild([&] {
        const BoxesThatLiftTheLimit boxes(dialogs);
        const rlimit unlimited = boxes.unlimited();
        // What the process holds is read at the limit from a file opened before (an open there
        // would wait for itself), by a thread that takes the heap's free memory for every thread.
        const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
        mallopt(M_ARENA_MAX, 1);
        if (statm < 0 || !BeforeOpening(".qxmok-journal", [&] {
              TakeFreeHeap();
              char text[64] = {};
              (void)!pread(statm, text, sizeof text - 1, 0);
              rlimit limit = unlimited;
              limit.rlim_cur = std::strtoull(text, nullptr, 10) * std::size_t(sysconf(_SC_PAGESIZE)) + (kb << 10);
              setrlimit(RLIMIT_AS, &limit);
            }))
          return 2;
        if (atStart) {
          start(route);
        } else {
          dialogs.paths = {route};
          w->mnuFile_Open->trigger();
        }
        setrlimit(RLIMIT_AS, &unlimited);
        for (const QString& text : WithoutMemoryNotice(messageTexts()))
          if (text != memory) return 1;
        return 0;
      });
      EXPECT_EQ(ended, "exit 0");
      const std::map<QString, QByteArray> now = routeBytes();
      EXPECT_TRUE(now == before || now == saved);
    }
  }
#endif
}
