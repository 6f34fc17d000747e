#pragma once
// Printing on a print queue of the test's own print server (cupsd) in the program wired as
// main() wires it: a route of 120 stations open, its styles in the program's SCR folder, and the
// server's queue "qxtest" the default printer.
#include "PrintCommand.h"
#include "WiredProgram.h"
#include "output/ui/frmprev.h"
#include "support/AddressSpaceLimit.h"
#include "support/MemoryNotice.h"
#include "support/PrintServer.h"
#include "support/QuietFork.h"
#include "support/SlowLink.h"
#include "support/StoppedChild.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>


// Runs a poppler tool on a file; its output.
inline QString poppler(const QString& tool, const QString& file) {
  QProcess p;
  p.start(tool, {file});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Calls back with the page each time the print-progress window moves on to a page, from the
// moment it first shows; and once as it shows again to say the job is being sent (before the
// send begins).
struct ProgressWatch : QObject {
  std::function<void(QProgressDialog*, int)> onPage;
  std::function<void()> onSending;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* progress = qobject_cast<QProgressDialog*>(watched);
    if (!progress || event->type() != QEvent::Show) return false;
    if (onSending && progress->labelText().endsWith("ﾌﾟﾘﾝﾀに送信中")) std::exchange(onSending, nullptr)();
    if (!onPage || progress->property("watched").toBool()) return false;
    progress->setProperty("watched", true);
    auto* bar = progress->findChild<QProgressBar*>();
    QObject::connect(bar, &QProgressBar::valueChanged, progress, [this, progress](int page) { onPage(progress, page); });
    onPage(progress, bar->value());
    return false;
  }
};

// The temporary folder pointed at a folder of the test's own while this lives, so that no other
// test's folders are seen in it. The folder is the object's own: a child of the test that ends as
// the program ends does not remove it.
class PrivateTemp {
public:
  PrivateTemp() : saved_(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(path)); }
  ~PrivateTemp() { qputenv("TMPDIR", saved_); }
  PrivateTemp(const PrivateTemp&) = delete;
  PrivateTemp& operator=(const PrivateTemp&) = delete;
  // What the folder holds, hidden entries too.
  QStringList entries() const {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
  // The same but the preview's folder, which the program holds while it runs wherever its first
  // preview or print made it (the temporary folder of an earlier test in the same process).
  QStringList entriesButThePreviews() const {
    QStringList left = entries();
    left.removeAll(QFileInfo(PrevWorkFile()).dir().dirName());
    return left;
  }
  // The notes of jobs left on a server that the folder holds, once the start's withdrawal has had
  // its time: it runs on a thread of its own and takes a note after the server ended its job.
  QStringList jobNotesLeft() const {
    QStringList notes;
    for (int i = 0; i < 100 && !(notes = entries().filter("qxmok-job-")).isEmpty(); ++i) QThread::msleep(100);
    return notes;
  }

private:
  QTemporaryDir dir_;
  QByteArray saved_;

public:
  const QString path = dir_.path();
};

// Lets a stalled server go on after a while unless the test did so first: a print that holds
// the window then ends, and the test fails instead of waiting for libcups. Its thread waits
// before the constructor returns, so that a fork meanwhile never meets it starting.
class ResumeLater {
public:
  ResumeLater(const PrintServer& server, std::chrono::seconds after)
      : thread_([this, &server, after] {
          std::unique_lock lock(mutex_);
          waiting_ = true;
          started_.notify_all();
          if (!ended_.wait_for(lock, after, [this] { return done_; })) server.resume();
        }) {
    NameTestThread(thread_, "qx-resume");
    std::unique_lock lock(mutex_);
    started_.wait(lock, [this] { return waiting_; });
  }
  ~ResumeLater() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }

private:
  std::mutex mutex_;
  std::condition_variable started_, ended_;
  bool waiting_ = false, done_ = false;
  std::thread thread_;
};

