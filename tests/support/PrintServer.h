#pragma once
// A print server of the test's own: cupsd on a private socket in a temporary folder, with a
// queue (the server's default printer unless told) whose backend writes each job it is given
// into a folder, with the job's copies and options beside it; more queues and instances may be
// added. The program (libcups and Qt's print support) is pointed at it through CUPS_SERVER while
// the server lives. A test may stall the server and let it go on; it is ended when the server
// object goes, also when the test fails, and with the test process if that dies.
#include <QDir>
#include <QFile>
#include <QMarginsF>
#include <QProcess>
#include <QSizeF>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

class PrintServer {
public:
  // The papers a queue's driver offers, A4 its default.
  enum class Papers { A4A3, A4Letter };

  // policies: further <Policy> sections of the server, for queues set to use them (usePolicy);
  // onLoopback: it also listens on a free port of 127.0.0.1, as a server reached over the network.
  explicit PrintServer(const QString& queue, bool isDefault = true, const QByteArray& policies = {},
                       bool onLoopback = false)
      : queue_(queue), isDefault_(isDefault), policies_(policies), port_(onLoopback ? freePort() : 0) {
    cupsd_ = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (cupsd_.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()) {
      missing_ = QStringLiteral("cupsd or lpadmin is not installed (cups-daemon, cups-client)");
      return;
    }
    if (!QFile::exists(QStringLiteral("/usr/lib/cups/daemon/cups-exec"))) {
      missing_ = QStringLiteral("cups-exec of cups-daemon is not installed");
      return;
    }
    start();
  }
  ~PrintServer() { stop(); }
  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;

  // Why no server runs: a tool that is not installed (the test skips) or a start that failed.
  QString missing() const { return missing_; }
  QString failed() const { return failed_; }

