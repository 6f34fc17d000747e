// The printer set of ｼｽﾃﾑ条件 (ﾌﾟﾘﾝﾀ → 変更) in the program wired as main() wires it, with a queue
// of the test's own print server installed as the default printer: the print dialog's PDF
// output chosen there becomes the program's printer, shown as such, written by every print and
// kept for the next start, or is refused at once with why; nothing then reaches a queue the
// user did not choose, and no file there is replaced unasked. A print server that stalls ends
// the command with one wait window.
#include "PrintDialogScript.h"
#include "QueuePrint.h"
#include "entry/ui/frmSystemSet.h"
#include "output/PageDoc.h"
#include "output/ui/frmHyoJo.h"
#include "route/common/Files.h"
#include "route/common/Ini.h"
#include "sheets/masscurve/ui/frmSetPlot.h"
#include "support/FileBytes.h"
#include "support/OnceOpen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class PrinterSet : public QueuePrint {
protected:
  PrintDialogScript script;
  QString pdf;
  const QByteArray before = "%PDF-1.4\n% printed before\n%%EOF\n";
  const QString ini = testWinDir() + "/QXWINMOK.INI";

  void SetUp() override {
    QueuePrint::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    pdf = makeTempDir() + "/out.pdf";
    script.openSettings = false;
  }

  // The print dialog's choice: its PDF output into the file, or a queue.
  static std::function<void(QPrintDialog*)> pdfOutput(const QString& file) {
    return [file](QPrintDialog* d) {
      auto* printers = d->findChild<QComboBox*>("printers");
      pick(printers, QPrintDialog::tr("Print to File (PDF)"));
      EXPECT_EQ(printers->currentIndex(), printers->count() - 1);
      d->findChild<QLineEdit*>("filename")->setText(file);
    };
  }
  static std::function<void(QPrintDialog*)> queue(const QString& name) {
    return [name](QPrintDialog* d) { pick(d->findChild<QComboBox*>("printers"), name); };
  }

  // ｼｽﾃﾑ条件 opened from the main window on its printer tab: its printer label as it opens and
  // after press (which presses 変更), then OK. The boxes of the command are in dialogs.messages.
  struct Shown {
    QString opened, changed;
  };
  Shown onPrinterTab(const std::function<void(QPushButton* change)>& press) {
    Shown shown{"<no dialog>", "<no dialog>"};
    OnceOpen<frmSystemSet>(
        [&](frmSystemSet* d) {
          dialogs.messages.clear();
          d->SSTab1->setCurrentIndex(2);
          shown.opened = d->lblPrinter->text();
          press(d->cmdPrinterDEFSET);
          shown.changed = d->lblPrinter->text();
          d->cmdOkcansel[0]->click();
        },
        [this] { w->entry("mnuOpt_Basic")->trigger(); });
    return shown;
  }
  // The same with the print dialog's choice.
  Shown changePrinter(const std::function<void(QPrintDialog*)>& choice) {
    Shown shown;
    script.fill = choice;
    script.during([&] { shown = onPrinterTab([](QPushButton* change) { change->click(); }); });
    return shown;
  }

  // The output dialog's printer line for 土量計算表.
  QString printerLine() {
    frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
    if (!d) return "<no dialog>";
    const QString line = d->PrFnTx[0]->text();
    closeOutputDialog(d);
    return line;
  }

  // 計算表設定 of 土量計算表 opened from the output dialog: the printer and the papers it shows.
  struct SheetSettings {
    QString printer;
    QStringList papers;
  };
  SheetSettings sheetSettings() {
    SheetSettings shown{"<no dialog>", {}};
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, [&] {
      auto* h = qobject_cast<frmHyoJo*>(QApplication::activeModalWidget());
      if (!h) return;
      shown.printer = h->lblPrnname->text();
      for (int i = 0; i < h->cmbPap->count(); ++i) shown.papers << h->cmbPap->itemText(i);
      h->cmdOkCancel[1]->click();
    });
    modal.start(20);
    frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
    if (!d) return shown;
    d->cmdoptKeiset->click();
    closeOutputDialog(d);
    return shown;
  }

  // The PDF holds every page of the sheet printed last, on A4 landscape.
  void expectPdfOfTheSheet() {
    ASSERT_NE(contents(pdf), before);
    const QString info = poppler("pdfinfo", pdf);
    EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)")))
        << info.toStdString();
  }

  // The question a print asks before it replaces the PDF file.
  QString replacing() const { return pdf + " は既に存在します。\n上書きしますか？"; }

  // The sheet printed (from the output dialog or the preview), the boxes after the preview's own
  // question answered in turn; every answer is taken.
  void printAnswering(const QString& name, bool fromPreview, std::initializer_list<MsgAnswer> answers) {
    dialogs.answers.assign(answers);
    if (fromPreview) dialogs.answers.push_front(MsgAnswer::Ok);
    sheet = name;
    print(fromPreview);
    EXPECT_TRUE(dialogs.answers.empty());
    dialogs.answers.clear();
  }

  // The PDF's pages, and its text.
  int pdfPages() const {
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)\\n").match(poppler("pdfinfo", pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
  QString pdfText() const {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
  }

  // The texts of the first page of the sheet drawn last.
  static QStringList drawn() {
    QStringList texts;
    for (const PrintedText& t : PageTexts(PrevVp().Doc(), 1)) texts << t.Text;
    return texts;
  }

  // The queues each job the server was given went to, once every job has ended.
  QStringList queuesOfJobs() const {
    EXPECT_TRUE(server->jobsEnded());
    QStringList queues;
    for (const QString& name : server->jobFiles())
      queues << QString::fromUtf8(readBytes(server->jobsFolder() + '/' + QString(name).replace(".pdf", ".args")))
                    .split('\n')
                    .value(2);
    return queues;
  }

  // The mass curve printed from the output dialog: its plot settings accepted once, then closed.
  void printMassCurve() {
    dialogs.messages.clear();
    QTimer timer;
    int shows = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* plot = qobject_cast<frmSetPlot*>(top); plot && plot->isVisible())
          plot->cmdSetPlot[shows++ == 0 ? 0 : 1]->click();
    });
    timer.start(20);
    frmPrintOut* d = PrintCommandOn(*w, "ﾏｽｶｰﾌﾞ");
    ASSERT_TRUE(d);
    d->cmdOkCancel_Click(0);
    timer.stop();
    closeOutputDialog(d);
    EXPECT_EQ(shows, 2);
  }
};

} // namespace

