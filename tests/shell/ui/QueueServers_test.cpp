// Printing on print servers as offices run them: a server that answers slowly, queues and users
// that hold their jobs, policies that ask for a password, and what killed runs leave behind. The
// job ends as the print system's own `lp` would leave it on the same server.
#include "PrintDialogScript.h"
#include "QueuePrint.h"
#include "entry/ui/frmSystemSet.h"
#include "output/ui/frmHyoJo.h"
#include "route/common/Ini.h"
#include "support/FileBytes.h"
#include "support/FreshProcess.h"
#include "support/OnceOpen.h"
#include "support/SlowLink.h"
#include "support/StoppedChild.h"

#include <QPainter>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPushButton>
#include <QSaveFile>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/un.h>
#include <termios.h>

namespace {

// The open policy and three that ask for a user name and password: one only to let held jobs go,
// one to create a job and send its document, one for every operation.
const QByteArray kPolicies = "<Policy release>\n<Limit Release-Job>\nAuthType Basic\nRequire user @OWNER @SYSTEM\n"
                             "Order deny,allow\n</Limit>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n"
                             "<Policy password>\n<Limit Create-Job Print-Job Send-Document>\nAuthType Basic\n"
                             "Require valid-user\nOrder deny,allow\n</Limit>\n<Limit All>\nOrder deny,allow\n"
                             "</Limit>\n</Policy>\n"
                             "<Policy all>\n<Limit All>\nAuthType Basic\nRequire valid-user\nOrder deny,allow\n"
                             "</Limit>\n</Policy>\n";

// A terminal (pty) for a child of the test to start the program from. What is written on it is
// kept for the test to read; its modes are those it had unless something changed them.
class Terminal {
public:
  Terminal() : master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK)) {
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = ptsname(master_);
    before_ = modes();
  }
  ~Terminal() {
    if (master_ >= 0) ::close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool opened() const { return before_ != 0; }
  // In the child: the terminal becomes its own, in a session of its own, with its standard
  // streams on it; false when it could not.
  bool attach() const {
    if (setsid() < 0) return false;
    const int tty = ::open(slave_.constData(), O_RDWR);
    if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) return false;
    for (int fd : {0, 1, 2}) dup2(tty, fd);
    return true;
  }
  // What was written on it (Qt's warnings may be there).
  QByteArray said() const {
    QByteArray text(65536, '\0');
    const ssize_t n = ::read(master_, text.data(), std::size_t(text.size()));
    text.resize(std::max<ssize_t>(n, 0));
    return text;
  }
  // Whether it echoes and edits lines as it did.
  bool modesKept() const { return modes() == before_; }

private:
  tcflag_t modes() const {
    const int fd = ::open(slave_.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios now{};
    const bool read = fd >= 0 && tcgetattr(fd, &now) == 0;
    if (fd >= 0) ::close(fd);
    return read ? now.c_lflag : 0;
  }

  int master_;
  QByteArray slave_;
  tcflag_t before_ = 0;
};

// Notes and closes the windows that ask for a password (a field that hides what is typed) while
// it lives, shown by any thread.
class PasswordWindows {
public:
  PasswordWindows() {
    QObject::connect(&watch_, &QTimer::timeout, [this] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        const QList<QLineEdit*> fields = top->findChildren<QLineEdit*>();
        if (!top->isVisible() || top->property("asked").toBool() ||
            std::none_of(fields.begin(), fields.end(), [](QLineEdit* f) { return f->echoMode() != QLineEdit::Normal; }))
          continue;
        top->setProperty("asked", true);
        asking << top->windowTitle();
        QMetaObject::invokeMethod(top, "close", Qt::QueuedConnection); // on the window's own thread
      }
    });
    watch_.start(20);
  }
  QStringList asking; // the titles of the windows that asked

private:
  QTimer watch_;
};

class QueueServers : public QueuePrint {
protected:
  QueueServers() {
    policies = kPolicies;
    onLoopback = true;
  }

  // A page printed with the print system's own command, under the program's title; false when
  // lp failed.
  bool lp(const QStringList& args) const {
    const QString file = dat + "lp.pdf";
    {
      QPdfWriter pdf(file);
      QPainter page(&pdf);
      page.drawText(100, 100, "lp");
    }
    return server->run(QStringLiteral("lp"), QStringList{"-d", "qxtest", "-t", Prog().AppTitle} + args + QStringList{file});
  }
  // run() in a child process started from the terminal, its print system at address: how the
  // child ended.
  static std::string fromTerminal(const Terminal& terminal, const QString& address, const std::function<int()>& run) {
    return InChild([&] {
      if (!terminal.attach()) return 20;
      qputenv("CUPS_SERVER", address.toLatin1());
      cupsSetServer(nullptr);
      return run();
    });
  }
  // The states of the jobs the server knows, in the order made.
  QList<ipp_jstate_t> states() const {
    QList<ipp_jstate_t> list;
    for (const PrintServer::Job& job : server->jobs()) list.append(job.state);
    return list;
  }
  // Waits until no job is pending or printing (held ones stay); false after 30 s.
  bool settled() const {
    for (int i = 0; i < 300; ++i) {
      const QList<PrintServer::Job> active = server->jobs(CUPS_WHICHJOBS_ACTIVE);
      if (std::all_of(active.begin(), active.end(), [](const PrintServer::Job& j) { return j.state == IPP_JOB_HELD; }))
        return true;
      QThread::msleep(100);
    }
    return false;
  }
  // The user's own settings for the print system (lpoptions), as `lpoptions -p qxtest -o ...` keeps
  // them for the default printer.
  bool userOptions(const QByteArray& line) const {
    QSaveFile f(qEnvironmentVariable("CUPS_SERVERROOT") + "/lpoptions");
    return f.open(QIODevice::WriteOnly) && f.write(line + '\n') == line.size() + 1 && f.commit();
  }
  void TearDown() override {
    QFile::remove(qEnvironmentVariable("CUPS_SERVERROOT") + "/lpoptions");
    QueuePrint::TearDown();
  }
};

} // namespace

