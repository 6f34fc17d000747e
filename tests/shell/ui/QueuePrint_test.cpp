// Printing on a print queue of a real print server (the test's own cupsd), from the output
// dialog's print button and from the preview's, in the program wired as main() wires it. A
// print goes to the queue as one job only when all its pages were drawn: a cancelled print
// sends nothing, and a job the queue does not take is told with the queue and why.
#include "PrintCommand.h"
#include "WiredProgram.h"
#include "output/ui/frmprev.h"
#include "support/AddressSpaceLimit.h"
#include "support/PrintServer.h"
#include "support/StoppedChild.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs a poppler tool on a file; its output.
QString poppler(const QString& tool, const QString& file) {
  QProcess p;
  p.start(tool, {file});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Calls back with the page each time the print-progress window moves on to a page, from the
// moment it first shows.
struct ProgressWatch : QObject {
  std::function<void(QProgressDialog*, int)> onPage;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* progress = qobject_cast<QProgressDialog*>(watched);
    if (!progress || event->type() != QEvent::Show || !onPage || progress->property("watched").toBool()) return false;
    progress->setProperty("watched", true);
    auto* bar = progress->findChild<QProgressBar*>();
    QObject::connect(bar, &QProgressBar::valueChanged, progress, [this, progress](int page) { onPage(progress, page); });
    onPage(progress, bar->value());
    return false;
  }
};

// The temporary folder pointed at a folder of the test's own while this lives, so that no other
// test's folders are seen in it.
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
  const QString path = makeTempDir();

private:
  QByteArray saved_;
};

// Lets a stalled server go on after a while unless the test did so first: a print that holds
// the window then ends, and the test fails instead of waiting for libcups.
class ResumeLater {
public:
  ResumeLater(const PrintServer& server, std::chrono::seconds after)
      : thread_([this, &server, after] {
          std::unique_lock lock(mutex_);
          if (!ended_.wait_for(lock, after, [this] { return done_; })) server.resume();
        }) {}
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
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

// The print-progress window while it says the job is being sent.
QProgressDialog* sendingShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* progress = qobject_cast<QProgressDialog*>(top);
        progress && progress->isVisible() && progress->labelText().endsWith("ﾌﾟﾘﾝﾀに送信中"))
      return progress;
  return nullptr;
}

// A job sent to a stalled server, once the server went on: the server came to know it and
// ended it without printing it.
void expectWholeJob(const PrintServer& server, int pages, const QString& name);

void expectWithdrawn(const PrintServer& server) {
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
  Restore<PrinterState> printer_{CurrentPrinter()};
  ProgressWatch watch;
  QString shownBefore, shownAfter; // the preview's status text before and after its print
  int pages = 0;                   // pages of the sheet printed last

  void SetUp() override {
    WiredProgram::SetUp();
    server.emplace(QStringLiteral("qxtest"));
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
    start(route);
    qApp->installEventFilter(&watch);
  }
  void TearDown() override {
    qApp->removeEventFilter(&watch);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("frmPrintOut")) top->close();
    WiredProgram::TearDown();
    server.reset(); // the server stops whatever the test's outcome
  }

  // 土量計算表 of every station from the output dialog's print button, or from the print
  // button of its preview, shown on page 2 then.
  void print(bool fromPreview) {
    dialogs.messages.clear();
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
        preview->p_mnu3_Click(2);
        shownBefore = preview->StatusText();
        preview->tb1_ButtonClick("Print");
        shownAfter = preview->StatusText();
        preview->p_mnu1_Click(6);
      });
    });
    timer.start(20);
    frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
    ASSERT_TRUE(d);
    d->cmdOkCancel_Click(fromPreview ? 2 : 0);
    timer.stop();
    if (!fromPreview) pages = PrevVp().Doc().PageCount();
    d->close();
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
  // The boxes the print showed, less the preview's question before its print.
  QStringList told() const {
    QStringList texts = messageTexts();
    texts.removeAll("計算表を出力します");
    return texts;
  }
};

// Waits for the queue's jobs to end, then checks the one job that arrived: every page of the
// sheet in one PDF on the sheet's paper (A4 landscape), with the current printer's copies and
// sides and the sheet's paper as the job's options.
void expectWholeJob(const PrintServer& server, int pages, const QString& name) {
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

// As root, the process loses the right to pass over file modes (for good: used in a child),
// so that a folder it may not write is one it cannot write.
void keepToFileModes() {
  if (geteuid() != 0) return;
  __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2]{};
  ASSERT_EQ(syscall(SYS_capget, &head, caps), 0);
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    for (__u32* set : {&caps[0].effective, &caps[0].permitted, &caps[0].inheritable}) *set &= ~(1u << cap);
  ASSERT_EQ(syscall(SYS_capset, &head, caps), 0);
}

} // namespace