// The print dialog's PDF output chosen over a PDF that stands there (はい to replace it): ｼｽﾃﾑ条件
// and the output dialog show the file as the printer, and 印刷 writes the sheet into it once はい
// is said to replacing the file, from the output dialog and from the preview, while no job
// reaches the queue.
TEST_F(PrinterSet, APdfFileChosenIsTheProgramsPrinterForEveryPrint) {
  writeBytes(pdf, before);
  const Shown shown = changePrinter(pdfOutput(pdf));
  EXPECT_EQ(shown.opened, "qxtest");
  EXPECT_EQ(shown.changed, pdf);
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
  EXPECT_EQ(printerLine(), pdf);
  for (const bool fromPreview : {false, true}) {
    SCOPED_TRACE(fromPreview ? "the preview's print" : "the output dialog's print");
    writeBytes(pdf, before);
    printAnswering("土量計算表", fromPreview, {MsgAnswer::Yes});
    EXPECT_EQ(told(), QStringList{replacing()});
    expectPdfOfTheSheet();
  }
  EXPECT_EQ(server->jobsKnown(), 0);
}

// Sheets printed in turn into the PDF file: each print that would replace the PDF before it asks
// first, as the save asks (the file named, caption 印刷, いいえ the default); いいえ leaves the
// PDF byte for byte and prints nothing (from the output dialog, nothing of the sheet is drawn),
// はい puts the sheet in its place; from the output dialog and from the preview alike. A print
// where no file stands asks nothing.
TEST_F(PrinterSet, APrintAsksBeforeItReplacesThePdfOfTheSheetBefore) {
  changePrinter(pdfOutput(pdf));
  for (const bool fromPreview : {false, true}) {
    SCOPED_TRACE(fromPreview ? "the preview's print" : "the output dialog's print");
    QFile::remove(pdf);
    printAnswering("ﾃﾞｰﾀﾘｽﾄ", fromPreview, {});
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    ASSERT_EQ(pdfPages(), pages);
    const QByteArray first = contents(pdf);
    const QStringList firstDrawn = drawn(); // none once the preview closed
    ASSERT_EQ(firstDrawn.isEmpty(), fromPreview);

    printAnswering("土量計算表", fromPreview, {MsgAnswer::No});
    EXPECT_EQ(told(), QStringList{replacing()});
    EXPECT_EQ(contents(pdf), first);
    EXPECT_EQ(drawn(), firstDrawn);

    printAnswering("土積計算表", fromPreview, {MsgAnswer::Yes});
    EXPECT_EQ(told(), QStringList{replacing()});
    if (!fromPreview) {
      EXPECT_NE(drawn(), firstDrawn);
    }
    EXPECT_NE(contents(pdf), first);
    EXPECT_EQ(pdfPages(), pages);
    const MsgRequest asked{"印刷", replacing(), MsgIcon::Exclamation, MsgButtons::YesNo, 2};
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back(), asked);
  }
  EXPECT_EQ(server->jobsKnown(), 0);
}

