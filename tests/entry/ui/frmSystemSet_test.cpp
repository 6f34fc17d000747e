/*
 * Opens the system settings dialog on a known program state, works its controls as a user would
 * and checks what OK or Cancel leaves in Prog(). The fixture fills the settings and a fake printer
 * list; each test changes these before open(), because the dialog takes its starting values from
 * them. Several tests look for the same rule: a stored value that the lists cannot show must
 * survive OK. Messages are collected by the dialog fake, so an unexpected box shows up as an extra
 * entry.
 */
#include "entry/ui/frmSystemSet.h"

#include "entry/CondFixture.h"
#include "entry/ui/DialogTest.h"
#include "output/FakePrinters.h"
#include "route/common/ui/frmDirSel.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

namespace {

// Supplies a complete set of stored values, so that a test only has to change the setting it is
// about. The printer fake is a member and lives exactly as long as one test.
class SystemSetDialog : public CondFixture {
protected:
  void SetUp() override {
    CondFixture::SetUp();
    ProgState& p = Prog();
    p.Datdir = "/d/dat/"; // the program always has its data and backup folders
    p.Bakdir = "/d/bak/";
    p.DigiType = "ＴＣＣ       SD-90H";
    p.DigiPort = "COM1:";
    p.DigiBps = 2400;
    p.DigiBit = 8;
    p.DigiParity = "なし";
    p.DigiStopBit = 1;
    p.DigiFlow = "ﾊｰﾄﾞｳｪｱ";
    p.PrnFontName = "ＭＳ 明朝";
    p.Datakugiri = 1;
    p.StrDquo = 1;
    printers.names = {"LP1", "Plotter"};
    printers.defaultName = "LP1";
    // Clears the program's chosen printer, so that the dialog falls back to the default queue LP1
    // unless a test chooses another.
    CurrentPrinter() = PrinterState{};
  }
  // The caller owns the dialog; it is shown without a modal loop, so the test keeps control and
  // can click the buttons itself.
  std::unique_ptr<frmSystemSet> open() {
    auto d = std::make_unique<frmSystemSet>();
    d->show();
    return d;
  }
  FakePrinters printers;
};

} // namespace

TEST_F(SystemSetDialog, StandardSettingsOfTheChosenModel) {
  auto d = open();
  EXPECT_TRUE(d->cmdStdset->isEnabled());
  d->cmdStdset->click();
  QStringList shown;
  // Index 0 is the model; 1 to 6 are port, speed, data bits, parity, stop bits and flow control.
  // The stored 2400, 8 and 1 give way to the model's 9600, 7 and 2, while the port stays COM1:.
  for (int i = 1; i <= 6; ++i) shown << d->CmbComm[std::size_t(i)]->currentText();
  EXPECT_EQ(shown, QStringList({"COM1:", "9600", "7", "偶数", "2", "ﾊｰﾄﾞｳｪｱ"}));
  d->CmbComm[0]->setCurrentText("凸版印刷     NCD-900α");
  d->cmdStdset->click();
  EXPECT_EQ(d->CmbComm[2]->currentText(), "4800");
  EXPECT_EQ(d->CmbComm[4]->currentText(), "なし");
  d->CmbComm[0]->setCurrentText("武藤工業     TX-1500");
  // This model has no standard settings to offer, so the button is disabled, and choosing another
  // port must not enable it again.
  EXPECT_FALSE(d->cmdStdset->isEnabled());
  d->CmbComm[1]->setCurrentIndex(2);
  EXPECT_FALSE(d->cmdStdset->isEnabled());
  d->txtDigiPath[2]->setText("/dev/serial/by-id/usb-tablet");
  d->cmdOkcansel[0]->click();
  EXPECT_EQ(Prog().DigiType, "武藤工業     TX-1500");
  // List index 2 is the third port, hence COM3:. The speed stored below is the 4800 set by the
  // second click on the standard settings, not the 2400 the dialog opened with.
  EXPECT_EQ(Prog().DigiPort, "COM3:");
  EXPECT_EQ(Prog().DigiPath[2], "/dev/serial/by-id/usb-tablet");
  EXPECT_EQ(Prog().DigiBps, 4800);
  EXPECT_EQ(Prog().DigiBit, 8);
  EXPECT_EQ(Prog().DigiStopBit, 1.0f);
}

