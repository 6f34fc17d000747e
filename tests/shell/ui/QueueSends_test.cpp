// What a print to a queue tells when the print server stops at each request of the send, and what
// the server then does with the job: a print told as cancelled or failed never prints; one given
// up once its whole document was with the server is told as one that may still print, and is
// withdrawn as soon as the server answers. The server is the test's own cupsd behind a link that
// stops it as each request reaches it.
#include "QueuePrint.h"
#include "support/SlowLink.h"

#include <QPainter>
#include <QPdfWriter>
#include <atomic>
#include <mutex>

namespace {

// The boxes of a print given up once its whole document was with the server.
const QString kCancelledWhole = "印刷を取り消します。\nqxtest\n"
                                "印刷ﾃﾞｰﾀはすべて送信済みのため、印刷されることがあります。\n"
                                "印刷し直す前にﾌﾟﾘﾝﾀを確認して下さい。";
const QString kSilentWhole = "印刷を取り消します。\nqxtest\n印刷ｼｽﾃﾑ（CUPS）が応答しません\n"
                             "印刷ﾃﾞｰﾀはすべて送信済みのため、印刷されることがあります。\n"
                             "印刷し直す前にﾌﾟﾘﾝﾀを確認して下さい。";

class QueueSends : public QueuePrint {
protected:
  // A page printed with the print system's own command on the queue.
  bool lp() const {
    const QString file = dat + "lp.pdf";
    {
      QPdfWriter pdf(file);
      QPainter page(&pdf);
      page.drawText(100, 100, "lp");
    }
    return server->run("lp", {"-d", "qxtest", "-t", "lp", file});
  }
  // Waits until the condition holds; false after 30 s.
  static bool eventually(const std::function<bool()>& holds) {
    for (int i = 0; i < 300; ++i) {
      if (holds()) return true;
      QThread::msleep(100);
    }
    return holds();
  }
  // The state of the job the program sent last (the server's last job).
  ipp_jstate_t lastState() const {
    const QList<PrintServer::Job> jobs = server->jobs();
    return jobs.isEmpty() ? IPP_JOB_PENDING : jobs.back().state;
  }
  // A route of n stations in its own file.
  QString route(int n) {
    RosData ros;
    EXPECT_TRUE(ReadRosFile(ros, QXMOK_DATA_DIR "/INIT/Default.Din", {}, false));
    addStations(ros, n);
    const QString path = dat + QString("r%1.MOK").arg(n);
    EXPECT_TRUE(WriteRosFile(ros, path));
    return path;
  }
  // The notes of jobs left on the server in the temporary folder.
  static QStringList notes(const PrivateTemp& temp) { return temp.entries().filter("qxmok-job-"); }
};

// Where the server stops in the send: a route of so many stations, at the answer to the document
// or as a request reaches it, the document on a line of so many bytes a second; and what is told.
struct SendStop {
  const char* name;
  int stations;
  bool atDocumentEnd; // else at the request below
  int operation;
  int slowDocuments; // bytes a second
  QStringList told;
};
const SendStop kSendStops[] = {
    {"AtCreateJob", 120, false, IPP_OP_CREATE_JOB, 0, {}},
    {"TheDocumentOnItsWay", 2000, false, IPP_OP_SEND_DOCUMENT, 2000, {}},
    {"AtTheAnswerToTheDocument", 120, true, 0, 0, {kCancelledWhole}},
};

// Each stop runs as its own test, side by side with the others.
class AStopAtARequest : public QueueSends, public testing::WithParamInterface<int> {};

} // namespace

// The server stops as each request of the send reaches it, and ｷｬﾝｾﾙ is chosen in the print-
// progress window while it stays stopped: the print ends at once. Stopped at Create-Job or while
// the document is on its way, nothing is told and nothing more of the document reaches the server;
// stopped once the whole document was handed over (its answer awaited), one box says at once that
// the print is withdrawn but may come out. Once the server goes on, the job is withdrawn in every
// case: it never prints (the queue is stopped meanwhile, so that a job it took waits), while lp's
// job on the same queue prints; the note goes, and the next print arrives whole.
TEST_P(AStopAtARequest, WithCancelIsToldAsTheServerEndsIt) {
  const PrivateTemp temp;
  const SendStop& c = kSendStops[GetParam()];
  start(route(c.stations));
  ASSERT_TRUE(server->run("cupsdisable", {"qxtest"}));
  ASSERT_TRUE(lp()); // waits on the stopped queue, as the program's job would once taken
  SlowLink link(server->socket());
  ASSERT_TRUE(link.running());
  link.slowDocuments(c.slowDocuments);
  std::atomic<bool> reached{false};
  if (c.atDocumentEnd)
    link.onDocumentEnd([&] {
      server->stall();
      reached = true;
    });
  else
    link.onRequest([&](int operation) {
      if (operation != c.operation) return;
      if (!c.slowDocuments) server->stall(); // a slow line keeps the document on its way
      reached = true;
    });
  int turnsAfter = 0;
  long long passedAtCancel = -1;
  QElapsedTimer sinceCancel;
  QTimer turn;
  QObject::connect(&turn, &QTimer::timeout, [&] {
    QProgressDialog* progress = sendingShown();
    if (!progress || !reached || ++turnsAfter != 20) return;
    passedAtCancel = link.documentBytesPassed();
    sinceCancel.start();
    progress->cancel();
  });
  turn.start(50);
  {
    const ResumeLater guard(*server, std::chrono::seconds(30));
    print(false);
  }
  turn.stop();
  const qint64 cancelTook = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
  EXPECT_EQ(turnsAfter, 20);
  EXPECT_GE(cancelTook, 0);
  EXPECT_LT(cancelTook, 1000);
  EXPECT_EQ(told(), c.told);
  if (!c.told.isEmpty()) {
    EXPECT_TRUE(!dialogs.messages.empty() && dialogs.messages.back().icon == MsgIcon::Exclamation);
  }
  server->resume();
  // Withdrawn once the server answers: cancelled, never printed, and the note gone.
  EXPECT_TRUE(eventually([&] { return server->jobsKnown() == 2 && lastState() == IPP_JOB_CANCELED; }));
  EXPECT_TRUE(eventually([&] { return notes(temp).isEmpty(); })) << notes(temp).join(' ').toStdString();
  if (c.slowDocuments) {
    // Nothing more of the document reached the server once ｷｬﾝｾﾙ was chosen.
    QThread::msleep(2000);
    EXPECT_LT(link.documentBytesPassed() - passedAtCancel, 1024);
  }
  ASSERT_TRUE(server->run("cupsenable", {"qxtest"}));
  ASSERT_TRUE(server->jobsEnded());
  const QList<PrintServer::Job> jobs = server->jobs();
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_EQ(jobs[0].state, IPP_JOB_COMPLETED); // lp's
  EXPECT_EQ(jobs[1].state, IPP_JOB_CANCELED);
  EXPECT_EQ(server->jobFiles().size(), 1);
  server->clearJobs();
  link.slowDocuments(0);
  link.onRequest({});
  link.onDocumentEnd({});
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectWholeJob(*server, pages, "the next print");
  ASSERT_TRUE(server->run("cancel", {"-a", "-x"}));
  server->clearJobs();
}