// The control: the program sees the server's queue as its printer, and a print arrives as
// one job holding every page, from the output dialog and from the preview alike.
TEST_F(QueuePrint, APrintArrivesWholeAsOneJob) {
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains("qxtest"));
  for (bool fromPreview : {false, true}) {
    print(fromPreview);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    ASSERT_GE(pages, 4);
    expectWholeJob(*server, pages, fromPreview ? "preview" : "print");
    server->clearJobs();
  }
  // The preview's print of all pages went back to page 1.
  EXPECT_EQ(shownBefore.left(4), " 2 /");
  EXPECT_EQ(shownAfter.left(4), " 1 /");
}

// ｷｬﾝｾﾙ in the print-progress window at page 2 sends nothing to the queue, says nothing, and
// the preview stays on its page; the next print arrives whole.
TEST_F(QueuePrint, ACancelledPrintSendsNothing) {
  const PrivateTemp temp;
  for (bool fromPreview : {false, true}) {
    SCOPED_TRACE(fromPreview ? "preview" : "print");
    int cancelledAt = 0;
    watch.onPage = [&](QProgressDialog* progress, int page) {
      if (page == 2 && !cancelledAt) {
        cancelledAt = page;
        progress->cancel();
      }
    };
    print(fromPreview);
    watch.onPage = nullptr;
    EXPECT_EQ(cancelledAt, 2);
    ASSERT_GE(pages, 4);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    if (fromPreview) {
      EXPECT_EQ(shownBefore.left(4), " 2 /");
      EXPECT_EQ(shownAfter, shownBefore);
    }
    ASSERT_TRUE(server->jobsEnded());
    EXPECT_EQ(server->jobsKnown(), 0);
    EXPECT_TRUE(server->jobFiles().isEmpty());
    // The print's folder went; the preview's stays while the program runs.
    EXPECT_EQ(temp.entries().size(), 1) << temp.entries().join(' ').toStdString();
  }
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectWholeJob(*server, pages, "the next print");
}

// A queue that refuses jobs (a jammed printer): one box names the queue and the reason the
// queue was given, nothing arrives, and the preview stays on its page. Once the queue takes
// jobs again, the next print arrives whole.
TEST_F(QueuePrint, AQueueThatRefusesJobsIsToldWithItsReason) {
  const PrivateTemp temp;
  ASSERT_TRUE(server->run("cupsreject", {"-r", "paper jam", "qxtest"}));
  for (bool fromPreview : {false, true}) {
    SCOPED_TRACE(fromPreview ? "preview" : "print");
    print(fromPreview);
    EXPECT_EQ(told(), QStringList{"ﾌﾟﾘﾝﾀに出力できません。\nqxtest\nﾌﾟﾘﾝﾀが印刷を受け付けていません（paper jam）"});
    EXPECT_TRUE(!dialogs.messages.empty() && dialogs.messages.back().icon == MsgIcon::Critical);
    if (fromPreview) {
      EXPECT_EQ(shownBefore.left(4), " 2 /");
      EXPECT_EQ(shownAfter, shownBefore);
    }
    EXPECT_EQ(server->jobsKnown(), 0);
    EXPECT_TRUE(server->jobFiles().isEmpty());
    EXPECT_EQ(temp.entries().size(), 1) << temp.entries().join(' ').toStdString(); // the preview's
  }
  ASSERT_TRUE(server->run("cupsaccept", {"qxtest"}));
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectWholeJob(*server, pages, "the next print");
}

// The queue removed while the pages are drawn: the print goes on to its end, then one box
// names the queue and says it is not there, and nothing arrives. The queue back, the next
// print arrives whole.
TEST_F(QueuePrint, AQueueRemovedWhileThePagesAreDrawnIsTold) {
  int lastPage = 0;
  watch.onPage = [&](QProgressDialog*, int page) {
    if (page == 2) {
      EXPECT_TRUE(server->run("lpadmin", {"-x", "qxtest"}));
    }
    lastPage = page;
  };
  print(false);
  watch.onPage = nullptr;
  EXPECT_EQ(lastPage, pages + 1); // every page was drawn
  EXPECT_EQ(told(), QStringList{"ﾌﾟﾘﾝﾀに出力できません。\nqxtest\nﾌﾟﾘﾝﾀが見つかりません"});
  EXPECT_TRUE(server->jobFiles().isEmpty());
  ASSERT_TRUE(server->addQueue());
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectWholeJob(*server, pages, "the next print");
}

