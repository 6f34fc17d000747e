// Jobs that killed or ended runs left on print servers, withdrawn by the next start or print:
// only those of ended or killed runs, only the job each note names (its queue, title and user,
// made while its send ran, or the mark it was created with), never a job of a program still
// printing, and only once the server answers as a print system; a server that does not answer
// holds up no other server's notes. Compared with jobs lp leaves on the same server.
#include "QueuePrint.h"
#include "support/FileBytes.h"

#include <QDateTime>
#include <QDirIterator>
#include <QPainter>
#include <QPdfWriter>
#include <atomic>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// The mark of the job a note names when it has no job number (its job-uuid).
const QString kMark = "urn:uuid:5f0c1a2e-7b3d-4c9e-8a61-2d4f6b8e9c13";

// A print server that hangs, at a socket of its own: it takes connections (into its backlog) and
// answers nothing, as a stopped server does. When it goes, the connections it took are dropped.
class HungServer {
public:
  explicit HungServer(const QString& socket) : path_(QFile::encodeName(socket)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd_ < 0 || path_.size() >= qsizetype(sizeof address.sun_path)) return;
    std::memcpy(address.sun_path, path_.constData(), path_.size());
    listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 16) == 0;
  }
  ~HungServer() {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.constData());
  }
  HungServer(const HungServer&) = delete;
  HungServer& operator=(const HungServer&) = delete;
  bool listening() const { return listening_; }

private:
  QByteArray path_;
  int fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool listening_ = false;
};

// A policy that lets no one cancel a job: only a user no one is may.
const QByteArray kNoCancel = "<Policy nocancel>\n<Limit Cancel-Job>\nAuthType Basic\nRequire user nobody-at-all\n"
                             "Order deny,allow\n</Limit>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";

class LeftJobs : public QueuePrint {
protected:
  LeftJobs() { policies = kNoCancel; }

