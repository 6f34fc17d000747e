// Printing on print servers as offices run them: a server that answers slowly, queues and users
// that hold their jobs, policies that ask for a password, and what killed runs leave behind. The
// job ends as the print system's own `lp` would leave it on the same server.
#include "QueuePrint.h"
#include "support/SlowLink.h"
#include "support/StoppedChild.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace {

// The open policy and two that ask for a user name and password: one only to let held jobs go,
// one to create a job and send its document.
const QByteArray kPolicies = "<Policy release>\n<Limit Release-Job>\nAuthType Basic\nRequire user @OWNER @SYSTEM\n"
                             "Order deny,allow\n</Limit>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n"
                             "<Policy password>\n<Limit Create-Job Print-Job Send-Document>\nAuthType Basic\n"
                             "Require valid-user\nOrder deny,allow\n</Limit>\n<Limit All>\nOrder deny,allow\n"
                             "</Limit>\n</Policy>\n";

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
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const QByteArray slave = ptsname(master);
  termios before{};
  {
    const int fd = ::open(slave.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(tcgetattr(fd, &before), 0);
    ::close(fd);
  }
  const std::string ended = InChild([&] {
    // The program's terminal: the child leads a session of its own with the terminal its own.
    if (setsid() < 0) return 20;
    const int tty = ::open(slave.constData(), O_RDWR);
    if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) return 21;
    for (int fd : {0, 1, 2}) dup2(tty, fd);
    qputenv("CUPS_SERVER", server->loopback().toLatin1());
    cupsSetServer(nullptr);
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
  // Nothing was asked on the terminal (Qt's warnings may be there), and it echoes as before.
  QByteArray said(65536, '\0');
  const ssize_t n = ::read(master, said.data(), std::size_t(said.size()));
  said.resize(std::max<ssize_t>(n, 0));
  EXPECT_FALSE(said.contains("assword")) << said.toStdString();
  {
    const int fd = ::open(slave.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios after{};
    ASSERT_EQ(tcgetattr(fd, &after), 0);
    ::close(fd);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
  }
  ::close(master);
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
    link.slowDocuments(2000); // the document takes its time
    for (int i = 0; i < times; ++i) {
      const int known = server->jobsKnown();
      StoppedChild child([&] {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
          // Killed once its job was created, while the document is on its way.
          if (sendingShown() && server->jobsKnown() > known) {
            QThread::msleep(300);
            StoppedChild::Stop();
          }
        });
        watch.start(10);
        print(false);
      });
      ASSERT_TRUE(child.reached());
    }
    link.slowDocuments(0);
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