// Memory that runs short while the pages are drawn for the queue: address-space limits set at
// page 2, each in a child process, from a little above what the program holds to well above
// what the print needs. Every child ends normally: the print either stops with the program's
// word for it and sends nothing, or arrives whole; the next print, without the limit, arrives
// whole.
TEST_F(QueuePrint, APrintShortOfMemorySendsNothingOrArrivesWhole) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  print(false); // with memory: the sheet's pages
  const int sheetPages = pages;
  expectWholeJob(*server, sheetPages, "with memory");
  server->clearJobs();
  int stopped = 0, printed = 0;
  for (int mb : {1, 8, 16, 24, 32, 64}) {
    SCOPED_TRACE(std::to_string(mb) + " MB");
    const std::string ended = InChild([&] {
      std::optional<AddressSpaceLimit> limit;
      watch.onPage = [&](QProgressDialog*, int page) {
        if (page == 2) limit.emplace(std::size_t(mb) << 20);
      };
      const int before = server->jobsKnown();
      print(false);
      limit.reset();
      watch.onPage = nullptr;
      int outcome = 0;
      if (told() == QStringList{"メモリが不足しているため出力できません"} && server->jobsKnown() == before)
        outcome = 10;
      else if (told().isEmpty() && server->jobsKnown() == before + 1)
        outcome = 11;
      else
        return 1;
      print(false);
      return told().isEmpty() && server->jobsKnown() == before + 1 + (outcome == 11) ? outcome : 2;
    });
    EXPECT_TRUE(ended == "exit 10" || ended == "exit 11") << ended;
    stopped += ended == "exit 10";
    printed += ended == "exit 11";
    ASSERT_TRUE(server->jobsEnded());
    const QStringList files = server->jobFiles();
    EXPECT_EQ(files.size(), ended == "exit 11" ? 2 : 1);
    for (const QString& f : files) {
      const QString info = poppler("pdfinfo", server->jobsFolder() + '/' + f);
      EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(sheetPages)))) << info.toStdString();
    }
    server->clearJobs();
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(printed, 0);
#endif
}

// Prints killed while they draw, and previews killed while they show, leave their private
// folders in the temporary folder: the next print removes them, and so does the next start,
// while the folders of a program that still prints or shows its preview stay.
TEST_F(QueuePrint, WhatKilledPrintsLeaveGoesWithTheNextPrintAndStart) {
  const PrivateTemp temp;
  ASSERT_TRUE(temp.entries().isEmpty());
  const auto printing = [&] {
    watch.onPage = [](QProgressDialog*, int page) {
      if (page == 2) StoppedChild::Stop();
    };
    print(false);
  };
  const auto previewing = [&] {
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {
      if (qobject_cast<frmprev*>(QApplication::activeModalWidget())) StoppedChild::Stop();
    });
    timer.start(20);
    if (frmPrintOut* d = PrintCommandOn(*w, "土量計算表")) d->cmdOkCancel_Click(2);
  };
  for (int kill = 0; kill < 2; ++kill) {
    StoppedChild print(printing), preview(previewing);
    ASSERT_TRUE(print.reached() && preview.reached());
  }
  const QStringList left = temp.entries(); // a print's two folders and a preview's, at least
  EXPECT_GE(left.size(), 3) << left.join(' ').toStdString();

  StoppedChild busyPrint(printing), busyPreview(previewing);
  ASSERT_TRUE(busyPrint.reached() && busyPreview.reached());
  QStringList held = temp.entries();
  for (const QString& name : left) held.removeAll(name);
  EXPECT_EQ(held.size(), 3) << held.join(' ').toStdString();

  // The next print, in a fresh copy of the program, arrives whole.
  EXPECT_EQ(InChild([&] {
              print(false);
              return told().isEmpty() ? 0 : 1;
            }),
            "exit 0");
  ASSERT_TRUE(server->jobsEnded());
  EXPECT_EQ(server->jobFiles().size(), 1);
  const QStringList after = temp.entries(); // with the preview's folder of that copy, ended as by a kill
  for (const QString& name : left) EXPECT_FALSE(after.contains(name)) << name.toStdString();
  for (const QString& name : held) EXPECT_TRUE(after.contains(name)) << name.toStdString();

  busyPrint.kill();
  busyPreview.kill();
  start(dat + "r.MOK"); // the next start
  EXPECT_EQ(temp.entries(), QStringList());
}