// A server that pauses a second in the middle of each answer while the job is sent: every print
// is waited out and arrives once and whole, with no box.
TEST_F(QueueServers, AServerThatPausesInItsAnswersIsWaitedOut) {
  SlowLink link(server->socket());
  ASSERT_TRUE(link.running());
  QTimer sending;
  QObject::connect(&sending, &QTimer::timeout, [&] {
    if (sendingShown()) link.pauseAnswers(std::chrono::milliseconds(1000));
  });
  sending.start(5);
  for (int i = 0; i < 2; ++i) {
    QElapsedTimer took;
    took.start();
    print(false);
    link.pauseAnswers({});
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    EXPECT_GT(took.elapsed(), 2000); // the answers did pause
    expectWholeJob(*server, pages, "print " + QString::number(i));
    server->clearJobs();
  }
  EXPECT_EQ(server->jobsKnown(), 2);
}

// A queue that holds every job for release at the printer, and a user who holds his jobs: the
// sheet's job stays held, as lp's does; an open queue prints it, as it prints lp's.
TEST_F(QueueServers, TheQueueAndTheUserDecideWhetherTheJobIsHeld) {
  const struct {
    const char* what;
    std::function<bool()> set;
    ipp_jstate_t expected;
  } cases[] = {
      {"a queue that holds every job",
       [&] { return server->run("lpadmin", {"-p", "qxtest", "-o", "job-hold-until-default=indefinite"}); }, IPP_JOB_HELD},
      {"a user who holds his jobs", [&] { return userOptions("Default qxtest job-hold-until=indefinite"); }, IPP_JOB_HELD},
      {"a queue that asks a password to let jobs go", [&] { return server->usePolicy("qxtest", "release"); },
       IPP_JOB_COMPLETED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.set());
    ASSERT_TRUE(lp({}));
    print(false);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    ASSERT_TRUE(settled());
    EXPECT_EQ(states(), QList<ipp_jstate_t>({c.expected, c.expected}));
    EXPECT_EQ(server->jobFiles().size(), c.expected == IPP_JOB_HELD ? 0 : 2);
    // Back to an open queue that holds nothing, with no jobs.
    ASSERT_TRUE(server->run("cancel", {"-a", "-x"}));
    server->clearJobs();
    ASSERT_TRUE(server->run("lpadmin", {"-p", "qxtest", "-o", "job-hold-until-default=no-hold", "-o",
                                        "printer-op-policy=default"}));
    QFile::remove(qEnvironmentVariable("CUPS_SERVERROOT") + "/lpoptions");
  }
}

// A queue whose server, reached over the network, asks a user name and password to create a job
// and send its document, with the program started from a terminal: nothing is asked on the
// terminal, which stays as it was, and one box says at once that the print system asks for
// authentication. The next print, to a queue that asks nothing, arrives whole.
TEST_F(QueueServers, AQueueThatAsksForAPasswordIsToldAtOnce) {
  ASSERT_TRUE(server->addQueue("qpass", PrintServer::Papers::A4A3));
  ASSERT_TRUE(server->usePolicy("qpass", "password"));
  ASSERT_FALSE(server->loopback().isEmpty());
  const Terminal terminal;
  ASSERT_TRUE(terminal.opened());
  const std::string ended = fromTerminal(terminal, server->loopback(), [&] {
    QElapsedTimer took;
    took.start();
    CurrentPrinter().DeviceName = "qpass";
    print(false);
    const qint64 ms = took.elapsed();
    const QStringList expected{"ﾌﾟﾘﾝﾀに出力できません。\nqpass\n印刷ｼｽﾃﾑ（CUPS）がﾕｰｻﾞｰ名とﾊﾟｽﾜｰﾄﾞを求めています"};
    if (told() != expected) {
      std::fprintf(stderr, "told: %s\n", told().join('|').toUtf8().constData());
      return 1;
    }
    if (ms > 10000) return 2;
    CurrentPrinter().DeviceName = "qxtest";
    print(false);
    return told().isEmpty() ? 0 : 3;
  });
  EXPECT_EQ(ended, "exit 0");
  // Nothing was asked on the terminal, and it echoes as before.
  const QByteArray said = terminal.said();
  EXPECT_FALSE(said.contains("assword")) << said.toStdString();
  EXPECT_TRUE(terminal.modesKept());
  ASSERT_TRUE(server->jobsEnded());
  EXPECT_EQ(server->jobFiles().size(), 1);
}