  // A page to print with lp, as a PDF file.
  QString lpPdf() const {
    const QString file = dat + "lp.pdf";
    {
      QPdfWriter pdf(file);
      QPainter page(&pdf);
      page.drawText(100, 100, "lp");
    }
    return file;
  }
  // The page printed with lp on the server (the test's own unless told), with its arguments; the
  // job's id (0 when lp failed).
  int lp(const QStringList& args, const PrintServer* on = nullptr) const {
    if (!on) on = &*server;
    return on->run("lp", args + QStringList{lpPdf()}) ? lastId(*on) : 0;
  }
  int lastId() const { return lastId(*server); }
  static int lastId(const PrintServer& on) {
    const QList<PrintServer::Job> jobs = on.jobs();
    return jobs.isEmpty() ? 0 : jobs.back().id;
  }
  ipp_jstate_t stateOf(int id) const { return stateOf(*server, id); }
  static ipp_jstate_t stateOf(const PrintServer& on, int id) {
    for (const PrintServer::Job& job : on.jobs())
      if (job.id == id) return job.state;
    return ipp_jstate_t(0);
  }
  // Waits until the condition holds; false after the time given (30 s).
  static bool eventually(const std::function<bool()>& holds, int seconds = 30) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (holds()) return true;
      QThread::msleep(100);
    }
    return holds();
  }
  // The values of the note a killed run leaves for the job of that number (0: none heard) on the
  // queue of the server, its send told as cancelled, with values in place of its own.
  static QStringList noteValues(const QString& socket, const QString& queue, int job, const QStringList& instead = {}) {
    QStringList values{"server=" + socket,
                       "port=" + QString::number(ippPort()),
                       "encryption=0",
                       "queue=" + queue,
                       "title=" + Prog().AppTitle,
                       "user=" + QString::fromUtf8(cupsUser()),
                       "uuid=" + kMark,
                       "since=" + QString::number(QDateTime::currentSecsSinceEpoch()),
                       "id=" + QString::number(job),
                       "givenup=1"};
    for (const QString& value : instead)
      for (QString& own : values)
        if (own.section('=', 0, 0) == value.section('=', 0, 0)) own = value;
    return values;
  }
  // The note left in a folder of that name ("qxmok-job-" and six letters) in the temporary folder.
  static void leaveNote(const PrivateTemp& temp, const QString& name, const QStringList& values) {
    const QString folder = temp.path + '/' + name;
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile note(folder + "/job");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write((values.join('\n') + '\n').toUtf8());
  }
  // The notes left as leaveNote leaves them, under names the temporary folder lists the last one's
  // after all the others': the last note a start comes to.
  static void leaveNotesLastOneLast(const PrivateTemp& temp, const QList<QStringList>& values) {
    for (int round = 0; round < 1000; ++round) {
      QString name;
      for (qsizetype i = 0; i < values.size(); ++i) {
        name = QString("qxmok-job-%1%2").arg(round, 4, 10, QChar('0')).arg(i, 2, 10, QChar('0'));
        leaveNote(temp, name, values[i]);
      }
      QString listedLast;
      for (QDirIterator it(temp.path, {"qxmok-job-*"}, QDir::Dirs); it.hasNext();) listedLast = it.nextFileInfo().fileName();
      if (listedLast == name) return;
      for (const QString& left : notes(temp)) ASSERT_TRUE(QDir(temp.path + '/' + left).removeRecursively());
    }
    FAIL() << "no names list the last note last";
  }
  // A print killed once the server created its job, before the program heard the job's number:
  // the link holds the answers to Create-Job from now on. The job's id.
  int killOnceCreated(SlowLink& link) {
    link.holdAnswersTo(IPP_OP_CREATE_JOB);
    const int before = server->jobsKnown();
    StoppedChild killed([&] {
      QTimer watch;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        if (sendingShown() && server->jobsKnown() > before) StoppedChild::Stop();
      });
      watch.start(10);
      print(false);
    });
    EXPECT_TRUE(killed.reached());
    return lastId();
  }
  // The next start of the program, once the withdrawal it begins in the background has ended.
  void startAndWait() {
    start(dat + "r.MOK");
    EXPECT_TRUE(eventually([] { return ProgramThreadsRunning() == 0; }));
  }
  static QStringList notes(const PrivateTemp& temp) { return temp.entries().filter("qxmok-job-"); }
  // A print whose ｷｬﾝｾﾙ comes while the server is stopped at Create-Job (act() just before); the
  // server stays stopped until the test lets it go on.
  void cancelAtCreateJob(SlowLink& link, const std::function<void()>& act = {}) {
    std::atomic<bool> reached{false};
    link.onRequest([&](int operation) {
      if (operation != IPP_OP_CREATE_JOB) return;
      server->stall();
      reached = true;
    });
    int turnsAfter = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
      if (QProgressDialog* progress = sendingShown(); progress && reached && ++turnsAfter == 10) {
        if (act) act();
        progress->cancel();
      }
    });
    turn.start(50);
    {
      const ResumeLater guard(*server, std::chrono::seconds(30));
      print(false);
    }
    link.onRequest({});
    EXPECT_EQ(turnsAfter, 10);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  }
};

} // namespace

