// Folders and device paths set in ｼｽﾃﾑ条件 whose names the settings file (code page 932) would
// give back as other names, through the program wired as main() wires it: OK refuses them,
// naming the character and what it would become, and nothing of them is made or written. A
// Japanese name the file keeps is the one the next start uses. A blank data or backup folder is
// refused alike, and one the settings file holds counts as unset.
#include "WiredProgram.h"
#include "entry/ui/frmSystemSet.h"
#include "route/common/Cp932.h"
#include "route/common/Ini.h"
#include "support/FileBytes.h"
#include "support/OnceOpen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

namespace {

class FolderNamesKept : public WiredProgram {
protected:
  QString route;

  void SetUp() override {
    WiredProgram::SetUp();
    route = sampleRoute("r.MOK");
  }
  // 上書き保存 of the route at path, which holds its backup on: it tells nothing and its backup is
  // in folder, none in the root folder (one made there all the same is removed).
  void backupGoesTo(const QString& path, const QString& folder) {
    const QString name = QFileInfo(path).completeBaseName() + ".Mok";
    const QByteArray before = readBytes(path);
    QFile::remove(folder + name);
    dialogs.messages.clear();
    save("保存");
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_EQ(readBytes(folder + name), before);
    EXPECT_FALSE(QFileInfo::exists("/" + name) && QFile::remove("/" + name));
  }
  // ｼｽﾃﾑ条件 with the box set to text and OK pressed (the boxes of OK kept); ｷｬﾝｾﾙ when OK left the
  // dialog open, and then the tab it shows, the text selected in the box and whether the box
  // has the keyboard.
  struct Refused {
    int tab = -1;
    QString selected;
    bool focused = false;
  };
  Refused setAndOk(const std::function<QLineEdit*(frmSystemSet&)>& box, const QString& text) {
    Refused refused;
    OnceOpen<frmSystemSet>(
        [&](frmSystemSet* d) {
          box(*d)->setText(text);
          dialogs.messages.clear(); // the dialog's own word on printers
          d->cmdOkcansel[0]->click();
          if (!d->isVisible()) return;
          refused = {d->SSTab1->currentIndex(), box(*d)->selectedText(), d->focusWidget() == box(*d)};
          d->cmdOkcansel[1]->click();
        },
        [this] { w->entry("mnuOpt_Basic")->trigger(); });
    return refused;
  }
};

} // namespace