// A temporary folder in which the print's folder cannot be made (one the user may not write,
// one that is not there) is told in the program's words; the next print, the folder writable,
// arrives whole.
TEST_F(QueuePrint, APrintWhoseTemporaryFolderCannotBeMadeIsToldWhy) {
  const PrivateTemp temp;
  const struct {
    const char* what;
    QString folder;
    QString why;
  } cases[] = {
      {"a folder the user may not write", temp.path + "/locked", "保存先のフォルダに書き込む権限がありません"},
      {"a folder that is not there", temp.path + "/none", "保存先のフォルダが見つかりません"},
  };
  ASSERT_TRUE(QDir().mkdir(cases[0].folder));
  ASSERT_TRUE(QFile::setPermissions(cases[0].folder, QFile::ReadOwner | QFile::ExeOwner));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InChild([&] {
                keepToFileModes();
                qputenv("TMPDIR", QFile::encodeName(c.folder));
                print(false);
                if (told() != QStringList{"ファイルに書き込めません。\n" + c.folder + "\n" + c.why}) {
                  std::fprintf(stderr, "told: %s\n", told().join('|').toUtf8().constData());
                  return 1;
                }
                qputenv("TMPDIR", QFile::encodeName(temp.path));
                print(false);
                return told().isEmpty() ? 0 : 2;
              }),
              "exit 0");
    ASSERT_TRUE(server->jobsEnded());
    EXPECT_EQ(server->jobFiles().size(), 1);
    server->clearJobs();
  }
}

// A print server that stalls as the job is sent: the window goes on answering with the print-
// progress window up, saying the job is being sent, and its ｷｬﾝｾﾙ ends the print at once
// without a box. Once the server goes on, the job is withdrawn and nothing prints; the next
// print arrives whole and the route is saved.
TEST_F(QueuePrint, ASendToAStalledServerIsCancelledAtOnce) {
  QElapsedTimer sinceCancel;
  stallWhenDrawn([&](QProgressDialog* progress) {
    if (sendingTurns == 20) {
      sinceCancel.start();
      progress->cancel();
    }
  });
  {
    const ResumeLater guard(*server, std::chrono::seconds(20));
    print(false);
  }
  const qint64 cancelTook = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
  turns.stop();
  watch.onPage = nullptr;
  ASSERT_TRUE(stalled);
  EXPECT_EQ(sendingTurns, 20); // the window answered while the job was sent, then the print ended
  EXPECT_GE(cancelTook, 0);
  EXPECT_LT(cancelTook, 1000);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  afterTheStall();
}

// A print server that stays stalled: the window answers while the job is sent, and after the
// time limit one box says the print system does not answer. Nothing prints once the server
// goes on; the next print arrives whole and the route is saved.
TEST_F(QueuePrint, AServerThatDoesNotAnswerIsToldAfterTheTimeLimit) {
  QElapsedTimer sinceSent;
  stallWhenDrawn([&](QProgressDialog*) {
    if (!sinceSent.isValid()) sinceSent.start();
  });
  {
    const ResumeLater guard(*server, std::chrono::seconds(50));
    print(false);
  }
  const qint64 waited = sinceSent.isValid() ? sinceSent.elapsed() : -1;
  turns.stop();
  watch.onPage = nullptr;
  ASSERT_TRUE(stalled);
  EXPECT_EQ(told(), QStringList{"ﾌﾟﾘﾝﾀに出力できません。\nqxtest\n印刷ｼｽﾃﾑ（CUPS）が応答しません"});
  EXPECT_GT(waited, 29000);
  EXPECT_LT(waited, 35000);
  EXPECT_GT(sendingTurns, 300); // the window answered all the while
  afterTheStall();
}

// The program ending while a job given up on a stalled server still waits to be withdrawn: it
// ends at once and normally. Once the server goes on, nothing prints: a job it made of what it
// was sent stays held.
TEST_F(QueuePrint, TheProgramEndsAtOnceWhileAJobWaitsToBeWithdrawn) {
  // The moment of ｷｬﾝｾﾙ in the child, on the clock both processes share, told through a pipe.
  int moment[2];
  ASSERT_EQ(pipe2(moment, O_NONBLOCK | O_CLOEXEC), 0);
  std::string ended;
  {
    const ResumeLater guard(*server, std::chrono::seconds(20));
    ended = InChild([&] {
      stallWhenDrawn([&](QProgressDialog* progress) {
        if (sendingTurns != 10) return;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        if (write(moment[1], &now, sizeof now) != sizeof now) return;
        progress->cancel();
      });
      print(false);
      if (sendingTurns != 10 || !told().isEmpty()) return 1;
      std::exit(7); // as the program ends, its objects and the thread still at work with it
    });
  }
  std::chrono::steady_clock::rep cancelled = 0;
  const bool cancelTold = read(moment[0], &cancelled, sizeof cancelled) == sizeof cancelled;
  close(moment[0]);
  close(moment[1]);
  const auto exitTook = std::chrono::steady_clock::now() -
                        std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(cancelled));
  EXPECT_TRUE(cancelTold);
  EXPECT_EQ(ended, "exit 7");
  EXPECT_LT(exitTook, std::chrono::seconds(5)); // the withdrawal waits for no answer at exit
  server->resume();
  QThread::msleep(2000);
  EXPECT_EQ(server->jobsActive(), server->jobsHeld());
  EXPECT_TRUE(server->jobFiles().isEmpty());
}