// One user runs several programs at once. One is killed once the server created its job but
// before it heard the job's number; another prints meanwhile. While the other is creating its own
// job, the next start withdraws the killed run's job only; once the other's document is on its way,
// the next start touches nothing: the other's print arrives whole, and a job the user holds under
// the same title (lp -H indefinite) stays held.
TEST_F(LeftJobs, AStartWithdrawsNoJobOfAProgramStillPrinting) {
  const PrivateTemp temp;
  SlowLink link(server->socket());
  ASSERT_TRUE(link.running());
  const int killedJob = killOnceCreated(link);
  ASSERT_EQ(notes(temp).size(), 1);
  const int heldJob = lp({"-d", "qxtest", "-t", Prog().AppTitle, "-H", "indefinite"});
  ASSERT_GT(heldJob, killedJob);

  link.slowDocuments(2000); // the other's document takes its time
  RunningChild other([&] {
    print(false);
    // It runs on until its send has ended, as a program does (its note goes then).
    return told().isEmpty() && eventually([] { return ProgramThreadsRunning() == 0; }) ? 0 : 1;
  });
  ASSERT_TRUE(eventually([&] { return lastId() > heldJob; })); // its job created, its number not yet heard
  const int otherJob = lastId();
  startAndWait();
  EXPECT_EQ(stateOf(killedJob), IPP_JOB_CANCELED);
  EXPECT_EQ(stateOf(otherJob), IPP_JOB_HELD);
  EXPECT_EQ(notes(temp).size(), 1) << notes(temp).join(' ').toStdString();

  link.holdAnswersTo(0);
  ASSERT_TRUE(eventually([&] { return link.documentBytesPassed() > 0; })); // its document on its way
  startAndWait();
  EXPECT_EQ(stateOf(otherJob), IPP_JOB_HELD); // still waiting for the rest of its document
  EXPECT_EQ(notes(temp).size(), 1) << notes(temp).join(' ').toStdString();

  link.slowDocuments(0);
  EXPECT_EQ(other.ended(), "exit 0");
  EXPECT_TRUE(eventually([&] { return stateOf(otherJob) == IPP_JOB_COMPLETED; }));
  EXPECT_EQ(server->jobFiles().size(), 1);
  EXPECT_EQ(stateOf(heldJob), IPP_JOB_HELD);
  EXPECT_TRUE(eventually([&] { return notes(temp).isEmpty(); })) << notes(temp).join(' ').toStdString();
}

// A run killed once the server created its job, before it heard the job's number; meanwhile the
// same user streams a PDF with lp from its standard input under the program's title, and lp's job
// waits for the rest of its document. The next start withdraws the killed run's job only: lp's job
// prints whole once lp has sent it all, and the next print arrives whole.
TEST_F(LeftJobs, ANoteWithoutANumberLeavesAJobLpStreamsUnderTheSameTitle) {
  const PrivateTemp temp;
  SlowLink link(server->socket());
  ASSERT_TRUE(link.running());
  const int killedJob = killOnceCreated(link);
  link.holdAnswersTo(0);
  ASSERT_EQ(notes(temp).size(), 1);
  QFile file(lpPdf());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray document = file.readAll();
  QProcess lp;
  server->start(lp, "lp", {"-d", "qxtest", "-t", Prog().AppTitle});
  ASSERT_TRUE(lp.waitForStarted());
  lp.write(document.left(document.size() / 2));
  ASSERT_TRUE(eventually([&] { return lastId() > killedJob; }));
  const int lpJob = lastId();
  startAndWait();
  EXPECT_EQ(stateOf(killedJob), IPP_JOB_CANCELED);
  EXPECT_EQ(stateOf(lpJob), IPP_JOB_HELD); // still waiting for the rest of its document
  EXPECT_EQ(notes(temp), QStringList());

  lp.write(document.mid(document.size() / 2));
  lp.closeWriteChannel();
  ASSERT_TRUE(lp.waitForFinished(20000));
  EXPECT_EQ(lp.exitCode(), 0) << lp.readAllStandardError().toStdString();
  ASSERT_TRUE(server->jobsEnded());
  EXPECT_EQ(stateOf(lpJob), IPP_JOB_COMPLETED);
  const QString printed = server->jobsFolder() + QString("/job-%1.pdf").arg(lpJob);
  EXPECT_EQ(server->jobFiles(), QStringList{QFileInfo(printed).fileName()});
  QFile arrived(printed);
  ASSERT_TRUE(arrived.open(QIODevice::ReadOnly));
  EXPECT_EQ(arrived.readAll(), document);
  server->clearJobs();
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectWholeJob(*server, pages, "the next print");
}