// Prints killed after their job was created and before its document was sent whole leave jobs on
// the server that wait for their document: the next print withdraws them, and so does the next
// start, while a job the user holds on purpose under the same title stays held. Nothing of the
// killed prints ever prints.
TEST_F(QueueServers, JobsLeftByKilledPrintsAreWithdrawnByTheNextPrintAndStart) {
  const PrivateTemp temp;
  SlowLink link(server->socket());
  ASSERT_TRUE(link.running());
  ASSERT_TRUE(lp({"-H", "indefinite"}));
  ASSERT_TRUE(settled());
  const QList<PrintServer::Job> own = server->jobs();
  ASSERT_EQ(own.size(), 1);
  const auto kill = [&](int times) {
    for (int i = 0; i < times; ++i) killWhileSending(link);
  };
  // What is left held, waited for a while: the withdrawal runs on a thread of its own.
  const auto heldLeft = [&](int expected) {
    for (int i = 0; i < 100 && server->jobsHeld() != expected; ++i) QThread::msleep(100);
    return server->jobsHeld();
  };
  kill(3);
  EXPECT_EQ(server->jobsHeld(), 4);
  print(false); // the next print
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  EXPECT_EQ(heldLeft(1), 1);
  kill(2);
  EXPECT_EQ(server->jobsHeld(), 3);
  start(dat + "r.MOK"); // the next start
  EXPECT_EQ(heldLeft(1), 1);
  const QList<PrintServer::Job> held = server->jobs(CUPS_WHICHJOBS_ACTIVE);
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0].id, own[0].id); // the user's own job
  ASSERT_TRUE(settled());
  EXPECT_EQ(server->jobFiles().size(), 1); // the next print's only
  EXPECT_EQ(temp.jobNotesLeft(), QStringList());
}

namespace {

// The program started by the test, from a terminal, on a server that asks for a password.
class QueuePasswords : public QueueServers {
protected:
  QueuePasswords() { startNow = false; }

  // What one step of the user's did: the boxes it showed, whether it opened a print dialog or a
  // preview, and whether it ended within a moment.
  struct Step {
    QStringList boxes;
    bool printDialog = false;
    bool preview = false;
    bool atOnce = false;
  };
  Step step(const std::function<void()>& doIt) {
    dialogs.messages.clear();
    Step done;
    QTimer watch; // a print dialog would wait for the user: it is closed
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      done.preview = done.preview || qobject_cast<frmprev*>(modal);
      if (auto* d = qobject_cast<QPrintDialog*>(modal)) {
        done.printDialog = true;
        d->reject();
      }
    });
    watch.start(20);
    QElapsedTimer took;
    took.start();
    doIt();
    done.atOnce = took.elapsed() < 10000;
    // The windows it closed go, as the event loop would let them go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    done.boxes = messageTexts();
    done.boxes.removeAll("計算表を出力します");
    return done;
  }
  // The one job the server was given since its jobs were cleared, once it ended: its queue and
  // its pages.
  QString arrived() const {
    if (!server->jobsEnded()) return "<not ended>";
    const QStringList files = server->jobFiles();
    if (files.size() != 1) return files.join(' ');
    const QString pdf = server->jobsFolder() + '/' + files[0];
    const QString queue = QString::fromUtf8(readBytes(QString(pdf).replace(".pdf", ".args"))).split('\n').value(2);
    return queue + ' ' + QRegularExpression("Pages:\\s+(\\d+)").match(poppler("pdfinfo", pdf)).captured(1);
  }
  // A child's failure, told on its standard error.
  static int fails(int code, const QString& what) {
    std::fprintf(stderr, "%s\n", what.toUtf8().constData());
    return code;
  }
  // ｼｽﾃﾑ条件 opened from the main window, or from the output dialog's 変更, its printer's 変更
  // pressed and the printer dialog answered with the queue chosen, then OK: the printer ｼｽﾃﾑ条件
  // shows after 変更. The boxes are in dialogs.messages.
  QString choosePrinter(const QString& queue, bool fromOutputDialog) {
    QString shown = "<no dialog>";
    PrintDialogScript script;
    script.openSettings = false;
    script.fill = [queue](QPrintDialog* d) { pick(d->findChild<QComboBox*>("printers"), queue); };
    dialogs.messages.clear();
    script.during([&] {
      OnceOpen<frmSystemSet>(
          [&](frmSystemSet* d) {
            d->cmdPrinterDEFSET->click();
            shown = d->lblPrinter->text();
            d->cmdOkcansel[0]->click();
          },
          [&] {
            if (!fromOutputDialog) {
              w->entry("mnuOpt_Basic")->trigger();
            } else if (frmPrintOut* out = PrintCommandOn(*w, "土量計算表")) {
              out->cmdOpt->click();
              closeOutputDialog(out);
            }
          });
    });
    return shown;
  }
  // ｼｽﾃﾑ条件 opened, its printer's 変更 pressed, and the dialog left with ｷｬﾝｾﾙ; the boxes of 変更 on.
  void printerSetUp() {
    OnceOpen<frmSystemSet>(
        [](frmSystemSet* d) {
          d->cmdPrinterDEFSET->click();
          d->cmdOkcansel[1]->click();
        },
        [this] { w->entry("mnuOpt_Basic")->trigger(); });
  }
  // The output dialog's 変更 (ｼｽﾃﾑ条件) or its 計算表設定 for 土量計算表, the dialog left with ｷｬﾝｾﾙ.
  void systemSettings() {
    OnceOpen<frmSystemSet>([](frmSystemSet* d) { d->cmdOkcansel[1]->click(); },
                           [this] { fromOutputDialog([](frmPrintOut* out) { out->cmdOpt->click(); }); });
  }
  void sheetSettings() {
    OnceOpen<frmHyoJo>([](frmHyoJo* d) { d->cmdOkCancel[1]->click(); },
                       [this] { fromOutputDialog([](frmPrintOut* out) { out->cmdoptKeiset->click(); }); });
  }

