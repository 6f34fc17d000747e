// Routes kept in the backup folder under the name their backup takes, through the program wired
// as main() wires it: the backup that would be the route file itself is kept beside it under
// its name marked as a copy, so the previous version is never lost.
#include "WiredProgram.h"
#include "support/FatFolder.h"
#include "support/FileBytes.h"

namespace {

class BackupOfItsOwnName : public WiredProgram {
protected:
  // Two saves of the route at folder + name, backups on into its folder (the data folder too
  // when asked): each keeps the file as it was before under folder + backup, and nothing else
  // is left in the folder.
  void saveTwice(const QString& folder, const QString& name, const QString& backup, bool dataFolderToo) {
    const QString route = folder + name;
    writeRoute(route, 0);
    start(route);
    ASSERT_EQ(Prog().RosFileName, route);
    Prog().Bakdir = folder;
    if (dataFolderToo) Prog().Datdir = folder;
    Ros().RosInf.BACKFILE = 1;
    dialogs.messages.clear();
    for (const QString& next : {QStringLiteral("一回目"), QStringLiteral("二回目")}) {
      const QByteArray before = readBytes(route);
      save(next);
      EXPECT_EQ(messageTexts(), QStringList{});
      EXPECT_EQ(routeName(route), next);
      EXPECT_EQ(readBytes(folder + backup), before);
      EXPECT_EQ(Prog().RosChanged, 0);
    }
    EXPECT_EQ(files(folder), QStringList({name, backup}));
  }
};

} // namespace

// 上書き保存 of r.Mok with the backup folder its own, the data folder elsewhere (the backup would
// be r.Mok), and of r.Bok with both folders its own (the backup would be r.Bok).
TEST_F(BackupOfItsOwnName, ASaveKeepsTheBackupThatWouldBeTheRouteBesideIt) {
  const struct {
    QString name, backup;
    bool dataFolderToo;
  } cases[] = {{"r.Mok", "r.Mok.bak", false}, {"r.Bok", "r.Bok.bak", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    saveTwice(makeTempDir() + "/", c.name, c.backup, c.dataFolderToo);
  }
}

// On a FAT stick, whose names ignore case, the backup r.Mok of r.MOK is the route itself.
TEST_F(BackupOfItsOwnName, ASaveOnFatKeepsTheBackupThatWouldBeTheRouteBesideIt) {
  FatFolder fat;
  if (fat.path.isEmpty()) GTEST_SKIP() << fat.why.toStdString();
  saveTwice(fat.path, "r.MOK", "r.Mok.bak", false);
}

// 名前を付けて保存 onto t.Bok in the backup folder, whose backup would be t.Bok: the file that
// stood there is kept as t.Bok.bak, and the next 上書き保存 keeps the first save there.
TEST_F(BackupOfItsOwnName, SaveAsOntoAFileOfItsBackupsNameKeepsItBesideIt) {
  const QString route = dat + "r.MOK";
  writeRoute(route, 0);
  const QString target = bak + "t.Bok";
  writeRoute(target, 0);
  const QByteArray before = readBytes(target);
  start(route);
  Ros().RosInf.BACKFILE = 1;
  Prog().Datdir = bak; // backups are named .Bok
  dialogs.messages.clear();
  dialogs.paths = {target};
  dialogs.answers = {MsgAnswer::Yes}; // replace it
  Ros().RosInf.ROSNAME = "別名";
  w->mnuFile_Add->trigger();
  EXPECT_EQ(messageTexts(), QStringList{"t.Bok は既に存在します。\n上書きしますか？"});
  EXPECT_EQ(Prog().RosFileName, target);
  EXPECT_EQ(routeName(target), "別名");
  EXPECT_EQ(readBytes(bak + "t.Bok.bak"), before);

  const QByteArray first = readBytes(target);
  dialogs.messages.clear();
  save("上書き");
  EXPECT_EQ(messageTexts(), QStringList{});
  EXPECT_EQ(routeName(target), "上書き");
  EXPECT_EQ(readBytes(bak + "t.Bok.bak"), first);
  EXPECT_EQ(files(bak), QStringList({"t.Bok", "t.Bok.bak"}));
}