// What stands at the path before the first print: a PDF of the user's is asked about before the
// sheet is drawn, いいえ keeping it byte for byte, はい replacing it; a folder is no file to
// replace and is asked nothing: the print says it cannot write there and leaves it.
TEST_F(PrinterSet, WhatStandsAtThePathIsAskedAboutBeforeTheFirstPrint) {
  changePrinter(pdfOutput(pdf));
  const struct {
    const char* name;
    bool folder;
    std::initializer_list<MsgAnswer> answers;
    bool replaced;
  } cases[] = {
      {"the user's PDF, いいえ", false, {MsgAnswer::No}, false},
      {"the user's PDF, はい", false, {MsgAnswer::Yes}, true},
      {"a folder", true, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.folder) {
      ASSERT_TRUE(QDir().mkpath(pdf));
      writeBytes(pdf + "/kept.pdf", before);
    } else {
      writeBytes(pdf, before);
    }
    const QStringList expected{c.folder ? WriteFailure(pdf, WriteProblem(pdf, 0)) : replacing()};
    const QStringList drawnBefore = drawn();
    printAnswering("土量計算表", false, c.answers);
    EXPECT_EQ(told(), expected);
    if (c.replaced) {
      expectPdfOfTheSheet();
    } else if (c.folder) {
      EXPECT_EQ(QDir(pdf).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"kept.pdf"});
      EXPECT_EQ(contents(pdf + "/kept.pdf"), before);
    } else {
      EXPECT_EQ(contents(pdf), before);
      EXPECT_EQ(drawn(), drawnBefore);
    }
    ASSERT_TRUE(c.folder ? QDir(pdf).removeRecursively() : QFile::remove(pdf));
  }
  EXPECT_EQ(server->jobsKnown(), 0);
}