// The print-progress window while it says the job is being sent.
inline QProgressDialog* sendingShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* progress = qobject_cast<QProgressDialog*>(top);
        progress && progress->isVisible() && progress->labelText().endsWith("ﾌﾟﾘﾝﾀに送信中"))
      return progress;
  return nullptr;
}

// A job sent to a stalled server, once the server went on: the server came to know it and
// ended it without printing it.
inline void expectWholeJob(const PrintServer& server, int pages, const QString& name);

inline void expectWithdrawn(const PrintServer& server) {
  for (int i = 0; i < 100 && server.jobsKnown() == 0; ++i) QThread::msleep(100);
  EXPECT_EQ(server.jobsKnown(), 1);
  EXPECT_TRUE(server.jobsEnded());
  EXPECT_TRUE(server.jobFiles().isEmpty()) << server.jobFiles().join(' ').toStdString();
}

// A route of 120 stations open in the program, its styles in the program's SCR folder, and a
// print server whose queue "qxtest" is the default printer; the program's printer is set to
// two copies on both sides.
class QueuePrint : public WiredProgram {
protected:
  std::optional<PrintServer> server;
  QByteArray policies;     // further policies of the server, set before SetUp
  bool onLoopback = false; // the server also listens on the loopback
  bool startNow = true;    // the program starts in SetUp; else the test starts it (on r.MOK)
  Restore<PrinterState> printer_{CurrentPrinter()};
  ProgressWatch watch;
  QString sheet = "土量計算表";      // the sheet print() prints
  QString shownOpened;             // the preview's status text as it opened
  QString shownBefore, shownAfter; // the preview's status text before and after its print
  int pages = 0;                   // pages of the sheet printed last

  void SetUp() override {
    WiredProgram::SetUp();
    server.emplace(QStringLiteral("qxtest"), true, policies, onLoopback);
    if (!server->missing().isEmpty()) GTEST_SKIP() << server->missing().toStdString();
    ASSERT_TRUE(server->failed().isEmpty()) << server->failed().toStdString();
    CurrentPrinter() = PrinterState{};
    CurrentPrinter().Copies = 2;
    CurrentPrinter().Duplex = DuplexLongEdge;
    installStyles();
    RosData ros;
    ASSERT_TRUE(ReadRosFile(ros, QXMOK_DATA_DIR "/INIT/Default.Din", {}, false));
    addStations(ros, 120);
    const QString route = dat + "r.MOK";
    ASSERT_TRUE(WriteRosFile(ros, route));
    if (startNow) start(route);
    qApp->installEventFilter(&watch);
  }
  void TearDown() override {
    qApp->removeEventFilter(&watch);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    WiredProgram::TearDown();
    server.reset(); // the server stops whatever the test's outcome
  }