private:
  void fromOutputDialog(const std::function<void(frmPrintOut*)>& press) {
    if (frmPrintOut* out = PrintCommandOn(*w, "土量計算表")) {
      press(out);
      closeOutputDialog(out);
    }
  }
};

} // namespace

// A print server that asks a user name and password for every operation, of one queue (the
// default printer) or of the whole server, reached over the network by the program started from
// a terminal. The program starts at once and asks nothing, on the terminal or in any window;
// 印刷, ﾌﾟﾚﾋﾞｭｰ and the printer of ｼｽﾃﾑ条件 are each told at once that the print system asks for
// them (the printer dialog opens all the same where the server lists its printers), 計算表設定
// where the server lists its printers only with one, and the output dialog opening says nothing. The program goes on with the route's unsaved
// edits; the next print, to a queue that asks nothing, arrives whole, and the route is saved.
TEST_F(QueuePasswords, AServerThatAsksAPasswordForEverythingIsToldAtOnce) {
  ASSERT_TRUE(server->addQueue("qall", PrintServer::Papers::A4A3, true)); // the default printer
  ASSERT_TRUE(server->usePolicy("qall", "all"));
  const PrintServer wide("qwide", true, kPolicies + "DefaultPolicy all\n", true);
  ASSERT_TRUE(wide.failed().isEmpty()) << wide.failed().toStdString();
  const QString asks = "印刷ｼｽﾃﾑ（CUPS）がﾕｰｻﾞｰ名とﾊﾟｽﾜｰﾄﾞを求めています";
  const struct {
    const char* what;
    QString address; // where the program finds the print system
    QString printer; // the program's printer
    bool listed;     // the server lists it
  } cases[] = {
      {"a queue", server->loopback(), "qall", true},
      {"the whole server", wide.loopback(), "qwide", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Terminal terminal;
    ASSERT_TRUE(terminal.opened());
    const int jobs = int(server->jobFiles().size());
    const std::string ended = fromTerminal(terminal, c.address, [&] {
      CurrentPrinter().DeviceName = c.printer;
      if (const Step s = step([&] { start(dat + "r.MOK"); }); !s.atOnce || !s.boxes.isEmpty() || s.printDialog)
        return fails(1, "start: " + s.boxes.join('|'));
      Ros().RosInf.ROSNAME = "unsaved";
      Prog().RosChanged = -1;
      // The printer the boxes name: the queue; of a server that lists none, the one the program
      // knew before (earlier tests of the process may have left it one), if any.
      const QString named = CurrentPrinterName();
      if (c.listed && named != c.printer) return fails(6, "the printer: " + named);
      const QString cannotPrint = "ﾌﾟﾘﾝﾀに出力できません。\n" + (named.isEmpty() ? "" : named + '\n') + asks;
      const struct {
        const char* what;
        std::function<void()> doIt;
        QStringList boxes;
        bool printDialog = false;
      } steps[] = {
          {"the output dialog opening",
           [&] {
             frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
             if (!d) return;
             (void)AskPrinters(); // answered after the dialog's own, as questions come one at a time
             d->close();
           },
           {}},
          {"印刷", [&] { print(false); }, {cannotPrint}},
          {"ﾌﾟﾚﾋﾞｭｰ", [&] { print(true); }, {cannotPrint}},
          // A server that lists its printers only with a password cannot tell their papers either.
          {"計算表設定", [&] { sheetSettings(); },
           c.listed ? QStringList{} : QStringList{"ﾌﾟﾘﾝﾀの用紙を読み込めません。\n" + asks}},
          // Opening, the dialog says why it shows no printer when it knows none.
          {"ｼｽﾃﾑ条件's printer", [&] { printerSetUp(); },
           c.listed ? QStringList{cannotPrint + "\n\n別のﾌﾟﾘﾝﾀを選んで下さい。"}
                    : (named.isEmpty() ? QStringList{"ﾌﾟﾘﾝﾀの一覧を読み込めません。\n" + asks} : QStringList{}) +
                          QStringList{"ﾌﾟﾘﾝﾀの設定を開けません。\n" + asks},
           c.listed},
      };
      for (const auto& s : steps) {
        const Step done = step(s.doIt);
        if (!done.atOnce || done.boxes != s.boxes || done.printDialog != s.printDialog || done.preview)
          return fails(2, QString(s.what) + ": " + done.boxes.join('|') + (done.printDialog ? " print dialog" : "") +
                              (done.preview ? " preview" : ""));
        if (Ros().RosInf.ROSNAME != "unsaved" || Prog().RosChanged == 0) return fails(3, s.what);
      }
      // The next print, to a queue that asks nothing, on the test's open server.
      qputenv("CUPS_SERVER", server->loopback().toLatin1());
      cupsSetServer(nullptr);
      CurrentPrinter().DeviceName = "qxtest";
      if (const Step s = step([&] { print(false); }); !s.atOnce || !s.boxes.isEmpty())
        return fails(4, "the next print: " + s.boxes.join('|'));
      w->mnuFile_Save->trigger();
      return routeName(dat + "r.MOK") == "unsaved" ? 0 : fails(5, "not saved: " + messageTexts().join('|'));
    });
    const QByteArray said = terminal.said();
    EXPECT_EQ(ended, "exit 0") << said.toStdString();
    EXPECT_FALSE(said.contains("assword")) << said.toStdString();
    EXPECT_TRUE(terminal.modesKept());
    ASSERT_TRUE(server->jobsEnded());
    EXPECT_EQ(server->jobFiles().size(), jobs + 1);
  }
}

// A queue that asks a user name and password for every operation made the program's printer, by
// the user in ｼｽﾃﾑ条件 or by the settings file at start, while the server lists its printers without
// one and its default queue asks nothing; the program started from a terminal. 変更 of ｼｽﾃﾑ条件,
// opened from the main window or from the output dialog, says that the queue asks and opens the
// printer dialog, where the default queue is chosen: it is the printer then, kept in the settings
// file, and the next print and the preview's print arrive there whole. Nothing is asked on the
// terminal or in any window.
TEST_F(QueuePasswords, APrinterThatAsksAPasswordIsChangedForAnother) {
  ASSERT_TRUE(server->addQueue("qall", PrintServer::Papers::A4A3));
  ASSERT_TRUE(server->usePolicy("qall", "all"));
  const QString ini = testWinDir() + "/QXWINMOK.INI";
  const QString asks = "ﾌﾟﾘﾝﾀに出力できません。\nqall\n印刷ｼｽﾃﾑ（CUPS）がﾕｰｻﾞｰ名とﾊﾟｽﾜｰﾄﾞを求めています\n\n"
                       "別のﾌﾟﾘﾝﾀを選んで下さい。";
  const struct {
    const char* what;
    bool inSettingsFile;   // named there at start; else chosen in ｼｽﾃﾑ条件 once started
    bool fromOutputDialog; // ｼｽﾃﾑ条件 opened by the output dialog's 変更
  } cases[] = {
      {"chosen in ｼｽﾃﾑ条件", false, false},
      {"named in the settings file", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(ini);
    if (c.inSettingsFile) writeBytes(ini, "[ETC]\r\nPrinterName=qall\r\n");
    server->clearJobs();
    const Terminal terminal;
    ASSERT_TRUE(terminal.opened());
    const std::string ended = fromTerminal(terminal, server->loopback(), [&] {
      const PasswordWindows windows;
      start(dat + "r.MOK");
      if (!c.inSettingsFile) {
        if (const QString shown = choosePrinter("qall", false); shown != "qall" || !messageTexts().isEmpty())
          return fails(1, "qall chosen: " + shown + ' ' + messageTexts().join('|'));
      }
      if (CurrentPrinterName() != "qall") return fails(2, "the printer: " + CurrentPrinterName());
      if (const QString shown = choosePrinter("qxtest", c.fromOutputDialog);
          shown != "qxtest" || messageTexts() != QStringList{asks})
        return fails(3, "qxtest chosen: " + shown + ' ' + messageTexts().join('|'));
      if (const QString kept = GetIniPath(ini, "ETC", "PrinterName", ""); kept != "qxtest")
        return fails(4, "kept: " + kept);
      for (const bool fromPreview : {false, true}) {
        server->clearJobs();
        print(fromPreview);
        if (!told().isEmpty()) return fails(5, told().join('|'));
        if (const QString job = arrived(); job != QString("qxtest %1").arg(pages)) return fails(6, "arrived: " + job);
      }
      return windows.asking.isEmpty() ? 0 : fails(7, "asked in " + windows.asking.join('|'));
    });
    const QByteArray said = terminal.said();
    EXPECT_EQ(ended, "exit 0") << said.toStdString();
    EXPECT_FALSE(said.contains("assword")) << said.toStdString();
    EXPECT_TRUE(terminal.modesKept());
  }
}

namespace {

// The program started afresh (each start is a process of its own) with the print system at a
// server, reached over the network, that asks a user name and password for everything.
class PasswordServerStart : public WiredProgram {
protected:
  PasswordWindows windows; // from before the program's parts are installed
};

} // namespace

// A server that asks a password for everything, of the whole server or of its default queue: the
// program starts and asks nothing in any window, on its own thread or another; the print after is
// told at once that the print system asks for it.
TEST_F(PasswordServerStart, NothingIsAskedAtTheStart) {
  if (!InFreshProcess()) {
    const PrintServer wide("qwide", true, kPolicies + "DefaultPolicy all\n", true);
    if (!wide.missing().isEmpty()) GTEST_SKIP() << wide.missing().toStdString();
    ASSERT_TRUE(wide.failed().isEmpty()) << wide.failed().toStdString();
    const PrintServer queue("qall", true, kPolicies, true);
    ASSERT_TRUE(queue.failed().isEmpty()) << queue.failed().toStdString();
    ASSERT_TRUE(queue.usePolicy("qall", "all"));
    for (const auto& [what, server] : {std::pair{"the whole server", &wide}, std::pair{"its default queue", &queue}}) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("CUPS_SERVER", server->loopback());
      RunInFreshProcess(env, what);
    }
    return;
  }
  installStyles();
  start(threeStationRoute());
  // What the start asks the print system on a thread of its own has its time.
  for (QElapsedTimer since; !since.isValid() || since.elapsed() < 1000; QThread::msleep(20)) {
    if (!since.isValid()) since.start();
    QApplication::processEvents();
  }
  EXPECT_TRUE(windows.asking.isEmpty()) << "at the start: " << windows.asking.join('|').toStdString();
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
  frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
  ASSERT_TRUE(d);
  d->cmdOkCancel_Click(0);
  d->close();
  const QStringList told = messageTexts();
  ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
  EXPECT_TRUE(told[0].startsWith("ﾌﾟﾘﾝﾀに出力できません。\n")) << told[0].toStdString();
  EXPECT_TRUE(told[0].endsWith("\n印刷ｼｽﾃﾑ（CUPS）がﾕｰｻﾞｰ名とﾊﾟｽﾜｰﾄﾞを求めています")) << told[0].toStdString();
  EXPECT_TRUE(windows.asking.isEmpty()) << "at the print: " << windows.asking.join('|').toStdString();
}

namespace {

// The program started afresh, with the print system at a server that stalls.
class ProgramEnd : public WiredProgram {};

// The server a child of the test stalled.
pid_t stalledServer = 0;

// The end of the process as a busy machine makes it: slow once the program's QApplication went.
void slowEnd() { ::usleep(3000000); }
// The same, the stalled server answering from the moment the QApplication went.
void answerOnceQtWent() {
  ::kill(stalledServer, SIGCONT);
  slowEnd();
}

} // namespace

// The output dialog asks the print system about its printers on a thread of its own each time it
// comes to the front; the server stalls meanwhile, and the program ends at once, the question
// still out. Whether the server answers as the program ends or only once its QApplication went,
// the end slow as on a busy machine: the program ends within moments and cleanly, touching
// nothing of Qt once its QApplication went.
TEST_F(ProgramEnd, AQuestionToThePrintSystemStillOutEndsWithTheProgram) {
  if (!InFreshProcess()) {
    const PrintServer slow("qslow", true, {}, true);
    if (!slow.missing().isEmpty()) GTEST_SKIP() << slow.missing().toStdString();
    ASSERT_TRUE(slow.failed().isEmpty()) << slow.failed().toStdString();
    for (const bool atTheEnd : {true, false}) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("CUPS_SERVER", slow.loopback());
      env.insert("QXMOK_TEST_SERVER", QString::number(slow.pid()));
      env.insert("QXMOK_TEST_AT_THE_END", atTheEnd ? "1" : "0");
      QElapsedTimer took;
      took.start();
      RunInFreshProcess(env, atTheEnd ? "the server answers as the program ends" : "the server answers once Qt went");
      EXPECT_LT(took.elapsed(), 20000);
      slow.resume();
    }
    return;
  }
  stalledServer = pid_t(qEnvironmentVariableIntValue("QXMOK_TEST_SERVER"));
  const auto turn = [](int ms) {
    for (QElapsedTimer since; !since.isValid() || since.elapsed() < ms; QThread::msleep(20)) {
      if (!since.isValid()) since.start();
      QApplication::processEvents();
    }
  };
  installStyles();
  start(threeStationRoute());
  frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
  ASSERT_TRUE(d);
  turn(1000); // what the dialog asked as it opened is answered
  PrintServer::Stall(stalledServer);
  QEvent front(QEvent::ActivationChange); // the user comes back to the dialog
  QApplication::sendEvent(d, &front);
  turn(300);
  d->close();
  if (qEnvironmentVariableIntValue("QXMOK_TEST_AT_THE_END") != 0) {
    std::atexit(slowEnd);
    ::kill(stalledServer, SIGCONT);
  } else {
    std::atexit(answerOnceQtWent);
  }
}