// A sheet that offers a table after it (土積計算表 with 補正区分一覧表) prints twice in one run: the
// table would replace the sheet just printed into the file, and asks first; いいえ keeps the
// sheet, はい puts the table in its place.
TEST_F(PrinterSet, ATableOfferedAfterTheSheetAsksBeforeItReplacesTheSheet) {
  changePrinter(pdfOutput(pdf));
  sheet = "土積計算表";
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  const QString printedSheet = pdfText();
  ASSERT_FALSE(printedSheet.isEmpty());
  Ros().DSK_PRN.KUBLISTON = 1;
  for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    SCOPED_TRACE(answer == MsgAnswer::No ? "いいえ" : "はい");
    QFile::remove(pdf);
    printAnswering("土積計算表", false, {MsgAnswer::Ok, answer});
    EXPECT_EQ(told(), (QStringList{"引き続き、補正区分一覧表を出力します\n", replacing()}));
    EXPECT_EQ(pdfText() == printedSheet, answer == MsgAnswer::No);
  }
}

// With mass curves on a separate printer, the mass curve goes to the plotter's queue, and the
// sheet printed next into the PDF file that is the program's printer.
TEST_F(PrinterSet, ThePlotterKeepsItsQueueAndThePdfTheOtherSheets) {
  changePrinter(pdfOutput(pdf));
  Prog().UsePlotter = -1;
  Prog().PlotterName = "qxtest";
  printMassCurve();
  EXPECT_EQ(queuesOfJobs(), QStringList{"qxtest"});
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectPdfOfTheSheet();
  EXPECT_EQ(queuesOfJobs(), QStringList{"qxtest"});
}

// The PDF file chosen is kept in the settings file, its name whole however long: the next start
// shows it as the printer in ｼｽﾃﾑ条件, the output dialog and 計算表設定, offers the papers it
// offers with no printer, and prints into it. The queue chosen again there is the printer again,
// kept for the start after.
TEST_F(PrinterSet, TheChoiceIsKeptForTheNextStartAndAQueueChosenAgainTakesOver) {
  const QString folder = makeTempDir() + '/' + QString(240, u'p');
  ASSERT_TRUE(QDir().mkpath(folder));
  pdf = folder + "/out.pdf";
  ASSERT_GT(pdf.size(), 254);
  changePrinter(pdfOutput(pdf));
  EXPECT_EQ(GetIniPath(ini, "ETC", "PrinterName", ""), pdf);
  CurrentPrinter() = PrinterState{}; // as a new process has it
  start(dat + "r.MOK");              // the next start
  EXPECT_EQ(printerLine(), pdf);
  const SheetSettings settings = sheetSettings();
  EXPECT_EQ(settings.printer, pdf);
  QStringList standard;
  for (int code : {1, 5, 8, 9, 11, 12, 13, 256}) standard << GetPaperName(code);
  EXPECT_EQ(settings.papers, standard);
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectPdfOfTheSheet();
  EXPECT_EQ(server->jobsKnown(), 0);

  QString offered; // the print dialog's printer and file as it opens
  const Shown shown = changePrinter([&](QPrintDialog* d) {
    offered = d->findChild<QComboBox*>("printers")->currentText() + ' ' + d->findChild<QLineEdit*>("filename")->text();
    queue("qxtest")(d);
  });
  EXPECT_EQ(offered, QPrintDialog::tr("Print to File (PDF)") + ' ' + pdf);
  EXPECT_EQ(shown.opened, pdf);
  EXPECT_EQ(shown.changed, "qxtest");
  EXPECT_EQ(GetIniPath(ini, "ETC", "PrinterName", ""), "qxtest");
  writeBytes(pdf, before);
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  EXPECT_EQ(queuesOfJobs(), QStringList{"qxtest"});
  EXPECT_EQ(contents(pdf), before);
  CurrentPrinter() = PrinterState{};
  start(dat + "r.MOK");
  EXPECT_EQ(printerLine(), "qxtest");
}