  // The sheet of every station from the output dialog's print button, or from the print button
  // of its preview, shown on page 2 then; around, when given, makes the click itself.
  void print(bool fromPreview, const std::function<void(const std::function<void()>& click)>& around = {}) {
    dialogs.messages.clear();
    shownOpened.clear();
    shownBefore.clear();
    shownAfter.clear();
    pages = 0;
    bool busy = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* preview = qobject_cast<frmprev*>(QApplication::activeModalWidget());
      if (!preview || busy) return;
      busy = true; // the preview's print runs after this call, in its own step
      QTimer::singleShot(0, preview, [this, preview] {
        pages = PrevVp().Doc().PageCount();
        shownOpened = preview->StatusText();
        preview->p_mnu3_Click(2);
        shownBefore = preview->StatusText();
        preview->tb1_ButtonClick("Print");
        shownAfter = preview->StatusText();
        preview->p_mnu1_Click(6);
      });
    });
    timer.start(20);
    frmPrintOut* d = PrintCommandOn(*w, sheet);
    ASSERT_TRUE(d);
    const auto click = [d, fromPreview] { QTest::mouseClick(d->cmdOkCancel[fromPreview ? 2 : 0], Qt::LeftButton); };
    if (around)
      around(click);
    else
      click();
    timer.stop();
    if (!fromPreview) pages = PrevVp().Doc().PageCount();
    closeOutputDialog(d);
  }
  // The output dialog closed and deleted at once, as the program's event loop deletes it once the
  // click that closed it returns: a closed dialog left behind is shown again as the offscreen
  // platform hands it the activation of a modal dialog that closes.
  static void closeOutputDialog(QWidget* d) {
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Stalls the server once every page is drawn, as the job is about to be sent; then counts
  // the turns of a timer while the window says the job is being sent, and calls back on each.
  bool stalled = false;
  int sendingTurns = 0;
  QTimer turns;
  void stallWhenDrawn(std::function<void(QProgressDialog*)> onTurn) {
    watch.onPage = [this](QProgressDialog* progress, int page) {
      if (!stalled && page > 1 && page == progress->maximum()) {
        server->stall();
        stalled = true;
      }
    };
    QObject::connect(&turns, &QTimer::timeout, [this, onTurn] {
      if (QProgressDialog* progress = sendingShown()) {
        ++sendingTurns;
        onTurn(progress);
      }
    });
    turns.start(50);
  }
  // The server let go on: the job given up on is withdrawn and nothing prints; the next print
  // arrives whole, and the route is saved.
  void afterTheStall() {
    server->resume();
    expectWithdrawn(*server);
    print(false);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    expectWholeJob(*server, pages, "the next print");
    expectSaved();
  }
  // 上書き保存 of the route with a new name, read back.
  void expectSaved() {
    Ros().RosInf.ROSNAME = "after the stall";
    Prog().RosChanged = -1;
    dialogs.messages.clear();
    w->mnuFile_Save->trigger();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
    RosData saved;
    ASSERT_TRUE(ReadRosFile(saved, dat + "r.MOK", {}, false));
    EXPECT_EQ(saved.RosInfRead.ROSNAME, "after the stall");
    EXPECT_EQ(Prog().RosChanged, 0);
  }
  // A print killed once its job was created, while its document is on its way (at a trickle on
  // the link): the job waits for the rest of its document.
  void killWhileSending(SlowLink& link) {
    link.slowDocuments(2000);
    const int known = server->jobsKnown();
    {
      StoppedChild child([&] {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
          if (sendingShown() && server->jobsKnown() > known) {
            QThread::msleep(300);
            StoppedChild::Stop();
          }
        });
        watch.start(10);
        print(false);
      });
      ASSERT_TRUE(child.reached());
    } // killed
    link.slowDocuments(0);
  }
  // The sheet's pages, from a print with memory that arrived whole; its job is cleared.
  int pagesWithMemory() {
    print(false);
    expectWholeJob(*server, pages, "with memory");
    server->clearJobs();
    return pages;
  }
  // The boxes the print showed, less the preview's question before its print and the notice of
  // memory short once it is done.
  QStringList told() const {
    QStringList texts = WithoutMemoryNotice(messageTexts());
    texts.removeAll("計算表を出力します");
    return texts;
  }
};

// Waits for the queue's jobs to end, then checks the one job that arrived: every page of the
// sheet in one PDF on the sheet's paper (A4 landscape), with the current printer's copies and
// sides and the sheet's paper as the job's options.
inline void expectWholeJob(const PrintServer& server, int pages, const QString& name) {
  SCOPED_TRACE(name.toStdString());
  ASSERT_TRUE(server.jobsEnded());
  const QStringList files = server.jobFiles();
  ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
  const QString pdf = server.jobsFolder() + '/' + files[0];
  const QString info = poppler("pdfinfo", pdf);
  if (info.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))) << info.toStdString();
  QFile args(QString(pdf).replace(".pdf", ".args"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(args.readAll()).split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], "2");
  const QStringList options = lines[1].split(' ');
  EXPECT_TRUE(options.contains("media=iso_a4_210x297mm") || options.contains("media=A4")) << lines[1].toStdString();
  EXPECT_TRUE(options.contains("sides=two-sided-long-edge")) << lines[1].toStdString();
}