// Notes in the temporary folder that name a job of the server, as a killed run leaves them or as
// the user made them, each for a send told as cancelled: the next start withdraws the job only
// when it is the note's (on its queue, by its title and user, made while its send ran; for a note
// without a job number, the job that bears its mark) and the note holds every value whole and in
// range; any other note is removed and its job, held by lp, stays held.
TEST_F(LeftJobs, ANoteWithdrawsOnlyItsOwnJob) {
  const PrivateTemp temp;
  ASSERT_TRUE(server->addQueue("qxother", PrintServer::Papers::A4A3));
  const QString title = Prog().AppTitle;
  const struct {
    const char* what;
    QStringList lp;
    QStringList note; // values in place of the note's own
    bool withdrawn;
  } cases[] = {
      {"the note's own job", {"-d", "qxtest", "-t", title}, {}, true},
      {"a job on another queue", {"-d", "qxother", "-t", title}, {}, false},
      {"a job of another title", {"-d", "qxtest", "-t", "other"}, {}, false},
      {"a job of another user", {"-U", "someone", "-d", "qxtest", "-t", title}, {}, false},
      {"a job made before the note's send", {"-d", "qxtest", "-t", title},
       {"since=" + QString::number(QDateTime::currentSecsSinceEpoch() + 3600)}, false},
      {"encryption beyond its values", {"-d", "qxtest", "-t", title}, {"encryption=9"}, false},
      {"encryption below its values", {"-d", "qxtest", "-t", title}, {"encryption=-1"}, false},
      {"a port beyond its values", {"-d", "qxtest", "-t", title}, {"port=70000"}, false},
      {"a time that is none", {"-d", "qxtest", "-t", title}, {"since=soon"}, false},
      {"no number, the job of its mark", {"-d", "qxtest", "-t", "other", "-o", "job-uuid=" + kMark}, {"id=0"}, true},
      {"no number, a job of another mark", {"-d", "qxtest", "-t", title}, {"id=0"}, false},
      {"no number, the mark on another queue", {"-d", "qxother", "-t", title, "-o", "job-uuid=" + kMark}, {"id=0"}, false},
      {"neither number nor mark", {"-d", "qxtest", "-t", title, "-o", "job-uuid=" + kMark}, {"id=0", "uuid="}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int job = lp(c.lp + QStringList{"-H", "indefinite"});
    ASSERT_GT(job, 0);
    leaveNote(temp, "qxmok-job-Ab3xYz", noteValues(server->socket(), "qxtest", job, c.note));
    startAndWait();
    EXPECT_EQ(stateOf(job), c.withdrawn ? IPP_JOB_CANCELED : IPP_JOB_HELD);
    EXPECT_EQ(notes(temp), QStringList());
    ASSERT_TRUE(server->run("cancel", {"-a", "-x"}));
  }
}

// Notes that are no regular file a run writes, beside a note a killed run left: a pipe (a read of it
// would wait for a writer for good), a link to a note naming a held job, a file larger than any note.
// The next start's withdrawal waits on none and follows no link: it withdraws the left note's job,
// the held one stays, and every note goes.
TEST_F(LeftJobs, ANoteThatIsNoRegularFileHoldsUpNoStart) {
  const PrivateTemp temp;
  const QString title = Prog().AppTitle;
  const int held = lp({"-d", "qxtest", "-t", title, "-H", "indefinite"});
  const int left = lp({"-d", "qxtest", "-t", title, "-H", "indefinite"});
  ASSERT_GT(held, 0);
  ASSERT_GT(left, held);
  leaveNote(temp, "qxmok-job-Aa1111", noteValues(server->socket(), "qxtest", left));
  leaveNote(temp, "qxmok-job-Bb2222", noteValues(server->socket(), "qxtest", held));
  const QString pipe = temp.path + "/qxmok-job-Cc3333/job", linked = temp.path + "/qxmok-job-Dd4444/job";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(pipe).path()));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(linked).path()));
  ASSERT_TRUE(QFile::rename(temp.path + "/qxmok-job-Bb2222", dat + "elsewhere"));
  ASSERT_TRUE(QFile::link(dat + "elsewhere/job", linked));
  const QString large = temp.path + "/qxmok-job-Ee5555/job";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(large).path()));
  writeBytes(large, ((noteValues(server->socket(), "qxtest", held).join('\n') + '\n').toUtf8() + QByteArray(8192, '\n')));
  startAndWait();
  // A read left waiting on the pipe is let go, for the test to end.
  const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0) ::close(writer);
  EXPECT_EQ(stateOf(left), IPP_JOB_CANCELED);
  EXPECT_EQ(stateOf(held), IPP_JOB_HELD);
  EXPECT_TRUE(eventually([&] { return notes(temp).isEmpty(); })) << notes(temp).join(' ').toStdString();
  EXPECT_TRUE(QFileInfo::exists(dat + "elsewhere/job"));
}

