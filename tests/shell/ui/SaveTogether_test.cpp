// Saves of a route kept with its stroke files, through the program wired as main() wires it:
// the route file and its stroke files are each written whole apart and then put in place
// together, so a save told as failed has replaced none of them, and the next save writes them
// all; what a save killed midway left beside them goes with the next save where the system
// tells that no program writes it any more.
#include "ProgramSteps.h"
#include "support/CallFilter.h"
#include "support/FatFolder.h"
#include "support/FileBytes.h"
#include "support/StoppedChild.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <utility>

namespace {

const UserIds kUser{61001, 61001, {}};

// A file's bytes and the file of the system it is: one the save replaced is another.
struct Kept {
  QByteArray bytes;
  ino_t ino = 0;
  bool operator==(const Kept&) const = default;
};

void PrintTo(const Kept& k, std::ostream* os) { *os << "file " << k.ino << " of " << k.bytes.size() << " bytes"; }

Kept kept(const QString& path) {
  struct stat st {};
  return {readBytes(path), stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0};
}

class SaveTogether : public ProgramSteps {
protected:
  QString folder, route;

  // The route r.MOK kept with its stroke files in a folder of its own, all given to uid when the
  // test runs as root.
  void routeFolder(uid_t uid) {
    folder = makeTempDir() + "/";
    route = folder + "r.MOK";
    writeRoute(route, 1);
    for (const char* name : {"r.DZ1", "r.DZ2"}) writeBytes(folder + name, "S1\r\nS2\r\nS3\r\n");
    if (geteuid() != 0) return;
    openProgramFolder();
    own(folder, uid, uid, 0775);
    for (const QString& path : {route, folder + "r.DZ1", folder + "r.DZ2"}) own(path, uid, uid, 0664);
  }
  QList<Kept> routeFiles() const {
    return {kept(route), kept(folder + "r.DZ1"), kept(folder + "r.DZ2")};
  }
};

} // namespace