TEST_F(SystemSetDialog, StoredValuesWithoutAnEntry) {
  Prog().DigiType = "unknown";
  Prog().DigiFlow = "なし";
  Prog().DigiStopBit = 1.5f;
  auto d = open();
  EXPECT_EQ(d->CmbComm[0]->currentText(), "なし");
  EXPECT_FALSE(d->cmdStdset->isEnabled());
  // This flow control has no entry in the list, so nothing is selected. OK must then leave the
  // stored text alone; writing the empty selection would lose it. The unknown model is treated
  // differently: it is shown as "なし" and stored as that.
  EXPECT_EQ(d->CmbComm[6]->currentIndex(), -1);
  EXPECT_EQ(d->CmbComm[5]->currentText(), "1.5");
  d->cmdOkcansel[0]->click();
  EXPECT_EQ(Prog().DigiType, "なし");
  EXPECT_EQ(Prog().DigiFlow, "なし");
  // 1.5 is exact in binary, so the float can be compared for equality after its way through the
  // text of the box.
  EXPECT_EQ(Prog().DigiStopBit, 1.5f);
}

TEST_F(SystemSetDialog, PrintersFontsAndTextOutput) {
  Prog().UsePlotter = -1;
  Prog().PlotterName = "Plotter";
  auto d = open();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(d->lblPrinter->text(), "LP1");
  EXPECT_EQ(d->cmbPrns->currentText(), "Plotter");
  // isHidden tells whether the widget itself was hidden, so the result does not depend on which
  // tab is in front; isVisible would.
  EXPECT_FALSE(d->cmbPrns->isHidden());
  // The stored font is not installed here: it is kept and shown.
  EXPECT_EQ(d->cmbFonts->currentText(), "ＭＳ 明朝");
  EXPECT_EQ(d->txtFontsSmp->font().family(), "ＭＳ 明朝");
  EXPECT_TRUE(d->OptDatakugiri[1]->isChecked());
  EXPECT_TRUE(d->OptStrDquo[1]->isChecked());
  d->chkUsePlotter->setChecked(false);
  EXPECT_TRUE(d->cmbPrns->isHidden());
  d->OptDatakugiri[0]->setChecked(true);
  d->cmdOkcansel[0]->click();
  EXPECT_EQ(Prog().UsePlotter, 0);
  // Switching the plotter off hides the list but keeps the name, so the choice is still there when
  // it is switched on again.
  EXPECT_EQ(Prog().PlotterName, "Plotter");
  EXPECT_EQ(Prog().PrnFontName, "ＭＳ 明朝");
  EXPECT_EQ(Prog().Datakugiri, 0);
  EXPECT_EQ(Prog().StrDquo, 1);
}

TEST_F(SystemSetDialog, WithoutPrintersTheTextOutputOptionsKeepTheSettings) {
  printers.names.clear();
  printers.defaultName.clear();
  auto d = open();
  // The missing printer is reported once while the dialog opens. The separator and quote options
  // do not depend on a printer and must still show the stored 1, or OK would overwrite it with 0.
  EXPECT_EQ(messages(), QStringList{"ﾌﾟﾘﾝﾀが組み込まれていません。ﾃﾞｽｸﾄｯﾌﾟの[設定]-[ﾌﾟﾘﾝﾀ]（CUPS）で、ﾌﾟﾘﾝﾀを組み込んで下さい。"});
  EXPECT_EQ(dialogs.messages[0].caption, "ｼｽﾃﾑ条件");
  EXPECT_EQ(d->cmbPrns->count(), 0);
  EXPECT_EQ(d->cmbFonts->count(), 0);
  EXPECT_TRUE(d->OptDatakugiri[1]->isChecked());
  d->cmdOkcansel[0]->click();
  EXPECT_EQ(Prog().Datakugiri, 1);
  EXPECT_EQ(Prog().StrDquo, 1);
  // The font list is empty here, so OK must not take the font name from it.
  EXPECT_EQ(Prog().PrnFontName, "ＭＳ 明朝");
}

// Without a list of queues the dialog says why: none installed, or a print system that does not
// answer or asks for a password, or memory too short to ask it (not "none installed"); a wait the
// user cancelled says nothing.
// A PDF file chosen as the program's printer is a printer: shown, with the fonts, no box.
TEST_F(SystemSetDialog, WithoutAListOfQueuesTheBoxSaysWhy) {
  const QString none = "ﾌﾟﾘﾝﾀが組み込まれていません。ﾃﾞｽｸﾄｯﾌﾟの[設定]-[ﾌﾟﾘﾝﾀ]（CUPS）で、ﾌﾟﾘﾝﾀを組み込んで下さい。";
  const QString unread = "ﾌﾟﾘﾝﾀの一覧を読み込めません。\n印刷ｼｽﾃﾑ（CUPS）が";
  const struct {
    PrintSystemAnswer answer;
    QString printer; // the program's printer
    QStringList boxes;
    QString shown; // the printer shown
  } cases[] = {
      {PrintSystemAnswer::Answered, "", {none}, ""},
      {PrintSystemAnswer::NotAnswering, "", {unread + "応答しません"}, ""},
      {PrintSystemAnswer::AsksForPassword, "", {unread + "ﾕｰｻﾞｰ名とﾊﾟｽﾜｰﾄﾞを求めています"}, ""},
      {PrintSystemAnswer::OutOfMemory, "", {"ﾌﾟﾘﾝﾀの一覧を読み込めません。\nメモリが不足しています"}, ""},
      {PrintSystemAnswer::Cancelled, "", {}, ""},
      {PrintSystemAnswer::Answered, "/d/out.pdf", {}, "/d/out.pdf"},
  };
  printers.names.clear();
  printers.defaultName.clear();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boxes.join('|').toStdString() + c.printer.toStdString());
    // The message list belongs to the fixture and outlives each dialog, so it is emptied before
    // the next case.
    dialogs.messages.clear();
    printers.answer = c.answer;
    CurrentPrinter().DeviceName = c.printer;
    auto d = open();
    EXPECT_EQ(messages(), c.boxes);
    EXPECT_EQ(d->lblPrinter->text(), c.shown);
    // Fonts are listed exactly when a printer is shown, which here is the PDF case alone.
    EXPECT_EQ(d->cmbFonts->count() > 0, !c.shown.isEmpty());
  }
}