// A print server stalled before the output dialog opens: the dialog opens at once with the
// printer last known, and the window answers all the while. At 印刷 the program waits for the
// print system with a wait window: its ｷｬﾝｾﾙ ends the print at once without a box; left alone,
// after the time limit one box says the print system does not answer. Nothing prints once the
// server goes on; the next print arrives whole and the route is saved.
TEST_F(QueuePrint, AServerStalledBeforeThePrintHoldsNeitherTheDialogNorThePrint) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "ｷｬﾝｾﾙ" : "the time limit");
    dialogs.messages.clear();
    int turnsSeen = 0;
    QElapsedTimer sinceCancel;
    QTimer turning;
    QObject::connect(&turning, &QTimer::timeout, [&] {
      ++turnsSeen;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<QProgressDialog*>(top); cancel && wait && wait->isVisible() &&
                                                              wait->labelText().contains("応答を待っています") &&
                                                              !sinceCancel.isValid()) {
          sinceCancel.start();
          wait->cancel();
        }
    });
    turning.start(50);
    QElapsedTimer clock;
    qint64 opened = -1, printed = -1;
    QString shown;
    const int known = server->jobsKnown();
    {
      const ResumeLater guard(*server, std::chrono::seconds(40));
      server->stall();
      clock.start();
      frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
      opened = clock.elapsed();
      ASSERT_TRUE(d);
      shown = d->PrFnTx[0]->text();
      clock.restart();
      d->cmdOkCancel_Click(0);
      printed = clock.elapsed();
      d->close();
    }
    turning.stop();
    EXPECT_LT(opened, 3000);
    EXPECT_EQ(shown, "qxtest");
    if (cancel) {
      ASSERT_TRUE(sinceCancel.isValid());
      EXPECT_LT(sinceCancel.elapsed(), 1000);
      EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    } else {
      EXPECT_EQ(told(), QStringList{"ﾌﾟﾘﾝﾀに出力できません。\nqxtest\n印刷ｼｽﾃﾑ（CUPS）が応答しません"});
      EXPECT_GT(printed, 29000);
      EXPECT_LT(printed, 36000);
      EXPECT_GT(turnsSeen, 300); // the window answered all the while
    }
    server->resume();
    QThread::msleep(1000);
    EXPECT_EQ(server->jobsKnown(), known);
    print(false);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    expectWholeJob(*server, pages, "the next print");
    expectSaved();
    server->clearJobs();
  }
}

// The default printer changed while the output dialog is open: the printer it shows follows,
// as the print begins (and the job goes to the printer shown) and as the dialog comes to the
// front again.
TEST_F(QueuePrint, ThePrinterShownFollowsTheDefaultPrinter) {
  frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
  ASSERT_TRUE(d);
  const auto shows = [d](const QString& name) {
    for (int i = 0; i < 100 && d->PrFnTx[0]->text() != name; ++i) {
      QApplication::processEvents();
      QThread::msleep(50);
    }
    return d->PrFnTx[0]->text() == name;
  };
  EXPECT_TRUE(shows("qxtest"));
  ASSERT_TRUE(server->addQueue("qxother", PrintServer::Papers::A4A3, true));
  d->cmdOkCancel_Click(0);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  EXPECT_EQ(d->PrFnTx[0]->text(), "qxother");
  ASSERT_TRUE(server->jobsEnded());
  const QStringList files = server->jobFiles();
  ASSERT_EQ(files.size(), 1);
  QFile args(server->jobsFolder() + '/' + QString(files[0]).replace(".pdf", ".args"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n').value(2), "qxother");

  ASSERT_TRUE(server->run("lpadmin", {"-d", "qxtest"}));
  QWidget other;
  for (QWidget* front : {&other, static_cast<QWidget*>(d)}) {
    front->show();
    front->activateWindow();
    for (int i = 0; i < 50 && !front->isActiveWindow(); ++i) {
      QApplication::processEvents();
      QThread::msleep(20);
    }
    ASSERT_TRUE(front->isActiveWindow());
  }
  EXPECT_TRUE(shows("qxtest"));
}