INSTANTIATE_TEST_SUITE_P(QueueSends, AStopAtARequest, testing::Range(0, int(std::size(kSendStops))),
                         [](const testing::TestParamInfo<int>& info) { return kSendStops[info.param].name; });

// The server says nothing once the whole document was handed over: stopped past the time limit,
// or gone from the connection before it answered. One box says that the print system does not
// answer and that the print is withdrawn but may come out; once the server answers, the job is
// withdrawn and never prints, while lp's job on the same queue prints.
TEST_F(QueueSends, AWholeDocumentLeftUnansweredIsToldItMayPrintAndIsWithdrawn) {
  const PrivateTemp temp;
  const struct {
    const char* what;
    bool stall;
    qint64 atLeastMs, atMostMs;
  } cases[] = {
      {"the server stopped past the time limit", true, 29000, 36000},
      {"the connection lost before the answer", false, 0, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(server->run("cupsdisable", {"qxtest"}));
    ASSERT_TRUE(lp());
    SlowLink link(server->socket());
    ASSERT_TRUE(link.running());
    QElapsedTimer sinceWhole;
    std::mutex whole;
    link.onDocumentEnd([&] {
      if (c.stall) server->stall();
      const std::lock_guard lock(whole);
      sinceWhole.start();
    });
    link.dropAtDocumentEnd(!c.stall);
    {
      const ResumeLater guard(*server, std::chrono::seconds(50));
      print(false);
    }
    qint64 took = 0;
    {
      const std::lock_guard lock(whole);
      took = sinceWhole.isValid() ? sinceWhole.elapsed() : -1;
    }
    EXPECT_EQ(told(), QStringList{kSilentWhole});
    EXPECT_GE(took, c.atLeastMs);
    EXPECT_LT(took, c.atMostMs);
    server->resume();
    EXPECT_TRUE(eventually([&] { return server->jobsKnown() == 2 && lastState() == IPP_JOB_CANCELED; }));
    EXPECT_TRUE(eventually([&] { return notes(temp).isEmpty(); })) << notes(temp).join(' ').toStdString();
    ASSERT_TRUE(server->run("cupsenable", {"qxtest"}));
    ASSERT_TRUE(server->jobsEnded());
    EXPECT_EQ(server->jobFiles().size(), 1); // lp's
    ASSERT_TRUE(server->run("cancel", {"-a", "-x"}));
    server->clearJobs();
  }
}

// ｷｬﾝｾﾙ chosen just as the server took the whole job: the job prints, and one box says that the
// print could not be withdrawn since the print system took it.
TEST_F(QueueSends, ACancelOnceTheJobWasTakenIsToldItPrints) {
  const PrivateTemp temp;
  SlowLink link(server->socket());
  ASSERT_TRUE(link.running());
  std::atomic<bool> whole{false};
  link.onDocumentEnd([&] {
    server->stall();
    whole = true;
  });
  bool taken = false;
  QTimer turn;
  QObject::connect(&turn, &QTimer::timeout, [&] {
    QProgressDialog* progress = sendingShown();
    if (!progress || !whole || taken) return;
    server->resume();
    // The send ended as taken once its note went.
    taken = eventually([&] { return notes(temp).isEmpty(); });
    progress->cancel();
  });
  turn.start(50);
  {
    const ResumeLater guard(*server, std::chrono::seconds(30));
    print(false);
  }
  turn.stop();
  ASSERT_TRUE(taken);
  EXPECT_EQ(told(), QStringList{"印刷を取り消せません。\nqxtest\n印刷ｼｽﾃﾑ（CUPS）がすでに印刷を受け付けました"});
  EXPECT_TRUE(!dialogs.messages.empty() && dialogs.messages.back().icon == MsgIcon::Information);
  expectWholeJob(*server, pages, "the print taken");
}
