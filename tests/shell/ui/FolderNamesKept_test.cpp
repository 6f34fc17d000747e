// Folders and device paths set in ｼｽﾃﾑ条件 whose names the settings file (code page 932) would
// give back as other names, through the program wired as main() wires it: OK refuses them,
// naming the character and what it would become, and nothing of them is made or written. A
// Japanese name the file keeps is the one the next start uses.
#include "WiredProgram.h"
#include "entry/ui/frmSystemSet.h"
#include "route/common/Cp932.h"
#include "support/FileBytes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>

namespace {

class FolderNamesKept : public WiredProgram {
protected:
  QString route;

  void SetUp() override {
    WiredProgram::SetUp();
    route = sampleRoute("r.MOK");
  }
  // ｼｽﾃﾑ条件 with the box set to text and OK pressed (the boxes of OK kept); ｷｬﾝｾﾙ when OK left the
  // dialog open, and then the tab it shows and the text selected in the box.
  struct Refused {
    int tab = -1;
    QString selected;
  };
  Refused setAndOk(const std::function<QLineEdit*(frmSystemSet&)>& box, const QString& text) {
    Refused refused;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<frmSystemSet*>(QApplication::activeModalWidget());
      ASSERT_TRUE(d);
      box(*d)->setText(text);
      dialogs.messages.clear(); // the dialog's own word on printers
      d->cmdOkcansel[0]->click();
      if (!d->isVisible()) return;
      refused = {d->SSTab1->currentIndex(), box(*d)->selectedText()};
      d->cmdOkcansel[1]->click();
    });
    w->entry("mnuOpt_Basic")->trigger();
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