// A stroke file that cannot be written (read-only in a writable folder, a folder in its place):
// 上書き保存 says so and, answered ｷｬﾝｾﾙ, has replaced neither the route file nor the other
// stroke file, leaves nothing beside them and the route modified. Once the stroke file can be
// written, the next save writes all three; and the exit that cannot save, answered いいえ, ends
// with every file as that save left it. Modes bind only a user: as root, the program runs as
// one in a process of its own.
TEST_F(SaveTogether, AStrokeFileThatCannotBeWrittenLeavesEveryFileAsItWas) {
  const auto mode = [](const QString& path, mode_t m) { ASSERT_EQ(chmod(QFile::encodeName(path).constData(), m), 0); };
  const auto folderInPlace = [](const QString& path) {
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
  };
  const struct {
    const char* what;
    std::function<void(const QString&)> block, unblock; // of r.DZ2
    QString why;
  } cases[] = {
      {"a read-only stroke file", [&](const QString& f) { mode(f, 0444); }, [&](const QString& f) { mode(f, 0664); },
       "ファイルに書き込む権限がありません（読み取り専用）"},
      {"a folder in a stroke file's place", folderInPlace, [](const QString& f) { ASSERT_TRUE(QDir().rmdir(f)); },
       "同じ名前のフォルダがあります"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    routeFolder(kUser.uid);
    const QString dz2 = folder + "r.DZ2";
    const std::string box = ("ファイルに書き込めません。\n" + dz2 + "\n" + c.why).toStdString();
    const bool asUser = UserProcess::Available();
    std::vector<UserProcess::Step> steps{starting(route, asUser ? &kUser : nullptr), saving("失敗", {MsgAnswer::Cancel}),
                                         saving("保存"), editing("終了前"),
                                         exiting({MsgAnswer::Yes, MsgAnswer::Cancel}), exiting({MsgAnswer::No})};
    std::optional<UserProcess> user;
    if (asUser) user.emplace(kUser, steps);
    std::size_t step = 0;
    const auto next = [&] { return user ? user->next() : steps[step++](); };

    EXPECT_EQ(next(), "");
    c.block(dz2);
    const QList<Kept> before = routeFiles();
    EXPECT_EQ(next(), box + " | <modified>");
    EXPECT_EQ(routeFiles(), before);
    EXPECT_EQ(files(folder), QFileInfo(dz2).isFile() ? QStringList({"r.DZ1", "r.DZ2", "r.MOK"}) : QStringList({"r.DZ1", "r.MOK"}))
        << "nothing is left beside them";

    c.unblock(dz2);
    EXPECT_EQ(next(), "");
    EXPECT_EQ(routeName(route), "保存");
    const QList<Kept> saved = routeFiles();
    for (int i = 0; i < 2; ++i) EXPECT_NE(saved[i].ino, before[i].ino) << "replaced";
    EXPECT_EQ(readBytes(dz2), "S1\r\nS2\r\nS3\r\n");

    c.block(dz2);
    const QList<Kept> blocked = routeFiles();
    EXPECT_EQ(next(), "<modified>");
    EXPECT_EQ(next(), (route + "は変更されています。保存しますか？ | ").toStdString() + box + " | <modified>");
    EXPECT_EQ(next(), (route + "は変更されています。保存しますか？ | <modified> <ended>").toStdString());
    EXPECT_EQ(routeFiles(), blocked);
    EXPECT_EQ(routeName(route), "保存");
    c.unblock(dz2);
    user.reset();
  }
}

// A save that fails between putting its files in place (a stroke file's name taken by a folder
// as the save names its files for their renames): the stroke file put before it is the new one,
// the route file is as it was, the box names the file and why, and the route stays modified.
// With the folder gone, the next save writes all three.
TEST_F(SaveTogether, ASaveThatFailsBetweenPuttingItsFilesInPlaceLeavesTheRouteFileAsItWas) {
  routeFolder(geteuid());
  const QString dz1 = folder + "r.DZ1";
  writeBytes(dz1, "POINT,1,10.5,20.5\r\n"); // another tool's layout: its lines go nowhere
  start(route);
  dialogs.messages.clear();
  const QList<Kept> before = routeFiles();
  const std::string told = "座標データファイル " + dz1.toStdString() + " のストロークは読み込まれていないため、元のファイルを " +
                           bak.toStdString() + "r_1.DZ1.bak に残しました | ファイルに書き込めません。\n" + dz1.toStdString() +
                           "\n同じ名前のフォルダがあります | <modified>";
  EXPECT_EQ(InChild([&] {
              if (!BeforeOpening(".qxmok-journal", [&] {
                    QFile::remove(dz1);
                    QDir().mkdir(dz1);
                  }))
                return 2;
              answer({});
              save("保存");
              const std::string saved = said();
              if (saved == told) return 0;
              std::cerr << saved << '\n';
              return 1;
            }),
            "exit 0");
  EXPECT_EQ(kept(route), before[0]);
  EXPECT_TRUE(QFileInfo(dz1).isDir());
  EXPECT_NE(kept(folder + "r.DZ2").ino, before[2].ino);
  EXPECT_EQ(files(folder), QStringList({"r.DZ2", "r.MOK"}));

  ASSERT_TRUE(QDir().rmdir(dz1));
  answer({});
  save("保存");
  EXPECT_EQ(said(), "");
  EXPECT_EQ(routeName(route), "保存");
  EXPECT_EQ(readBytes(dz1), "S1\r\nS2\r\nS3\r\n");
}

// A route kept with its stroke files whose name ends in a blank, one whose name takes the 255
// bytes a name may have, and one on a FAT stick (no unnamed files, no modes, no rename that
// refuses to replace): 上書き保存 replaces all three and leaves nothing beside them; the next
// save asks nothing, as the program knows the file it wrote; a route file another program saved
// meanwhile is asked about, and いいえ leaves it.
TEST_F(SaveTogether, EveryNameAndFileSystemTakesTheSaveWholeAndKnowsItsOwnFile) {
  FatFolder fat;
  const QString plain = makeTempDir() + "/";
  struct Case {
    const char* what;
    QString folder, stem;
  };
  std::vector<Case> cases{{"a name ending in a blank", plain, "路線 A "},
                          {"a name of 255 bytes", plain, QString(251, u'n')}};
  // (The FUSE driver of the test's stick takes names in ASCII only.)
  if (!fat.path.isEmpty()) cases.push_back({"on a FAT stick", fat.path, "route"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder = c.folder;
    route = folder + c.stem + ".MOK";
    const QString dz1 = folder + c.stem + ".DZ1", dz2 = folder + c.stem + ".DZ2";
    writeRoute(route, 1);
    for (const QString& f : {dz1, dz2}) writeBytes(f, "S1\r\n");
    const QStringList names = files(folder);
    start(route);
    answer({});
    save("一回目");
    EXPECT_EQ(said(), "");
    EXPECT_EQ(routeName(route), "一回目");
    EXPECT_EQ(readBytes(dz1), "S1\r\nS2\r\nS3\r\n");
    EXPECT_EQ(readBytes(dz2), "S1\r\nS2\r\nS3\r\n");
    EXPECT_EQ(files(folder), names) << "nothing is left beside them";

    save("二回目");
    EXPECT_EQ(said(), "");
    EXPECT_EQ(routeName(route), "二回目");

    writeRoute(route, 1); // another program's save
    const QByteArray theirs = readBytes(route);
    answer({MsgAnswer::No});
    save("三回目");
    EXPECT_EQ(said(), (route + " は、この路線を読み込んだ後（または保存した後）に他で変更されています。\n"
                               "上書きすると、他での変更は失われます。上書きしますか？ | <modified>")
                          .toStdString());
    EXPECT_EQ(readBytes(route), theirs);
    EXPECT_EQ(files(folder), names);
    for (const QString& f : names) QFile::remove(folder + f);
  }
}

// Another program's change of the route file since it was opened that keeps the file's size and
// times (a value edited to one of its length within one tick of the clock, or of FAT's two
// seconds), at its first byte, past the first 64 KB the reader takes at once, at its last byte,
// or another file of that size and time put in its place: 上書き保存 asks before it replaces
// the file, いいえ leaves their bytes; はい replaces them, and the next save asks nothing. The
// same bytes written again are no change: the save asks nothing.
TEST_F(SaveTogether, AChangeThatKeepsTheFilesSizeAndTimesIsStillAskedAbout) {
  FatFolder fat;
  const QString plain = makeTempDir() + "/";
  enum class Put { InPlace, ByRename };
  struct Case {
    const char* what;
    bool onFat;
    std::optional<qsizetype> at; // the byte changed, from the end when negative; none for none
    Put put;
  };
  const Case cases[] = {{"its first byte", false, 0, Put::InPlace},
                        {"a byte past the first 64 KB", false, 70000, Put::InPlace},
                        {"its last byte", false, -1, Put::InPlace},
                        {"another file put in its place", false, 70000, Put::ByRename},
                        {"a byte past the first 64 KB on a FAT stick", true, 70000, Put::InPlace},
                        {"no byte: the same bytes written again", false, std::nullopt, Put::InPlace}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.onFat && fat.path.isEmpty()) {
      std::cout << "skipped " << c.what << ": " << fat.why.toStdString() << "\n";
      continue;
    }
    folder = c.onFat ? fat.path : plain;
    route = folder + "r.MOK";
    const std::string changed = (route + " は、この路線を読み込んだ後（または保存した後）に他で変更されています。\n"
                                         "上書きすると、他での変更は失われます。上書きしますか？").toStdString();
    writeRoute(route, 0, 2000);
    start(route);
    EXPECT_EQ(said(), "");
    const QByteArray mine = readBytes(route);
    ASSERT_GT(mine.size(), 70000);
    struct stat was {};
    ASSERT_EQ(stat(QFile::encodeName(route).constData(), &was), 0);

    QByteArray theirs = mine;
    if (c.at) {
      char& at = theirs[*c.at < 0 ? theirs.size() + *c.at : *c.at];
      at = at == '7' ? '8' : '7';
    }
    const QString written = c.put == Put::InPlace ? route : folder + "theirs.tmp";
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(theirs), theirs.size());
    file.close();
    const timespec times[2] = {was.st_atim, was.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(written).constData(), times, 0), 0);
    if (c.put == Put::ByRename) {
      ASSERT_EQ(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(route).constData()), 0);
    }
    struct stat is {};
    ASSERT_EQ(stat(QFile::encodeName(route).constData(), &is), 0);
    ASSERT_EQ(is.st_size, was.st_size);
    ASSERT_EQ(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
    ASSERT_EQ(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);

    if (c.at) {
      answer({MsgAnswer::No});
      save("一");
      EXPECT_EQ(said(), changed + " | <modified>");
      EXPECT_EQ(readBytes(route), theirs);
      answer({MsgAnswer::Yes});
    }
    save("二");
    EXPECT_EQ(said(), c.at ? changed : "");
    EXPECT_EQ(routeName(route), "二");
    save("三");
    EXPECT_EQ(said(), "");
    EXPECT_EQ(routeName(route), "三");
    unload();
    QFile::remove(route);
  }
}