// 〜 (U+301C, as Linux input methods type it), − (U+2212) and ‖ (U+2016) are written as the code
// page's ～, － and ∥: each is refused in a folder or device path the settings file keeps, the
// program goes on with the path it had, nothing is made or written of it, and the next start
// uses the path it had. A folder of Japanese characters the code page holds is taken, made,
// written and used by the next start.
TEST_F(FolderNamesKept, AFolderIsUsedAsSetAcrossRestartsOrRefused) {
  const QString ini = testWinDir() + "/QXWINMOK.INI";
  const struct {
    QString name;
    QString becomes; // what the refusal says the name's first character becomes; "" when it is taken
    QString caption;
    int tab;
    std::function<QLineEdit*(frmSystemSet&)> box;
    std::function<QString&()> setting;
  } cases[] = {
      {"〜txt", "～", "ﾃｷｽﾄﾌｧｲﾙ", 3, [](frmSystemSet& d) { return d.txtPathSet[4]; },
       []() -> QString& { return Prog().Txtdir; }},
      {"−dat", "－", "ﾃﾞｰﾀﾌｧｲﾙ", 0, [](frmSystemSet& d) { return d.txtPathSet[0]; },
       []() -> QString& { return Prog().Datdir; }},
      {"‖tty", "∥", "COM2:", 1, [](frmSystemSet& d) { return d.txtDigiPath[1]; },
       []() -> QString& { return Prog().DigiPath[1]; }},
      {"土量txt", "", "ﾃｷｽﾄﾌｧｲﾙ", 3, [](frmSystemSet& d) { return d.txtPathSet[4]; },
       []() -> QString& { return Prog().Txtdir; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QFile::remove(ini);
    start(route);
    const QString before = c.setting();
    const QString path = prog + "/" + c.name;
    const Refused refused = setAndOk(c.box, path);
    if (c.becomes.isEmpty()) {
      EXPECT_EQ(messageTexts(), QStringList{});
      EXPECT_EQ(refused.tab, -1);
      EXPECT_EQ(c.setting(), path);
      EXPECT_TRUE(QFileInfo(path).isDir());
    } else {
      const QString why = "「" + c.name.left(1) + "」はシフトJISで保存すると「" + c.becomes + "」に変わる文字のため使用できません";
      EXPECT_EQ(messageTexts(), QStringList{c.caption + "\n" + path + "\n\n" + why});
      EXPECT_EQ(refused.tab, c.tab);
      EXPECT_EQ(refused.selected, path);
      EXPECT_EQ(c.setting(), before);
      EXPECT_FALSE(QFileInfo::exists(path));
    }
    EXPECT_TRUE(w->close());
    EXPECT_EQ(readBytes(ini).contains(toCp932(path)), c.becomes.isEmpty());
    start(route);
    EXPECT_EQ(c.setting(), c.becomes.isEmpty() ? path : before);
  }
}

// A data or backup folder emptied in ｼｽﾃﾑ条件, or left with blanks only, is refused at OK with
// the box of the other refusals, on the folder tab with the text selected: the folders stay as
// they were, the settings file keeps them, and the next start and its save make the backup in
// the folder that was set.
TEST_F(FolderNamesKept, ABlankDataOrBackupFolderIsRefusedAtOk) {
  const QString ini = testWinDir() + "/QXWINMOK.INI";
  const QString data = prog + "/data/", keep = prog + "/keep/";
  for (const QString& dir : {data, keep}) ASSERT_TRUE(QDir().mkpath(dir));
  const QString mine = data + "blank.MOK";
  ASSERT_TRUE(QFile::copy(route, mine));
  const QByteArray folders = toCp932("[Directory]\r\nDatdir=" + data + "\r\nBakdir=" + keep + "\r\n");
  const struct {
    QString text;
    QString caption;
    int box;
  } cases[] = {
      {"", "ﾃﾞｰﾀﾌｧｲﾙ", 0},
      {"   ", "ﾃﾞｰﾀﾌｧｲﾙ", 0},
      {"", "ﾊﾞｯｸｱｯﾌﾟ", 1},
      {" \u3000", "ﾊﾞｯｸｱｯﾌﾟ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 \"%2\"").arg(c.caption, c.text).toStdString());
    writeBytes(ini, folders);
    start(mine);
    const auto box = [&c](frmSystemSet& d) { return d.txtPathSet[std::size_t(c.box)]; };
    const Refused refused = setAndOk(box, c.text);
    EXPECT_EQ(messageTexts(), QStringList{c.caption + "\n" + c.text + "\n\nフォルダ名が空欄のため使用できません"});
    EXPECT_EQ(refused.tab, 0);
    EXPECT_EQ(refused.selected, c.text);
    EXPECT_TRUE(refused.focused);
    EXPECT_EQ(Prog().Datdir, data);
    EXPECT_EQ(Prog().Bakdir, keep);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(readBytes(ini).startsWith(folders));

    start(mine);
    EXPECT_EQ(Prog().Datdir, data);
    EXPECT_EQ(Prog().Bakdir, keep);
    backupGoesTo(mine, keep);
  }
}

// A settings file that holds a blank data or backup folder (edited by hand, or written before
// OK refused one) runs on the default folder as for a missing key: the save makes its backup
// in the default backup folder, never in the root folder; ｼｽﾃﾑ条件 shows the default and its OK
// takes it; the file keeps its line as it was, and the next start does the same.
TEST_F(FolderNamesKept, ABlankFolderOfTheSettingsFileCountsAsUnset) {
  const QString ini = testWinDir() + "/QXWINMOK.INI";
  const QString data = prog + "/DAT/", backups = prog + "/BAK/";
  const QString mine = data + "blank.MOK";
  ASSERT_TRUE(QFile::copy(route, mine));
  const QString lines[] = {"Bakdir=", "Bakdir=\"  \"", "Datdir=", "Datdir=\"\u3000\""};
  for (const QString& line : lines) {
    SCOPED_TRACE(line.toStdString());
    const QByteArray held = toCp932("[Directory]\r\n" + line + "\r\n");
    writeBytes(ini, held);
    for (int run = 0; run < 2; ++run) {
      start(mine);
      EXPECT_EQ(Prog().Datdir, data);
      EXPECT_EQ(Prog().Bakdir, backups);
      backupGoesTo(mine, backups);

      QString shown;
      const Refused refused = setAndOk([&shown, &line](frmSystemSet& d) {
        shown = d.txtPathSet[line.startsWith("Bakdir") ? 1 : 0]->text();
        return d.txtPathSet[4];
      }, Prog().Txtdir);
      EXPECT_EQ(refused.tab, -1);
      EXPECT_EQ(shown, line.startsWith("Bakdir") ? backups : data);
      EXPECT_TRUE(w->close());
      EXPECT_TRUE(readBytes(ini).startsWith(held));
    }
  }
}