namespace {

// The program started by the test, from a terminal, where no print server runs.
class QueuesOutOfReach : public QueuePasswords {};

// Where a server that is gone was: its socket stands and a port of the loopback is bound, and
// nothing takes connections at either.
class GoneServer {
public:
  GoneServer() : local_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)), net_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socket());
    std::memcpy(addr.sun_path, path.constData(), std::min<std::size_t>(path.size(), sizeof addr.sun_path - 1));
    sockaddr_in port{};
    port.sin_family = AF_INET;
    port.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof port;
    bound_ = local_ >= 0 && net_ >= 0 && ::bind(local_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
             ::bind(net_, reinterpret_cast<const sockaddr*>(&port), sizeof port) == 0 &&
             ::getsockname(net_, reinterpret_cast<sockaddr*>(&port), &length) == 0;
    port_ = ntohs(port.sin_port);
  }
  ~GoneServer() {
    for (int fd : {local_, net_})
      if (fd >= 0) ::close(fd);
  }
  GoneServer(const GoneServer&) = delete;
  GoneServer& operator=(const GoneServer&) = delete;
  bool bound() const { return bound_; }
  QString socket() const { return dir_.path() + "/cups.sock"; }
  QString loopback() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  int port() const { return port_; }

private:
  QTemporaryDir dir_{QDir::tempPath() + "/qxgone-XXXXXX"};
  int local_, net_;
  int port_ = 0;
  bool bound_ = false;
};

} // namespace