TEST_F(SystemSetDialog, PrinterChoiceNotInstalledIsRefused) {
  auto d = open();
  // Stands in for the printer chooser: it changes the program's printer as a real choice would and
  // returns true for accepted.
  d->PrinterDialog = [](QWidget*) {
    CurrentPrinter().DeviceName = "Plotter";
    return true;
  };
  d->cmdPrinterDEFSET->click();
  EXPECT_EQ(d->lblPrinter->text(), "Plotter");
  EXPECT_TRUE(dialogs.messages.empty());
  printers.names = {"LP1"};
  // With neither a chosen device nor a default queue there is no printer to fall back on, although
  // LP1 is installed, and the box says so.
  printers.defaultName.clear();
  d->PrinterDialog = [](QWidget*) {
    CurrentPrinter().DeviceName.clear();
    return true;
  };
  d->cmdPrinterDEFSET->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "該当するプリンタがありません");
  EXPECT_EQ(dialogs.messages[0].caption, "QX-MOK 土量計算");
}

TEST_F(SystemSetDialog, FolderChooserAndOutputFolders) {
  const QString base = makeTempDir();
  QDir().mkpath(base + "/DAT");
  QStringList captions;
  // The chooser: OK on the folder the data row names, Cancel for the text row.
  ModalProbe probe([&](QDialog* dialog) {
    auto* chooser = qobject_cast<frmDirSel*>(dialog);
    ASSERT_NE(chooser, nullptr);
    captions << chooser->windowTitle();
    // The probe runs once for each chooser opened: the first call finds one caption and presses 0,
    // OK; the second finds two and presses 1, Cancel.
    chooser->cmdOkcansel_Click(captions.size() == 1 ? 0 : 1);
  });
  auto d = open();
  d->txtPathSet[0]->setText(base + "/DAT");
  d->txtPathSet[4]->setText("keep");
  d->cmdPathSet[0]->click();
  d->cmdPathSet[4]->click();
  EXPECT_EQ(captions, QStringList({"ﾌｫﾙﾀﾞの選択[ﾃﾞｰﾀﾌｧｲﾙ]", "ﾌｫﾙﾀﾞの選択"}));
  // OK returns the folder with a closing slash; Cancel leaves the typed text untouched.
  EXPECT_EQ(d->txtPathSet[0]->text(), base + "/DAT/");
  EXPECT_EQ(d->txtPathSet[4]->text(), "keep");
  d->txtPathSet[4]->setText(base + "/TXT");
  d->txtPathSet[5]->setText(base + "/A/B");
  d->txtPathSet[2]->setText("init");
  d->cmdOkcansel[0]->click();
  EXPECT_TRUE(QDir(base + "/TXT").exists());
  // The parent of TXT exists and the folder is created. The folder A above B does not, so creation
  // fails with a box, yet the path is stored all the same.
  EXPECT_EQ(messages(), QStringList{"フォルダの作成に失敗しました\n\n" + base + "/A/B"});
  EXPECT_EQ(Prog().Dxfdir, base + "/A/B");
  EXPECT_EQ(Prog().Datdir, base + "/DAT/");
  EXPECT_EQ(Prog().Initdir, "init");
}

TEST_F(SystemSetDialog, CancelStoresNothingAndTheCallerChoosesTheTab) {
  // Prog() gives a reference to the live state, so a copy is needed to compare with after Cancel.
  const ProgState before = Prog();
  auto d = open();
  EXPECT_EQ(d->SSTab1->currentIndex(), 0);
  EXPECT_FALSE(d->cmdOkcansel[0]->isDefault());
  d->CmbComm[0]->setCurrentIndex(0);
  d->cmdOkcansel[1]->click();
  EXPECT_EQ(Prog().DigiType, before.DigiType);
}
