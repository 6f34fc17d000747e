// 土量計算表 of the sample route printed with no print queue, in the program wired as main()
// wires it: the print dialog comes up, and its PDF file is written. The dialog shows the
// sheet's paper and takes no other.
#include "PrintCommand.h"
#include "WiredProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

QString pdfinfo(const QString& file) {
  QProcess p;
  p.start("pdfinfo", {file});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The paper and orientation the print dialog's page settings show.
struct Paper {
  QString size;
  bool landscape = false;
  bool operator==(const Paper&) const = default;
};

class PdfPrintDialog : public WiredProgram {
protected:
  QString folder, pdf;
  QList<Paper> shown;                 // the paper each print dialog showed
  std::optional<Paper> choose;        // chosen in the first print dialog's page settings

  void SetUp() override {
    WiredProgram::SetUp();
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "print queues are installed";
    installStyles();
    const QString route = dat + "r.MOK";
    ASSERT_TRUE(QFile::copy(QXMOK_SOURCE_DIR "/samples/sample.MOK", route));
    start(route);
    folder = makeTempDir();
    pdf = folder + "/out.pdf";
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    WiredProgram::TearDown();
  }

  static QComboBox* sizeBox(QWidget* dialog) { return dialog->findChild<QComboBox*>("pageSizeCombo"); }
  static Paper paperShown(QWidget* properties) {
    return {sizeBox(properties)->currentText(), properties->findChild<QRadioButton*>("landscape")->isChecked()};
  }

  // 土量計算表 printed from the output dialog's print button to the PDF file typed in the print
  // dialog. Each print dialog has its page settings opened (to see the paper it shows) before
  // its OK. Each window is answered once, after the timer's call has returned.
  void printToPdf() {
    dialogs.messages.clear();
    shown.clear();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal->property("answered").toBool()) return;
      modal->setProperty("answered", true);
      if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
        print->findChild<QLineEdit*>("filename")->setText(pdf);
        QTimer::singleShot(0, print, [this, print] {
          print->findChild<QPushButton*>("properties")->click(); // returns once they are closed
          print->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
      } else if (sizeBox(modal)) { // the page settings
        shown << paperShown(modal);
        if (choose && shown.size() == 1) {
          sizeBox(modal)->setCurrentText(choose->size);
          modal->findChild<QRadioButton*>(choose->landscape ? "landscape" : "portrait")->setChecked(true);
        }
        QTimer::singleShot(0, modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), &QPushButton::click);
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QTimer::singleShot(0, box->button(QMessageBox::Yes), &QAbstractButton::click); // replace the file
      }
    });
    timer.start(20);
    frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
    ASSERT_TRUE(d);
    d->cmdOkCancel_Click(0);
    timer.stop();
    d->close();
  }
  bool whole(const QString& file) const {
    const QByteArray bytes = contents(file);
    return bytes.size() > 8192 && bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
  }
};

} // namespace

// The print dialog opens on the paper and orientation the sheet is laid out on (A4 landscape
// for 土量計算表), not on the printer's first paper. Another paper chosen there is refused with
// a word that names the sheet's paper and where it is changed, and the dialog comes back on the
// sheet's paper; its OK then prints the PDF on it.
TEST_F(PdfPrintDialog, ThePrintDialogShowsTheSheetsPaperAndTakesNoOther) {
  const Paper sheet{"A4", true};
  choose = Paper{"A3", true};
  printToPdf();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0], sheet) << shown[0].size.toStdString() << shown[0].landscape;
  EXPECT_EQ(shown[1], sheet) << shown[1].size.toStdString() << shown[1].landscape;
  EXPECT_EQ(messageTexts(), QStringList{"この計算表は A4、210 x 297 mm 横 の用紙にﾚｲｱｳﾄされています。\n"
                                        "用紙サイズと向きは、印刷画面の［計算表設定］で変更して下さい。"});
  ASSERT_TRUE(whole(pdf));
  const QString info = pdfinfo(pdf);
  if (info.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))) << info.toStdString();

  // The sheet's own paper chosen again: printed at once.
  choose = sheet;
  QFile::remove(pdf);
  printToPdf();
  EXPECT_EQ(shown.size(), 1);
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
  EXPECT_TRUE(whole(pdf));
}