// A save stopped at its first rename, as a program caught midway: on a FAT stick, where its
// files bear their hidden names while they are written and held, and where the system cannot
// lock files. Another program's save meanwhile waits for it on FAT, and after a while says
// another program saves the route (キャンセル writes nothing); where nothing can be locked it
// works. Either leaves every hidden file. Once the stopped program is killed, the next save on
// FAT removes them; where nothing can be locked it leaves them, as it cannot tell one still
// written.
TEST_F(SaveTogether, WhatASaveKilledMidwayLeftGoesOnlyOnceNoProgramWritesIt) {
  if (!UserProcess::Available()) GTEST_SKIP() << "only root can run the programs as users of their own";
  FatFolder fat;
  const UserIds root{0, 0, {}};
  struct Case {
    const char* what;
    QString folder, stem;
    bool locks;       // the system locks files
    qsizetype hidden; // files left
  };
  // The three files, named, and the journal that names them.
  std::vector<Case> cases{{"where the system cannot lock files", makeTempDir() + "/", "r", false, 4}};
  if (!fat.path.isEmpty()) cases.push_back({"on a FAT stick", fat.path, "route", true, 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder = c.folder;
    route = folder + c.stem + ".MOK";
    writeRoute(route, 1);
    for (const char* set : {".DZ1", ".DZ2"}) writeBytes(folder + c.stem + set, "S1\r\n");
    const QStringList names = files(folder);
    const UserProcess::Step noLocks = [&] {
      return c.locks || RefuseCalls({SYS_flock}, ENOLCK) ? std::string() : std::string("<no filter>");
    };
    // The other program reads the route before; an open now would wait for the stopped save.
    UserProcess other(root, {noLocks, starting(route, &root), saving("一"), saving("二")});
    const QString name = routeName(route);
    EXPECT_EQ(other.next(), "");
    EXPECT_EQ(other.next(), "");
    const UserProcess::Step stoppedStarts = starting(route, &root);
    StoppedChild stopped([&] {
      stoppedStarts();
      noLocks();
      Ros().RosInf.BACKFILE = 0; // the first rename is the save's own
      if (StopAtCall(kRenameCalls, 1, StoppedChild::Stop)) save("止");
    });
    ASSERT_TRUE(stopped.reached()) << "the save did not stop at its rename";
    QStringList left = files(folder);
    for (const QString& name : names) left.removeOne(name);
    EXPECT_EQ(left.size(), c.hidden) << left.join(' ').toStdString();

    EXPECT_EQ(other.next(), c.locks ? (route + " は、他のプログラムが保存しています。\n"
                                                "その保存が終わるのを待っています。［再試行］でさらに待ち、［キャンセル］でこの保存をやめます。 | <modified>")
                                           .toStdString()
                                     : "");
    EXPECT_EQ(routeName(route), c.locks ? name : "一");
    EXPECT_EQ(files(folder), left + names) << "the stopped program still writes them";
    stopped.kill();
    EXPECT_EQ(other.next(), "");
    EXPECT_EQ(routeName(route), "二");
    EXPECT_EQ(files(folder), c.locks ? names : left + names);
    for (const QString& f : files(folder)) QFile::remove(folder + f);
  }
}
