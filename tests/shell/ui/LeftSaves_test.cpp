// What a save leaves beside the route when it is killed midway, through the program wired as
// main() wires it: the next open of the route completes a save killed between its renames, so
// the route and its stroke files it reads are those of one save, or says what each holds where
// it cannot; and the next save removes what a killed save left, never a hidden file of the
// user's own beside the route.
#include "ProgramSteps.h"
#include "support/CallFilter.h"
#include "support/FatFolder.h"
#include "support/FileBytes.h"
#include "support/StoppedChild.h"

#include <map>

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
  QStringList hidden = files(folder);
  for (const QString& f : routeFiles()) hidden.removeOne(f);
  const auto hiddenOf = [&](const QString& name) {
    for (const QString& h : hidden)
      if (h.startsWith("." + name + ".") && h.endsWith(".qxmok-save")) return folder + h;
    return QString("<none>");
  };
  UserProcess reader(kReader, {starting(route, &kReader)});
  EXPECT_EQ(reader.next(),
            ("前回の保存はファイルを置き換える途中で中断されたため、次のファイルは別々の保存の内容です。\n" + folder +
             "r.DZ2：この保存の内容\n" + folder + "r.DZ1：前の保存の内容（この保存の内容は " + hiddenOf("r.DZ1") +
             " にあります）\n" + folder + "r.MOK：前の保存の内容（この保存の内容は " + hiddenOf("r.MOK") +
             " にあります）\n保存を完了できません：保存先のフォルダに書き込む権限がありません")
                .toStdString());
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
