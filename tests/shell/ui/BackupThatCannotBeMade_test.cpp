// Saves whose backup cannot be made, through the program wired as main() wires it: the box
// names the backup and why, and asks whether to save without it. いいえ leaves every file as it
// was and the route modified (the exit asks again and does not end); はい saves; with room
// again the next save keeps its backup.
#include "WiredProgram.h"
#include "support/FatFolder.h"
#include "support/FileBytes.h"

#include <QDirIterator>
#include <QMap>
#include <functional>
#include <iostream>

namespace {

class BackupThatCannotBeMade : public WiredProgram {
protected:
  // Every file and folder under the folders, with each file's bytes, hidden ones too.
  static QMap<QString, QByteArray> tree(const QStringList& folders) {
    QMap<QString, QByteArray> found;
    for (const QString& folder : folders) {
      QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QFileInfo entry(it.next());
        found[entry.filePath()] = entry.isDir() ? QByteArray("<folder>") : readBytes(entry.filePath());
      }
    }
    return found;
  }
};

// Fills the folder's disk: 64 KB pieces, then smaller ones down to a sector, till none fits.
void fill(const QString& folder) {
  QFile filler(folder + "fill");
  ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  for (qsizetype size = 64 * 1024; size >= 512; size /= 2)
    while (filler.write(QByteArray(size, 'f')) == size) {
    }
}

} // namespace

// 上書き保存, the exit's save and 名前を付けて保存 with backups on, the backup folder a full FAT
// stick, or folders standing where the backups go.
TEST_F(BackupThatCannotBeMade, TheBoxNamesTheBackupAndWhyAndAsksBeforeSavingWithoutIt) {
  FatFolder fat;
  const struct {
    const char* name;
    bool onFat;
    std::function<void(const QString&)> block, makeRoom; // in the backup folder
    QString why;
  } cases[] = {
      {"a full FAT stick", true, [](const QString& folder) { fill(folder); },
       [](const QString& folder) { ASSERT_TRUE(QFile::remove(folder + "fill")); }, "ディスクの空き容量が足りません"},
      {"a folder in the backup's place", false,
       [](const QString& folder) {
         for (const char* name : {"r.Mok", "r.Bok"}) ASSERT_TRUE(QDir().mkdir(folder + name));
       },
       [](const QString& folder) {
         for (const char* name : {"r.Mok", "r.Bok"}) ASSERT_TRUE(QDir(folder + name).removeRecursively());
       },
       "同じ名前のフォルダがあります"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.onFat && fat.path.isEmpty()) {
      std::cout << "skipped " << c.name << ": " << fat.why.toStdString() << "\n";
      continue;
    }
    const QString data = makeTempDir() + "/";
    const QString folder = c.onFat ? fat.path : makeTempDir() + "/";
    const QString route = data + "r.MOK";
    writeRoute(route, 1);
    writeBytes(data + "r.DZ1", "S1\r\nS2\r\nS3\r\n");
    writeBytes(data + "r.DZ2", "S1\r\nS2\r\nS3\r\n");
    if (c.onFat) writeBytes(folder + "r.Mok", "an older backup");
    start(route);
    Prog().Bakdir = folder;
    Ros().RosInf.BACKFILE = 1;
    c.block(folder);
    const QMap<QString, QByteArray> before = tree({data, folder});
    const auto boxOf = [&](const QString& backup) {
      return "ﾌｧｲﾙのﾊﾞｯｸｱｯﾌﾟに失敗しました\n" + folder + backup + "\n" + c.why +
             "\nﾊﾞｯｸｱｯﾌﾟを作らずに保存しますか？";
    };
    const QString box = boxOf("r.Mok");

    // いいえ: nothing is written, no temporary file is left, and the route stays modified.
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::No};
    save("いいえ");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, box);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(tree({data, folder}), before);
    EXPECT_EQ(Prog().RosChanged, -1);

    // The exit's save answered いいえ the same way: the program does not end.
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messageTexts(), QStringList({route + "は変更されています。保存しますか？", box}));
    EXPECT_EQ(tree({data, folder}), before);
    EXPECT_EQ(Prog().RosChanged, -1);

    // 名前を付けて保存 onto the route's own file asks the same of its backup (.Bok).
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes, MsgAnswer::No}; // replace it; no backup: いいえ
    dialogs.paths = {route};
    w->mnuFile_Add->trigger();
    EXPECT_EQ(messageTexts(), QStringList({"r.MOK、r.DZ1、r.DZ2 は既に存在します。\n上書きしますか？", boxOf("r.Bok")}));
    EXPECT_EQ(tree({data, folder}), before);
    EXPECT_EQ(Prog().RosChanged, -1);

    // はい: saved without a backup; the older backup stays as it was.
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes};
    save("はい");
    EXPECT_EQ(messageTexts(), QStringList{box});
    EXPECT_EQ(routeName(route), "はい");
    EXPECT_EQ(Prog().RosChanged, 0);
    if (c.onFat) {
      EXPECT_EQ(readBytes(folder + "r.Mok"), "an older backup");
    }

    // With room again the next save keeps the version before it.
    c.makeRoom(folder);
    const QByteArray saved = readBytes(route);
    dialogs.messages.clear();
    save("次");
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_EQ(routeName(route), "次");
    EXPECT_EQ(readBytes(folder + "r.Mok"), saved);
    EXPECT_EQ(Prog().RosChanged, 0);
  }
}
