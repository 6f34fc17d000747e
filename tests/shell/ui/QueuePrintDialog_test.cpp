// Printing on print queues through the print dialog, as the program opens it when its printer
// is not installed (the settings name a queue that is gone, and there is no default printer),
// against the test's own print server: a queue that offers A4 (its default) and A3, one that
// offers A4 and Letter only, and an instance of the first. A sheet laid out on A3 prints on A3
// when the dialog is accepted as it opens; another paper chosen there is told once; every
// option of the dialog reaches the job, and an instance prints on its queue.
#include "PrintCommand.h"
#include "PrintDialogScript.h"
#include "WiredProgram.h"
#include "route/common/Ini.h"
#include "support/PrintServer.h"

#include <QCheckBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>

namespace {

const QString kSheet = QStringLiteral("土積計算表"); // laid out on A3 landscape
const QRegularExpression kA3Landscape("^119[01](\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A3\\)$");

QString pdfinfo(const QString& file) {
  QProcess p;
  p.start("pdfinfo", {file});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A job as it arrived: its pages and paper as pdfinfo reads them, its copies, options, queue and
// the priority the server gave it.
struct Job {
  int pages = 0;
  QString paper;
  QString copies;
  QStringList options;
  QString queue;
  int priority = 0;
};

class QueuePrintDialog : public WiredProgram {
protected:
  std::optional<PrintServer> server;
  Restore<PrinterState> printer_{CurrentPrinter()};
  PrintDialogScript script;

  void SetUp() override {
    WiredProgram::SetUp();
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    server.emplace(QStringLiteral("qa3"), false);
    if (!server->missing().isEmpty()) GTEST_SKIP() << server->missing().toStdString();
    ASSERT_TRUE(server->failed().isEmpty()) << server->failed().toStdString();
    ASSERT_TRUE(server->addQueue("qletter", PrintServer::Papers::A4Letter));
    CurrentPrinter() = PrinterState{};
    ASSERT_TRUE(PutIni(testWinDir() + "/QXWINMOK.INI", "ETC", "PrinterName", "gone"));
    start(sampleRoute("r.MOK"));
    ASSERT_EQ(CurrentPrinter().DeviceName, "gone");
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    WiredProgram::TearDown();
    server.reset(); // the server stops whatever the test's outcome
  }

  // The sheet printed from the output dialog's print button on the printer chosen in the print
  // dialog, with more chosen there.
  void print(const QString& printer, const std::function<void(QPrintDialog*)>& more = {}) {
    dialogs.messages.clear();
    server->clearJobs();
    script.fill = [printer, more](QPrintDialog* d) {
      auto* printers = d->findChild<QComboBox*>("printers");
      printers->setCurrentIndex(printers->findText(printer));
      if (more) more(d);
    };
    script.during([this] {
      frmPrintOut* d = PrintCommandOn(*w, kSheet);
      ASSERT_TRUE(d);
      d->cmdOkCancel_Click(0);
      d->close();
    });
  }

  // The jobs that arrived, once every job has ended.
  QList<Job> arrived() const {
    EXPECT_TRUE(server->jobsEnded());
    QList<Job> jobs;
    for (const QString& name : server->jobFiles()) {
      const QString pdf = server->jobsFolder() + '/' + name;
      Job job;
      for (const QString& line : pdfinfo(pdf).split('\n')) {
        if (line.startsWith("Pages:")) job.pages = line.mid(6).trimmed().toInt();
        if (line.startsWith("Page size:")) job.paper = line.mid(10).trimmed();
      }
      QFile args(QString(pdf).replace(".pdf", ".args"));
      EXPECT_TRUE(args.open(QIODevice::ReadOnly));
      const QStringList lines = QString::fromUtf8(args.readAll()).split('\n');
      if (lines.size() >= 3) {
        job.copies = lines[0];
        job.options = lines[1].split(' ');
        job.queue = lines[2];
      }
      job.priority = server->jobPriority(QString(name).remove("job-").remove(".pdf").toInt());
      jobs << job;
    }
    return jobs;
  }
};

} // namespace

// Accepted as it opens, the dialog prints the A3 sheet on A3 on either queue, whatever paper the
// queue offers or takes as its default; its page settings show A3 where the queue offers it.
TEST_F(QueuePrintDialog, AnA3SheetPrintsOnA3WhenTheDialogIsAcceptedAsItOpens) {
  ASSERT_TRUE(QPrinterInfo::defaultPrinterName().isEmpty());
  struct Case {
    QString queue;
    Paper shown;
  };
  for (const Case& c : {Case{"qa3", {"A3", true}}, Case{"qletter", {"A4", true}}}) {
    SCOPED_TRACE(c.queue.toStdString());
    for (bool open : {false, true}) {
      script.openSettings = open;
      print(c.queue);
      EXPECT_EQ(script.dialogs, 1);
      EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
      EXPECT_EQ(script.shown, open ? QList<Paper>{c.shown} : QList<Paper>{});
      const QList<Job> jobs = arrived();
      ASSERT_EQ(jobs.size(), 1);
      EXPECT_GE(jobs[0].pages, 1);
      EXPECT_TRUE(kA3Landscape.match(jobs[0].paper).hasMatch()) << jobs[0].paper.toStdString();
      EXPECT_EQ(jobs[0].queue, c.queue);
      EXPECT_TRUE(jobs[0].options.contains("media=A3")) << jobs[0].options.join(' ').toStdString();
    }
  }
}

// Another paper or orientation chosen in the page settings is told once, naming the sheet's
// paper, and the dialog comes back; accepted as it comes, it prints on A3. A paper chosen and
// taken back with the page settings' Cancel is no choice, and the next print, accepted as it
// opens, prints at once.
TEST_F(QueuePrintDialog, AnotherPaperChosenIsToldOnceAndTheDialogThenPrints) {
  const QString told = "この計算表は A3、297 x 420 mm 横 の用紙にﾚｲｱｳﾄされています。\n"
                       "用紙サイズと向きは、印刷画面の［計算表設定］で変更して下さい。";
  for (const Paper& chosen : {Paper{"A4", true}, Paper{"A3", false}}) {
    SCOPED_TRACE(chosen.size.toStdString() + (chosen.landscape ? " landscape" : " portrait"));
    script.choose = chosen;
    print("qa3");
    EXPECT_EQ(script.dialogs, 2);
    EXPECT_EQ(messageTexts(), QStringList{told});
    const QList<Job> jobs = arrived();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(kA3Landscape.match(jobs[0].paper).hasMatch()) << jobs[0].paper.toStdString();
  }
  script.choose = Paper{"A4", true};
  script.cancelSettings = true;
  print("qa3");
  EXPECT_EQ(script.dialogs, 1);
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
  ASSERT_EQ(arrived().size(), 1);
  EXPECT_TRUE(kA3Landscape.match(arrived()[0].paper).hasMatch());
  script.choose.reset();
  script.cancelSettings = false;
  print("qa3");
  EXPECT_EQ(script.dialogs, 1);
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
  EXPECT_EQ(arrived().size(), 1);
}

// The choices of the dialog and of its page settings reach the job as Qt's print path sent
// them (copies with collation, pages per sheet, the page set, the job's priority ...), and an
// instance of a queue prints on its queue with its own options.
TEST_F(QueuePrintDialog, TheDialogsOptionsReachTheJobAndAnInstancePrintsOnItsQueue) {
  ASSERT_TRUE(server->addInstance("qa3/inst", {"job-priority=30", "job-billing=QX7"}));
  struct Case {
    QString printer;
    std::function<void(QPrintDialog*)> fill;
    std::function<void(QDialog*)> settings;
    QString copies;
    QStringList options;
    int priority;
  };
  const QList<Case> cases{
      {"qa3",
       [](QPrintDialog* d) {
         d->findChild<QSpinBox*>("copies")->setValue(3);
         d->findChild<QCheckBox*>("collate")->setChecked(true);
         pick(d->findChild<QComboBox*>("pageSetCombo"), QPrintDialog::tr("Odd Pages"));
       },
       [](QDialog* settings) { settings->findChild<QSpinBox*>("jobPrioritySpinBox")->setValue(70); },
       "3",
       {"media=A3", "Collate", "sides=one-sided", "page-set=odd"},
       70},
      {"qletter", nullptr,
       [](QDialog* settings) { pick(settings->findChild<QComboBox*>("pagesPerSheetCombo"), QPrintDialog::tr("2 (2x1)")); },
       "1",
       {"media=A3", "number-up=2", "number-up-layout=lrtb"},
       50},
      {"qa3/inst", nullptr, nullptr, "1", {"media=A3", "job-billing=QX7"}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer.toStdString());
    script.settings = c.settings;
    print(c.printer, c.fill);
    EXPECT_EQ(script.dialogs, 1);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
    const QList<Job> jobs = arrived();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].queue, c.printer.section('/', 0, 0));
    EXPECT_EQ(jobs[0].copies, c.copies);
    EXPECT_EQ(jobs[0].priority, c.priority);
    for (const QString& option : c.options)
      EXPECT_TRUE(jobs[0].options.contains(option)) << option.toStdString() << " in " << jobs[0].options.join(' ').toStdString();
  }
}