  // Runs a tool of the print system (lpadmin, cupsreject, ...) against this server.
  bool run(const QString& tool, const QStringList& args) const {
    QProcess p;
    start(p, tool, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // Starts one that goes on beside the test (lp reading its standard input).
  void start(QProcess& p, const QString& tool, const QStringList& args) const {
    p.setProcessEnvironment(env());
    p.start(tool, args);
  }

  // Installs the queue (again), as the server's default printer unless told otherwise.
  bool addQueue() const { return addQueue(queue_, Papers::A4A3, isDefault_); }
  // Installs another queue whose jobs arrive in the same folder.
  bool addQueue(const QString& name, Papers papers, bool isDefault = false) const {
    const QString ppd = dir_.path() + (papers == Papers::A4A3 ? QStringLiteral("/a4a3.ppd") : QStringLiteral("/a4letter.ppd"));
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                           "qxjobs:" + jobsFolder(), QStringLiteral("-P"), ppd}) &&
           (!isDefault || run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}));
  }
  // A paper of a driver the test writes: its name, its width and height in points and the points
  // it cannot print on at its left, top, right and bottom edges, the paper the way up it is defined.
  struct DriverPaper {
    QByteArray key;
    QSizeF size;
    QMarginsF edge;
  };
  // Installs another queue, its jobs arriving in the same folder, whose driver defines those papers
  // (the first its default) and says which way it turns a landscape page ("Plus90", "Minus90"; it
  // says nothing when empty); it takes PDF as it is.
  bool addQueue(const QString& name, const std::vector<DriverPaper>& papers, const QByteArray& landscape = {}) {
    const QString file = dir_.path() + u'/' + name + QStringLiteral(".ppd");
    return write(name + QStringLiteral(".ppd"), driver(papers, landscape)) &&
           run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                           "qxjobs:" + jobsFolder(), QStringLiteral("-P"), file});
  }
  // An instance of a queue with options of its own ("name=value"), kept as `lpoptions -p
  // queue/instance -o ...` keeps it, in the settings folder libcups of the test reads
  // (CUPS_SERVERROOT, a folder of the test's own); it goes with the server.
  bool addInstance(const QString& instance, const QStringList& options) {
    QFile f(lpoptions());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray line = "Dest " + (instance + u' ' + options.join(u' ')).toUtf8() + '\n';
    instances_ = f.write(line) == line.size();
    return instances_;
  }

  // Sets the queue to the named policy of the server's.
  bool usePolicy(const QString& queue, const QString& policy) const {
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-o"), "printer-op-policy=" + policy});
  }

  // Where the server listens: its socket, and its address on the loopback (when asked).
  QString socket() const { return dir_.path() + QStringLiteral("/cups.sock"); }
  QString loopback() const { return port_ ? QStringLiteral("127.0.0.1:%1").arg(port_) : QString(); }

  // Stops the server as a server that hangs would (SIGSTOP), and lets it go on (SIGCONT). A
  // stopped server still takes connections and requests, and answers none. The stop has taken
  // hold when stall returns: the server reads nothing more.
  void stall() const { Stall(pid_); }
  void resume() const { ::kill(pid_, SIGCONT); }
  // The same for the server whose process is pid, from a child of the test.
  static void Stall(pid_t pid) {
    ::kill(pid, SIGSTOP);
    for (int i = 0; i < 400 && !stopped(pid); ++i) QThread::msleep(5);
  }
  pid_t pid() const { return pid_; }

  // A job as the server tells it.
  struct Job {
    int id = 0;
    ipp_jstate_t state = IPP_JOB_PENDING;
    int priority = 0;
    QString title;
  };
  // The jobs the server knows of, in any state (pending, held, printed, cancelled, ...), asked on
  // a connection of the test's own, straight to the server.
  QList<Job> jobs(int which = CUPS_WHICHJOBS_ALL) const {
    QList<Job> list;
    http_t* http = httpConnect2(QFile::encodeName(socket()).constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER,
                                1, 5000, nullptr);
    if (!http) return list;
    cups_job_t* all = nullptr;
    const int n = cupsGetJobs2(http, &all, nullptr, 0, which);
    for (int i = 0; i < n; ++i) list.append(Job{all[i].id, all[i].state, all[i].priority, QString::fromUtf8(all[i].title)});
    cupsFreeJobs(n, all);
    httpClose(http);
    return list;
  }
  int jobsKnown() const { return int(jobs().size()); }
  // The jobs held on the server, waiting to be let go.
  int jobsHeld() const {
    const QList<Job> active = jobs(CUPS_WHICHJOBS_ACTIVE);
    return int(std::count_if(active.begin(), active.end(), [](const Job& job) { return job.state == IPP_JOB_HELD; }));
  }
  // The jobs not ended yet (pending, held or printing).
  int jobsActive() const { return int(jobs(CUPS_WHICHJOBS_ACTIVE).size()); }
  // The priority the server gave the job of that id; -1 when it knows no such job.
  int jobPriority(int id) const {
    for (const Job& job : jobs())
      if (job.id == id) return job.priority;
    return -1;
  }
  // Waits until every job the server knows of has ended; false after 30 s.
  bool jobsEnded() const {
    for (int i = 0; i < 300; ++i) {
      if (jobsActive() == 0) return true;
      QThread::msleep(100);
    }
    return false;
  }
  // The files of the jobs the backend was given: job-<id>.pdf, with job-<id>.args holding the
  // job's copies, options and queue on three lines.
  QString jobsFolder() const { return dir_.path() + QStringLiteral("/jobs"); }
  QStringList jobFiles() const { return QDir(jobsFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); }
  void clearJobs() const {
    for (const QString& name : QDir(jobsFolder()).entryList(QDir::Files)) QFile::remove(jobsFolder() + u'/' + name);
  }

