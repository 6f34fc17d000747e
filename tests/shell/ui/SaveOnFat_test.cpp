// Saves whose backup folder lies on a FAT stick, through the program wired as main() wires it:
// FAT has no hard links, no unnamed files and, through FUSE, no rename that refuses to replace.
#include "WiredProgram.h"
#include "support/AddressSpaceLimit.h"
#include "support/FatFolder.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <csignal>

namespace {

class SaveOnFat : public WiredProgram {
protected:
  QString route;

  void SetUp() override {
    WiredProgram::SetUp();
    if (fat.path.isEmpty()) GTEST_SKIP() << fat.why.toStdString();
    // Saved without its strokes: a stroke file beside it is one the route does not hold.
    RosData ros;
    ASSERT_TRUE(ReadRosFile(ros, QXMOK_DATA_DIR "/INIT/Default.Din", {}, false));
    addStations(ros, 3);
    ros.XYLOG = 0;
    route = dat + "r.MOK";
    ASSERT_TRUE(WriteRosFile(ros, route));
  }
  void open() {
    dialogs.paths.push_back(route);
    w->mnuFile_Open->trigger();
    ASSERT_EQ(Prog().RosFileName, route);
  }
  // Save after an edit, the strokes kept beside the route.
  void save() {
    Ros().XYLOG = 1;
    Prog().RosChanged = -1;
    w->mnuFile_Save->trigger();
  }
  QString keptText(const QString& copy) const {
    return "座標データファイル " + dat + "r.DZ1 のストロークは読み込まれていないため、元のファイルを " + copy +
           " に残しました";
  }
  QStringList copies() const { return QDir(fat.path).entryList({"*.bak"}, QDir::Files | QDir::Hidden); }

  FatFolder fat;
};

} // namespace

// 上書き保存 with the backup folder on FAT keeps the route's backup and the stroke file the route
// does not hold, each whole under its own name, saves the strokes and leaves the route
// unmodified; the next save's copy takes the next number, and its backup replaces the older one.
TEST_F(SaveOnFat, ASaveKeepsItsCopiesInABackupFolderOnFat) {
  const QByteArray first = "S1\r\nX1\r\n5,6\r\nY1\r\n7,8\r\nS2\r\n";
  const QByteArray second = "POINT,1,10.5,20.5\r\nPOINT,2,11,21\r\n"; // another tool's layout
  writeBytes(dat + "r.DZ1", first);
  const QByteArray routeBefore = readBytes(route);
  start(route);
  Prog().Bakdir = fat.path;
  save();
  EXPECT_EQ(messageTexts(), QStringList{keptText(fat.path + "r_1.DZ1.bak")});
  EXPECT_EQ(readBytes(fat.path + "r_1.DZ1.bak"), first);
  EXPECT_EQ(readBytes(fat.path + "r.Mok"), routeBefore);
  EXPECT_EQ(readBytes(dat + "r.DZ1"), "S1\r\nS2\r\nS3\r\n");
  EXPECT_EQ(Prog().RosChanged, 0);

  const QByteArray routeSaved = readBytes(route);
  writeBytes(dat + "r.DZ1", second);
  open();
  dialogs.messages.clear();
  save();
  EXPECT_EQ(messageTexts(), QStringList{keptText(fat.path + "r_2.DZ1.bak")});
  EXPECT_EQ(readBytes(fat.path + "r_2.DZ1.bak"), second);
  EXPECT_EQ(readBytes(fat.path + "r_1.DZ1.bak"), first);
  EXPECT_EQ(readBytes(fat.path + "r.Mok"), routeSaved);
  EXPECT_EQ(Prog().RosChanged, 0);
}

// A save ended midway while it keeps a copy on FAT (by the signal of a write past the file-size
// limit, which ends the process as a kill does) leaves no cut copy under a copy's name; the
// next save keeps the whole file under the first number.
TEST_F(SaveOnFat, ASaveEndedWhileItKeepsACopyOnFatLeavesNoCutCopy) {
  const QByteArray many = "S1\r\nX1\r\n" + QByteArray("1,2\r\n").repeated(150000) + "Y1\r\n" +
                          QByteArray("3,4\r\n").repeated(150000) + "S2\r\n";
  writeBytes(dat + "r.DZ1", many);
  start(route);
  Prog().Bakdir = fat.path;
  Ros().RosInf.BACKFILE = 0;
  const std::string end = InChild([&] {
    std::signal(SIGXFSZ, SIG_DFL);
    FileSizeLimit small(1 << 20);
    save();
    return 0;
  });
  EXPECT_EQ(end, "signal " + std::to_string(SIGXFSZ));
  EXPECT_EQ(copies(), QStringList{});
  save();
  EXPECT_EQ(messageTexts(), QStringList{keptText(fat.path + "r_1.DZ1.bak")});
  EXPECT_EQ(readBytes(fat.path + "r_1.DZ1.bak"), many);
  EXPECT_EQ(Prog().RosChanged, 0);
}

// A copy that cannot be kept on FAT names its true reason (here a full stick), the stroke file
// is left as it is and the route stays modified; with room again the next save keeps it.
TEST_F(SaveOnFat, ACopyThatCannotBeKeptOnFatSaysWhy) {
  const QByteArray strokes = "S1\r\nX1\r\n" + QByteArray("1,2\r\n").repeated(20000) + "S2\r\n";
  writeBytes(dat + "r.DZ1", strokes);
  start(route);
  Prog().Bakdir = fat.path;
  Ros().RosInf.BACKFILE = 0;
  {
    QFile fill(fat.path + "fill");
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray piece(64 * 1024, 'f');
    while (fill.write(piece) == piece.size()) {
    }
  }
  save();
  EXPECT_EQ(messageTexts(),
            QStringList{"座標データファイル " + dat + "r.DZ1 のストロークは読み込まれていないため、元のファイルを " +
                        fat.path + "r_1.DZ1.bak に残そうとしましたができませんでした。このファイルは書き換えていません\n"
                        "ディスクの空き容量が足りません"});
  EXPECT_EQ(copies(), QStringList{});
  EXPECT_EQ(readBytes(dat + "r.DZ1"), strokes);
  EXPECT_EQ(Prog().RosChanged, -1);

  ASSERT_TRUE(QFile::remove(fat.path + "fill"));
  dialogs.messages.clear();
  save();
  EXPECT_EQ(messageTexts(), QStringList{keptText(fat.path + "r_1.DZ1.bak")});
  EXPECT_EQ(readBytes(fat.path + "r_1.DZ1.bak"), strokes);
  EXPECT_EQ(Prog().RosChanged, 0);
}