// The print system named (CUPS_SERVER) is not running: its socket stands with nothing behind it,
// or nothing listens at its network address. 印刷 and ﾌﾟﾚﾋﾞｭｰ's 印刷 each tell at once that the
// print system cannot be reached, and no file, with no print dialog; the program goes on with the
// route's unsaved edits, and once the print system is back the next print arrives whole.
TEST_F(QueuesOutOfReach, APrintSystemThatIsNotRunningIsToldSo) {
  const GoneServer gone;
  ASSERT_TRUE(gone.bound());
  const QString cannotPrint = "ﾌﾟﾘﾝﾀに出力できません。\n印刷ｼｽﾃﾑ（CUPS）に接続できません";
  const struct {
    const char* what;
    QString address;
  } cases[] = {
      {"its socket", gone.socket()},
      {"its network address", gone.loopback()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Terminal terminal;
    ASSERT_TRUE(terminal.opened());
    server->clearJobs();
    const std::string ended = fromTerminal(terminal, c.address, [&] {
      CurrentPrinter().DeviceName = "qxtest"; // kept from a start while the print system ran
      start(dat + "r.MOK");
      Ros().RosInf.ROSNAME = "unsaved";
      Prog().RosChanged = -1;
      for (const bool fromPreview : {false, true}) {
        const Step s = step([&] { print(fromPreview); });
        if (!s.atOnce || s.boxes != QStringList{cannotPrint} || s.printDialog || s.preview != fromPreview)
          return fails(1 + int(fromPreview), s.boxes.join('|') + (s.printDialog ? " print dialog" : ""));
        if (Ros().RosInf.ROSNAME != "unsaved" || Prog().RosChanged == 0) return fails(3, "the edits went");
      }
      // The print system back, the next print arrives.
      qputenv("CUPS_SERVER", server->loopback().toLatin1());
      cupsSetServer(nullptr);
      if (const Step s = step([&] { print(false); }); !s.atOnce || !s.boxes.isEmpty())
        return fails(4, "the next print: " + s.boxes.join('|'));
      return arrived() == QString("qxtest %1").arg(pages) ? 0 : fails(5, "arrived: " + arrived());
    });
    const QByteArray said = terminal.said();
    EXPECT_EQ(ended, "exit 0") << said.toStdString();
  }
}

namespace {

// Where the print server is named, and what is at the address named.
enum class NamedIn { Environment, UsersConf, MachinesConf, Nowhere };
enum class Address { LocalhostWithAPort, Socket, NoSuchName, ServerStoppedAfterTheStart, None };

struct ServerNamed {
  const char* name;
  NamedIn in;
  Address address;
  bool intoPdf; // a print into a PDF file is made too
};
void PrintTo(const ServerNamed& c, std::ostream* os) { *os << c.name; }

class ServersOutOfReach : public QueuesOutOfReach, public testing::WithParamInterface<ServerNamed> {};

} // namespace

// A print server named that cannot be reached, however it was named: "localhost" with a port (as a
// tunnel's local end is), a socket, a name that does not resolve, in CUPS_SERVER or in the user's
// or the machine's client.conf, or a server that ran at the start and was stopped. 印刷, the
// preview's 印刷, the output dialog's 変更 (ｼｽﾃﾑ条件), its 計算表設定 and the printer of ｼｽﾃﾑ条件 each
// say at once that the print system cannot be reached: no print dialog, no word of a file or of no
// printer installed; a print into a PDF file goes on. Where none was named and none runs, the
// program goes on as with no printer.
TEST_P(ServersOutOfReach, EveryCommandTellsAServerNamedThatCannotBeReached) {
  const ServerNamed& c = GetParam();
  const bool named = c.in != NamedIn::Nowhere;
  // Where none is named libcups falls back on the machine's own socket, where the machine has one.
  if (!named && QFile::exists("/run/cups/cups.sock")) GTEST_SKIP() << "the machine runs a print system of its own";
  const GoneServer gone;
  ASSERT_TRUE(gone.bound());
  std::optional<PrintServer> later; // the print system at the start, stopped after it
  if (c.address == Address::ServerStoppedAfterTheStart) {
    later.emplace("qlater");
    ASSERT_TRUE(later->failed().isEmpty()) << later->failed().toStdString();
  }
  start(threeStationRoute());
  const QByteArray address = [&]() -> QByteArray {
    switch (c.address) {
    case Address::LocalhostWithAPort: return "localhost:" + QByteArray::number(gone.port());
    case Address::Socket: return QFile::encodeName(gone.socket());
    case Address::NoSuchName: return "qxmok-gone.invalid";
    case Address::ServerStoppedAfterTheStart: return QFile::encodeName(later->socket());
    case Address::None: break;
    }
    return {};
  }();
  const QString conf = c.in == NamedIn::UsersConf      ? QDir::homePath() + "/.cups/client.conf"
                       : c.in == NamedIn::MachinesConf ? qEnvironmentVariable("CUPS_SERVERROOT") + "/client.conf"
                                                       : QString();
  if (!conf.isEmpty()) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(conf).path()));
    writeBytes(conf, "# the print server\nServerName " + address + "\n");
  }
  const QString unreachable = "印刷ｼｽﾃﾑ（CUPS）に接続できません";
  const QString noPrinter = "ﾌﾟﾘﾝﾀが組み込まれていません。ﾃﾞｽｸﾄｯﾌﾟの[設定]-[ﾌﾟﾘﾝﾀ]（CUPS）で、ﾌﾟﾘﾝﾀを組み込んで下さい。";
  const std::string ended = InChild([&] {
    if (c.in == NamedIn::Environment)
      qputenv("CUPS_SERVER", address);
    else
      qunsetenv("CUPS_SERVER");
    qputenv("IPP_PORT", QByteArray::number(gone.port())); // nothing at libcups's own fallback either
    qputenv("RES_OPTIONS", "timeout:1 attempts:1"); // a lookup the name server drops ends within a second
    cupsSetServer(nullptr);
    if (later) {
      if (CurrentPrinterName() != "qlater") return fails(1, "at the start: " + CurrentPrinterName());
      ::kill(later->pid(), SIGTERM);
      const auto answers = [&] {
        http_t* http = httpConnect2(address.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
        if (http) httpClose(http);
        return http != nullptr;
      };
      for (int i = 0; i < 100 && answers(); ++i) QThread::msleep(50);
      if (answers()) return fails(2, "the server still runs");
    }
    const struct {
      const char* what;
      std::function<void()> doIt;
      QStringList boxes;     // where the server named cannot be reached
      QStringList noneNamed; // where none was named and none runs
      bool printDialog;      // opened where none was named
      bool preview;
    } steps[] = {
        {"印刷", [&] { print(false); }, {"ﾌﾟﾘﾝﾀに出力できません。\n" + unreachable}, {}, true, false},
        {"the preview's 印刷", [&] { print(true); }, {"ﾌﾟﾘﾝﾀに出力できません。\n" + unreachable}, {}, true, true},
        {"変更", [&] { systemSettings(); }, {"ﾌﾟﾘﾝﾀの一覧を読み込めません。\n" + unreachable}, {noPrinter}, false, false},
        {"計算表設定", [&] { sheetSettings(); }, {"ﾌﾟﾘﾝﾀの用紙を読み込めません。\n" + unreachable}, {}, false, false},
        {"ｼｽﾃﾑ条件's printer", [&] { printerSetUp(); },
         {"ﾌﾟﾘﾝﾀの一覧を読み込めません。\n" + unreachable, "ﾌﾟﾘﾝﾀの設定を開けません。\n" + unreachable}, {noPrinter}, true,
         false},
    };
    for (const auto& s : steps) {
      const Step done = step(s.doIt);
      const QStringList& boxes = named ? s.boxes : s.noneNamed;
      if (!done.atOnce || done.boxes != boxes || done.printDialog != (!named && s.printDialog) ||
          done.preview != s.preview)
        return fails(3, QString(s.what) + ": " + done.boxes.join('|') + (done.printDialog ? " print dialog" : "") +
                            (done.preview ? " preview" : "") + (done.atOnce ? "" : " late"));
    }
    // A print into a PDF file, the program's printer, asks nothing of a print server.
    if (c.intoPdf) {
      const QString pdf = dat + "out.pdf";
      CurrentPrinter().DeviceName = pdf;
      if (const Step done = step([&] { print(false); }); !done.boxes.isEmpty() || !QFile::exists(pdf))
        return fails(4, "into a PDF file: " + done.boxes.join('|'));
    }
    return 0;
  });
  if (!conf.isEmpty()) QFile::remove(conf);
  EXPECT_EQ(ended, "exit 0");
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, ServersOutOfReach,
    testing::Values(ServerNamed{"LocalhostWithAPort", NamedIn::Environment, Address::LocalhostWithAPort, true},
                    ServerNamed{"Socket", NamedIn::Environment, Address::Socket, false},
                    ServerNamed{"NameThatDoesNotResolve", NamedIn::Environment, Address::NoSuchName, false},
                    ServerNamed{"UsersClientConfLocalhostWithAPort", NamedIn::UsersConf, Address::LocalhostWithAPort, false},
                    ServerNamed{"MachinesClientConfSocket", NamedIn::MachinesConf, Address::Socket, false},
                    ServerNamed{"ServerStoppedAfterTheStart", NamedIn::Environment, Address::ServerStoppedAfterTheStart,
                                false},
                    ServerNamed{"NoneNamedNoneRunning", NamedIn::Nowhere, Address::None, false}),
    [](const testing::TestParamInfo<ServerNamed>& info) { return std::string(info.param.name); });