// A PDF file the settings file cannot keep as it is (a name code page 932 cannot hold or gives
// back as another, a settings file marked read-only) is refused at once, naming the file and
// why; the printer stays the queue it was, for the next print and the next start.
TEST_F(PrinterSet, APdfFileTheSettingsCannotKeepIsRefusedWithWhy) {
  const QString folder = QFileInfo(pdf).path();
  const struct {
    QString file;
    bool readOnly;
    QString why;
  } cases[] = {
      {folder + "/𠮷.pdf", false, "「𠮷」はシフトJISで表せない文字のため使用できません"},
      {folder + "/〜.pdf", false, "「〜」はシフトJISで保存すると「～」に変わる文字のため使用できません"},
      {pdf, true, "設定を保存できません。\n" + ini + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    writeBytes(ini, "[ETC]\r\nPrinterName=qxtest\r\n");
    QString why = c.why;
    if (c.readOnly) {
      ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
      why += WriteProblem(ini, EACCES); // the settings file's own reason, as the exit gives it
    }
    start(dat + "r.MOK");
    const Shown shown = changePrinter(pdfOutput(c.file));
    EXPECT_EQ(messageTexts(), QStringList{"ﾌﾟﾘﾝﾀ\n" + c.file + "\n\n" + why});
    EXPECT_EQ(shown.changed, "qxtest");
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(GetIniPath(ini, "ETC", "PrinterName", ""), "qxtest");
    server->clearJobs();
    print(false);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    EXPECT_EQ(queuesOfJobs(), QStringList{"qxtest"});
    EXPECT_FALSE(QFile::exists(c.file) && contents(c.file) != before);
  }
}

// The print server stalled while ｼｽﾃﾑ条件 is open: 変更 waits for it with one wait window. Its ｷｬﾝｾﾙ
// ends the command at once, with no other wait window and no box; left alone, one box after the
// time limit. The label and the settings stay as they were, and once the server goes on, 変更
// chooses the PDF output.
TEST_F(PrinterSet, AStalledServerEndsTheCommandWithOneWaitWindow) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "ｷｬﾝｾﾙ" : "the time limit");
    int waits = 0;
    QElapsedTimer sinceCancel;
    QTimer watching;
    QObject::connect(&watching, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<QProgressDialog*>(top); wait && wait->isVisible() &&
                                                              wait->labelText().contains("応答を待っています") &&
                                                              !wait->property("seen").toBool()) {
          wait->setProperty("seen", true);
          ++waits;
          if (cancel && !sinceCancel.isValid()) {
            sinceCancel.start();
            wait->cancel();
          }
        }
    });
    qint64 took = -1, afterCancel = -1;
    const Shown shown = onPrinterTab([&](QPushButton* change) {
      const ResumeLater guard(*server, std::chrono::seconds(45));
      server->stall();
      watching.start(50);
      QElapsedTimer clock;
      clock.start();
      change->click();
      took = clock.elapsed();
      if (sinceCancel.isValid()) afterCancel = sinceCancel.elapsed();
      // A wait window that would still come after the command.
      for (QElapsedTimer more; !more.isValid() || more.elapsed() < 1500; QThread::msleep(20)) {
        if (!more.isValid()) more.start();
        QApplication::processEvents();
      }
      watching.stop();
      server->resume();
    });
    EXPECT_EQ(waits, 1);
    if (cancel) {
      EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
      EXPECT_GE(afterCancel, 0);
      EXPECT_LT(afterCancel, 2000);
    } else {
      EXPECT_EQ(messageTexts(), QStringList{"ﾌﾟﾘﾝﾀの設定を開けません。\n印刷ｼｽﾃﾑ（CUPS）が応答しません"});
      EXPECT_GT(took, 29000);
      EXPECT_LT(took, 36000);
    }
    EXPECT_EQ(shown.opened, "qxtest");
    EXPECT_EQ(shown.changed, "qxtest");
    EXPECT_FALSE(IniHasKey(ini, "ETC", "PrinterName"));
  }
  const Shown shown = changePrinter(pdfOutput(pdf));
  EXPECT_EQ(shown.changed, pdf);
  print(false);
  expectPdfOfTheSheet();
  EXPECT_EQ(server->jobsKnown(), 0);
}
