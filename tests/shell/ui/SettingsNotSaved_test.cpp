// Settings that the exit cannot write, through the program wired as main() wires it: a text
// folder set in ｼｽﾃﾑ条件 with the settings folder on a full stick, or removed while the program
// runs. The exit says so once, the settings file stays as it was, and the next start runs.
#include "WiredProgram.h"
#include "entry/ui/frmSystemSet.h"
#include "support/FatFolder.h"
#include "support/FileBytes.h"
#include "support/OnceOpen.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class SettingsNotSaved : public WiredProgram {
protected:
  QString route, ini;
  const QByteArray savedWinDir = qgetenv("QXMOK_WINDIR");

  void SetUp() override {
    WiredProgram::SetUp();
    route = sampleRoute("r.MOK");
  }
  void TearDown() override {
    WiredProgram::TearDown();
    qputenv("QXMOK_WINDIR", savedWinDir);
  }
  // The settings folder of the next start.
  void useWinDir(const QString& dir) {
    qputenv("QXMOK_WINDIR", dir.toUtf8());
    ini = dir + "/QXWINMOK.INI";
  }
  // The text folder set in ｼｽﾃﾑ条件, and OK.
  void setTextFolder(const QString& folder) {
    OnceOpen<frmSystemSet>(
        [&](frmSystemSet* d) {
          d->txtPathSet[4]->setText(folder);
          d->cmdOkcansel[0]->click();
        },
        [this] { w->entry("mnuOpt_Basic")->trigger(); });
    ASSERT_EQ(Prog().Txtdir, folder);
  }
  QString notSaved(const QString& why) const { return "設定を保存できません。\n" + ini + "\n" + why; }
};

} // namespace

// On a stick with no room left the exit's writes fail: one box names the settings file and the
// full disk, and the file keeps its bytes. With room again the next start reads the file as it
// was, and its exit saves the text folder set then.
TEST_F(SettingsNotSaved, AFullStickIsToldOnceAndTheFileStaysWhole) {
  FatFolder fat(1024);
  if (fat.path.isEmpty()) GTEST_SKIP() << fat.why.toStdString();
  useWinDir(fat.path.chopped(1));
  const QByteArray settings = "[Directory]\r\nTxtdir=" + QFile::encodeName(prog) + "/old/\r\n";
  writeBytes(ini, settings);
  start(route);
  ASSERT_EQ(Prog().Txtdir, prog + "/old/");
  {
    QFile fill(fat.path + "fill");
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    for (const int size : {64 * 1024, 512})
      while (fill.write(QByteArray(size, 'f')) == size) {
      }
  }
  setTextFolder(prog + "/new/");
  dialogs.messages.clear();
  EXPECT_TRUE(w->close());
  EXPECT_EQ(messageTexts(), QStringList{notSaved("ディスクの空き容量が足りません")});
  EXPECT_EQ(readBytes(ini), settings);

  ASSERT_TRUE(QFile::remove(fat.path + "fill"));
  dialogs.messages.clear();
  start(route);
  EXPECT_EQ(Prog().Txtdir, prog + "/old/");
  setTextFolder(prog + "/new/");
  dialogs.messages.clear();
  EXPECT_TRUE(w->close());
  EXPECT_EQ(messageTexts(), QStringList{});
  start(route);
  EXPECT_EQ(Prog().Txtdir, prog + "/new/");
}

// A settings folder removed while the program runs: one box names the settings file and the
// missing folder; the next start makes the folder again and runs on the defaults.
TEST_F(SettingsNotSaved, ARemovedSettingsFolderIsToldOnce) {
  const QString dir = makeTempDir() + "/qxmok";
  useWinDir(dir);
  start(route);
  const QString defaultText = Prog().Txtdir;
  setTextFolder(prog + "/new/");
  ASSERT_TRUE(QDir(dir).removeRecursively());
  dialogs.messages.clear();
  EXPECT_TRUE(w->close());
  EXPECT_EQ(messageTexts(), QStringList{notSaved("保存先のフォルダが見つかりません")});

  dialogs.messages.clear();
  start(route);
  EXPECT_EQ(messageTexts(), QStringList{});
  EXPECT_EQ(Prog().Txtdir, defaultText);
}