// A print killed while its document was on its way leaves its job waiting for the document. While
// the server's address answers as no print system does (HTTP 404, as a web server there would),
// the next start keeps the note and the job stays; once the print system answers there again, the
// next start withdraws the job. A print given up while the server answers so keeps trying until the
// print system answers, and withdraws its job then.
TEST_F(LeftJobs, AJobIsWithdrawnOnlyOnceAPrintSystemAnswers) {
  const PrivateTemp temp;
  SlowLink link(server->socket());
  ASSERT_TRUE(link.running());
  killWhileSending(link);
  const int killedJob = lastId();
  ASSERT_EQ(notes(temp).size(), 1);
  link.answerAsNoPrintSystem(true);
  startAndWait();
  EXPECT_GT(link.notFoundAnswers(), 0);
  EXPECT_EQ(stateOf(killedJob), IPP_JOB_HELD);
  EXPECT_EQ(notes(temp).size(), 1);
  link.answerAsNoPrintSystem(false);
  startAndWait();
  EXPECT_EQ(stateOf(killedJob), IPP_JOB_CANCELED);
  EXPECT_EQ(notes(temp), QStringList());

  // The print's own withdrawal: ｷｬﾝｾﾙ while the server is stopped at Create-Job.
  cancelAtCreateJob(link, [&] { link.answerAsNoPrintSystem(true); });
  const int answers = link.notFoundAnswers();
  server->resume(); // the job is created, and its withdrawal meets no print system
  ASSERT_TRUE(eventually([&] { return link.notFoundAnswers() >= answers + 2; }));
  const int givenUpJob = lastId();
  EXPECT_EQ(stateOf(givenUpJob), IPP_JOB_HELD);
  EXPECT_EQ(notes(temp).size(), 1);
  link.answerAsNoPrintSystem(false);
  EXPECT_TRUE(eventually([&] { return stateOf(givenUpJob) == IPP_JOB_CANCELED; }));
  EXPECT_TRUE(eventually([&] { return notes(temp).isEmpty(); })) << notes(temp).join(' ').toStdString();
  EXPECT_TRUE(server->jobFiles().isEmpty());
}

// A queue whose server lets no one cancel a job: a print cancelled while the server is stopped at
// Create-Job cannot withdraw the job it made once the server goes on, and leaves its note; the job
// waits for a document it never gets. Once jobs may be cancelled there, the next start withdraws it.
TEST_F(LeftJobs, AJobTheServerWillNotLetGoIsLeftToTheNextStart) {
  const PrivateTemp temp;
  ASSERT_TRUE(server->usePolicy("qxtest", "nocancel"));
  SlowLink link(server->socket());
  ASSERT_TRUE(link.running());
  cancelAtCreateJob(link);
  server->resume();
  ASSERT_TRUE(eventually([&] { return server->jobsKnown() == 1 && ProgramThreadsRunning() == 0; }));
  const int job = lastId();
  EXPECT_EQ(stateOf(job), IPP_JOB_HELD);
  EXPECT_EQ(notes(temp).size(), 1);
  ASSERT_TRUE(server->usePolicy("qxtest", "default"));
  startAndWait();
  EXPECT_EQ(stateOf(job), IPP_JOB_CANCELED);
  EXPECT_EQ(notes(temp), QStringList());
  EXPECT_TRUE(server->jobFiles().isEmpty());
}