private:
  // Whether the process is stopped (state T of /proc/<pid>/stat).
  static bool stopped(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "T";
  }
  QProcessEnvironment env() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("CUPS_SERVER"), socket());
    return e;
  }
  bool answers() const {
    http_t* http = httpConnect2(QFile::encodeName(socket()).constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER,
                                1, 1000, nullptr);
    if (http) httpClose(http);
    return http != nullptr;
  }
  bool write(const QString& name, const QByteArray& text, QFile::Permissions mode = {}) {
    QFile f(dir_.path() + u'/' + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return false;
    f.close();
    return !mode || f.setPermissions(mode);
  }

  void start() {
    const QString d = dir_.path();
    for (const char* sub : {"bin/backend", "bin/filter", "spool/temp", "log", "cache", "state", "jobs"})
      QDir().mkpath(d + u'/' + QLatin1String(sub));
    // The backend only its owner may use: a cupsd of root runs such a backend as root (not as
    // user lp, who may not enter the test's folder), a cupsd of an ordinary user as that user.
    const bool written =
        QFile::link(QStringLiteral("/usr/lib/cups/daemon"), d + QStringLiteral("/bin/daemon")) &&
        write(QStringLiteral("cupsd.conf"), "Listen " + QFile::encodeName(socket()) +
                                                (port_ ? "\nListen " + loopback().toLatin1() : QByteArray()) +
                                                "\nLogLevel warn\nBrowsing Off\nDefaultEncryption Never\n"
                                                "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                                "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n"
                                                "</Limit>\n</Policy>\n" + policies_) &&
        write(QStringLiteral("cups-files.conf"), files()) &&
        write(QStringLiteral("bin/backend/qxjobs"), kBackend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
        write(QStringLiteral("a4a3.ppd"), ppd("<</PageSize[842 1191]/ImagingBBox null>>setpagedevice", "A3/A3", "842 1191")) &&
        write(QStringLiteral("a4letter.ppd"), ppd("<</PageSize[612 792]/ImagingBBox null>>setpagedevice", "Letter/US Letter", "612 792"));
    if (!written) {
      failed_ = QStringLiteral("the server's files could not be written in ") + d;
      return;
    }
    server_.setProcessEnvironment(env());
    // SIGKILL ends a stalled server too, which would keep a SIGTERM pending.
    server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(cupsd_, {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                           QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
    if (!server_.waitForStarted()) {
      failed_ = QStringLiteral("cupsd did not start");
      return;
    }
    pid_ = pid_t(server_.processId());
    bool up = false;
    for (int i = 0; i < 100 && !up && server_.state() == QProcess::Running; ++i) {
      up = answers();
      if (!up) QThread::msleep(100);
    }
    if (!up || !addQueue()) {
      QFile log(d + QStringLiteral("/log/error_log"));
      failed_ = QStringLiteral("cupsd did not answer or took no queue (") +
                (server_.state() == QProcess::Running ? QStringLiteral("running") : QStringLiteral("ended")) +
                QStringLiteral("); its log:\n") + (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString());
      return;
    }
    savedServer_ = qgetenv("CUPS_SERVER");
    pointed_ = true;
    qputenv("CUPS_SERVER", QFile::encodeName(socket()));
    cupsSetServer(nullptr); // libcups reads CUPS_SERVER afresh, as at a start
  }

  QString lpoptions() const { return qEnvironmentVariable("CUPS_SERVERROOT") + QStringLiteral("/lpoptions"); }

  void stop() {
    if (instances_) QFile::remove(lpoptions());
    if (pointed_) {
      if (savedServer_.isNull())
        qunsetenv("CUPS_SERVER");
      else
        qputenv("CUPS_SERVER", savedServer_);
      cupsSetServer(nullptr);
    }
    if (server_.state() != QProcess::NotRunning) {
      resume(); // a stopped server ends only once it goes on
      server_.terminate();
      if (!server_.waitForFinished(10000)) {
        server_.kill();
        server_.waitForFinished(5000);
      }
    }
  }

  QByteArray files() const {
    const QByteArray d = QFile::encodeName(dir_.path());
    return "ServerRoot " + d + "\nServerBin " + d + "/bin\nStateDir " + d + "/state\nCacheDir " + d +
           "/cache\nRequestRoot " + d + "/spool\nTempDir " + d + "/spool/temp\nAccessLog " + d +
           "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d + "/log/page_log\n";
  }

  // Each job as a file, named by its id, with its copies, options and queue; a file appears whole.
  static constexpr const char* kBackend =
      "#!/bin/sh\n"
      "[ $# -eq 0 ] && { echo 'direct qxjobs \"Unknown\" \"test jobs\"'; exit 0; }\n"
      "dir=${DEVICE_URI#qxjobs:}\n"
      "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$dir/job-$1.part\" || exit 1\n"
      "printf '%s\\n' \"$4\" \"$5\" \"$PRINTER\" > \"$dir/job-$1.args\"\n"
      "mv \"$dir/job-$1.part\" \"$dir/job-$1.pdf\"\n";

  // A printer of A4 paper (its default) and one other, both sides, that takes PDF as it is.
  static QByteArray ppd(const char* code, const char* paper, const char* dimension) {
    return QByteArray(
               "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"QXTEST.PPD\"\n*Manufacturer: \"QX-MOK\"\n"
               "*Product: \"(Test Queue)\"\n*ModelName: \"QX-MOK Test Queue\"\n*ShortNickName: \"QX-MOK Test Queue\"\n"
               "*NickName: \"QX-MOK Test Queue\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
               "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
               "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 -\"\n"
               "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
               "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
               "*PageSize PAPER: \"CODE\"\n*CloseUI: *PageSize\n"
               "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
               "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
               "*PageRegion PAPER: \"CODE\"\n*CloseUI: *PageRegion\n"
               "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n*ImageableArea PAPER: \"0 0 DIMENSION\"\n"
               "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n*PaperDimension PAPER: \"DIMENSION\"\n"
               "*OpenUI *Duplex/2-Sided Printing: PickOne\n*OrderDependency: 10 AnySetup *Duplex\n*DefaultDuplex: None\n"
               "*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
               "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
               "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n*CloseUI: *Duplex\n"
               "*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n")
        .replace("PAPER", paper)
        .replace("CODE", code)
        .replace("DIMENSION", dimension);
  }

  static QByteArray driver(const std::vector<DriverPaper>& papers, const QByteArray& landscape) {
    const auto n = [](double v) { return QByteArray::number(v, 'f', 2); };
    QByteArray sizes, regions, areas, dimensions;
    for (const DriverPaper& p : papers) {
      const QByteArray size = n(p.size.width()) + ' ' + n(p.size.height());
      const QByteArray code = "\"<</PageSize[" + size + "]/ImagingBBox null>>setpagedevice\"\n";
      sizes += "*PageSize " + p.key + ": " + code;
      regions += "*PageRegion " + p.key + ": " + code;
      areas += "*ImageableArea " + p.key + ": \"" + n(p.edge.left()) + ' ' + n(p.edge.bottom()) + ' ' +
               n(p.size.width() - p.edge.right()) + ' ' + n(p.size.height() - p.edge.top()) + "\"\n";
      dimensions += "*PaperDimension " + p.key + ": \"" + size + "\"\n";
    }
    const QByteArray first = papers.empty() ? QByteArray() : papers.front().key;
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"QXDRV.PPD\"\n*Manufacturer: \"QX-MOK\"\n"
           "*Product: \"(Test Driver)\"\n*ModelName: \"QX-MOK Test Driver\"\n*ShortNickName: \"QX-MOK Test Driver\"\n"
           "*NickName: \"QX-MOK Test Driver\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
           "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n" +
           (landscape.isEmpty() ? QByteArray() : "*LandscapeOrientation: " + landscape + '\n') +
           "*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 -\"\n"
           "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: " +
           first + '\n' + sizes + "*CloseUI: *PageSize\n*OpenUI *PageRegion: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: " + first + '\n' + regions +
           "*CloseUI: *PageRegion\n*DefaultImageableArea: " + first + '\n' + areas + "*DefaultPaperDimension: " +
           first + '\n' + dimensions + "*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";
  }

  // A port of the loopback that no one uses now.
  static int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0;
    if (fd >= 0) ::close(fd);
    return bound ? ntohs(addr.sin_port) : 0;
  }

  QString queue_;
  bool isDefault_ = true;
  QByteArray policies_;
  int port_ = 0;
  bool instances_ = false;
  QString cupsd_;
  QString missing_, failed_;
  QTemporaryDir dir_;
  QProcess server_;
  pid_t pid_ = 0;
  QByteArray savedServer_;
  bool pointed_ = false;
};