// Notes of jobs left on two servers: five on a server that is stopped, one on the test's own. The
// next start withdraws the job on the server that answers at once, whatever the order of the notes;
// the stopped server holds up its withdrawal for one time limit, not one for each of its notes, and
// keeps them. Once it goes on, the next start withdraws its five jobs.
TEST_F(LeftJobs, AStoppedServerHoldsUpNoOtherServersNotes) {
  const PrivateTemp temp;
  PrintServer far("qxfar", false);
  ASSERT_TRUE(far.failed().isEmpty()) << far.failed().toStdString();
  qputenv("CUPS_SERVER", QFile::encodeName(server->socket())); // the program's own server stays the test's
  cupsSetServer(nullptr);
  const QString title = Prog().AppTitle;
  QList<int> farJobs;
  for (int i = 0; i < 5; ++i) {
    farJobs.append(lp({"-d", "qxfar", "-t", title, "-H", "indefinite"}, &far));
    ASSERT_GT(farJobs.back(), 0);
    leaveNote(temp, QString("qxmok-job-far%1xy").arg(i), noteValues(far.socket(), "qxfar", farJobs.back()));
  }
  const int nearJob = lp({"-d", "qxtest", "-t", title, "-H", "indefinite"});
  ASSERT_GT(nearJob, 0);
  leaveNote(temp, "qxmok-job-nearxy", noteValues(server->socket(), "qxtest", nearJob));

  far.stall();
  QElapsedTimer since;
  since.start();
  start(dat + "r.MOK");
  EXPECT_TRUE(eventually([&] { return stateOf(nearJob) == IPP_JOB_CANCELED; }));
  EXPECT_LT(since.elapsed(), 10000);
  EXPECT_TRUE(eventually([] { return ProgramThreadsRunning() == 0; }, 60)); // one time limit, not five
  EXPECT_EQ(notes(temp).size(), 5) << notes(temp).join(' ').toStdString();

  far.resume();
  startAndWait();
  for (int job : farJobs) EXPECT_EQ(stateOf(far, job), IPP_JOB_CANCELED) << job;
  EXPECT_EQ(notes(temp), QStringList());
}

// Notes of jobs left on seven servers: one on each of six servers that hang (they take connections
// and answer nothing, as stopped servers do) and one on the test's own, the last the start comes
// to. The next start withdraws the job on the server that answers at once, however many servers
// hang beside it; theirs stay for the next time.
TEST_F(LeftJobs, HungServersHoldUpNoOtherServersNotes) {
  const PrivateTemp temp;
  const QTemporaryDir sockets;
  std::vector<std::unique_ptr<HungServer>> hung;
  QList<QStringList> left;
  for (int i = 0; i < 6; ++i) {
    const QString socket = sockets.path() + QString("/hung%1").arg(i);
    hung.push_back(std::make_unique<HungServer>(socket));
    ASSERT_TRUE(hung.back()->listening()) << socket.toStdString();
    left.append(noteValues(socket, "qxhung", 1));
  }
  const int job = lp({"-d", "qxtest", "-t", Prog().AppTitle, "-H", "indefinite"});
  ASSERT_GT(job, 0);
  left.append(noteValues(server->socket(), "qxtest", job));
  ASSERT_NO_FATAL_FAILURE(leaveNotesLastOneLast(temp, left));

  QElapsedTimer since;
  since.start();
  start(dat + "r.MOK");
  EXPECT_TRUE(eventually([&] { return stateOf(job) == IPP_JOB_CANCELED; }, 10));
  EXPECT_LT(since.elapsed(), 10000);
  hung.clear(); // the hung servers go: the withdrawals that wait on them end
  EXPECT_TRUE(eventually([] { return ProgramThreadsRunning() == 0; }, 60));
  EXPECT_EQ(notes(temp).size(), 6) << notes(temp).join(' ').toStdString();
}
