#include "output/PrintQueue.h"

#include "output/CupsLink.h"
#include "output/JobNote.h"
#include "output/PrintThreads.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cups/cups.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr qint64 kPiece = 64 * 1024; // bytes sent at a time

bool succeeded(ipp_status_t status) { return status < IPP_STATUS_REDIRECTION_OTHER_SITE; }

QString failure(const QString& queue, const QString& why) {
  return QStringLiteral("ﾌﾟﾘﾝﾀに出力できません。\n") + queue + u'\n' + why;
}

// The text the queue shows for its state, such as the reason it was set to refuse jobs.
QString stateMessage(http_t* http, const cups_dest_t& dest) {
  const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
  if (!uri) return {};
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
  ipp_t* response = cupsDoRequest(http, request, "/");
  QString message;
  if (ipp_attribute_t* found = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
    message = QString::fromUtf8(ippGetString(found, 0, nullptr)).trimmed();
  ippDelete(response);
  return message;
}

// Why the queue did not take the job, given what the print system said to the request that
// failed: its own words unless the queue's state tells more plainly.
QString why(http_t* http, const QByteArray& queue, const QString& said) {
  cups_dest_t* dest = cupsGetNamedDest(http, queue.constData(), nullptr);
  if (!dest) return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? QStringLiteral("ﾌﾟﾘﾝﾀが見つかりません") : said;
  QString reason = said;
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  if (accepting && qstrcmp(accepting, "false") == 0) {
    reason = QStringLiteral("ﾌﾟﾘﾝﾀが印刷を受け付けていません");
    if (const QString message = stateMessage(http, *dest); !message.isEmpty()) reason += u'（' + message + u'）';
  }
  cupsFreeDests(1, dest);
  return reason;
}

QString lastError() {
  if (AsksForPassword(cupsLastError())) return QStringLiteral("印刷ｼｽﾃﾑ（CUPS）がﾕｰｻﾞｰ名とﾊﾟｽﾜｰﾄﾞを求めています");
  const QString said = QString::fromUtf8(cupsLastErrorString());
  return said.isEmpty() || succeeded(cupsLastError()) ? QStringLiteral("印刷ｼｽﾃﾑがｼﾞｮﾌﾞを受け付けませんでした") : said;
}

using Clock = std::chrono::steady_clock;
constexpr auto kWithdrawWithin = std::chrono::minutes(10); // from the start of the send
constexpr int kTurnMs = 50;                                // the window's turns while the job is sent

// The boxes of a send given up once its whole document was handed to the server: the job is
// withdrawn as soon as the server answers, but it may have printed before.
QString mayPrint(const QString& queue, const QString& why) {
  return QStringLiteral("印刷を取り消します。\n") + queue + u'\n' + why +
         QStringLiteral("印刷ﾃﾞｰﾀはすべて送信済みのため、印刷されることがあります。\n"
                        "印刷し直す前にﾌﾟﾘﾝﾀを確認して下さい。");
}

// One job being sent, shared by the window's thread and the thread that talks to the server. The
// send is Sending until the last chunk of its document is about to be written, then Finishing:
// from there the whole document may be at the server. The window's ｷｬﾝｾﾙ and the time limit give
// up a send that is Sending or Finishing, the thread that sends ends it when the server answered:
// whichever moves it on first decides.
struct Send {
  enum Outcome { Sending, Finishing, Ended, Cancelled, TimedOut, CancelledWhole, TimedOutWhole };

  Send(const QString& pdf, const QueueJob& job) : pdf(pdf), job(job), server(CupsServer::Current()) {}
  ~Send() { releaseCut(); }

  const QString pdf;
  const QueueJob job;
  const CupsServer server;
  const Clock::time_point withdrawBy = Clock::now() + kWithdrawWithin;

  std::atomic<int> outcome{Sending};
  // How it ended, written before the outcome turns Ended: the box's text, or memory ran short.
  QString told;
  bool shortOfMemory = false;
  std::atomic<Clock::rep> lastMove{Clock::now().time_since_epoch().count()};
  std::atomic<bool> patient{false}; // an answer awaited even after the send was given up
  // What stops httpConnect2 (its cancel flag): the send given up.
  alignas(std::atomic_ref<int>::required_alignment) int stopSending = 0;

  void moved() { lastMove = Clock::now().time_since_epoch().count(); }
  bool givenUp() const { return outcome >= Cancelled; }
  // Gives the send up (why: Cancelled or TimedOut) unless it ended first; false when it had.
  bool giveUp(Outcome why) {
    int was = outcome;
    while (was == Sending || was == Finishing) {
      const int now = was == Sending ? why : why == Cancelled ? CancelledWhole : TimedOutWhole;
      if (outcome.compare_exchange_weak(was, now)) {
        std::atomic_ref<int>(stopSending).store(1);
        cut();
        return true;
      }
    }
    return false;
  }
  void checkTime() {
    if (Clock::now() - Clock::time_point(Clock::duration(lastMove)) > kNoAnswer) giveUp(TimedOut);
  }
  // The last chunk of the document is to be written; false when the send was given up first.
  bool finishing() {
    int sending = Sending;
    return outcome.compare_exchange_strong(sending, Finishing);
  }
  // Ends the send with the box's text (empty: the job was taken); false when it was given up first.
  bool end(const QString& why) {
    told = why;
    int was = outcome;
    while (was == Sending || was == Finishing)
      if (outcome.compare_exchange_weak(was, Ended)) return true;
    return false;
  }
  // Asked by libcups after a time limit of silence: the send is given up, unless an answer that
  // names the job to withdraw, or withdraws it, is awaited (within a bound).
  bool goOn() {
    if (patient) return Clock::now() < withdrawBy;
    giveUp(TimedOut);
    return false;
  }

  // The connection the document goes on, cut (shut down) as the send is given up: nothing more of
  // the document reaches the server, and libcups, waiting on it, returns at once. A descriptor of
  // the send's own for its socket, so that a cut never meets a descriptor reused meanwhile.
  // False when the send was given up.
  bool holdCut(int fd) {
    const std::lock_guard lock(cutting_);
    if (givenUp()) return false;
    struct stat held {}, now {};
    if (cutFd_ >= 0 && ::fstat(cutFd_, &held) == 0 && ::fstat(fd, &now) == 0 && held.st_ino == now.st_ino) return true;
    if (cutFd_ >= 0) ::close(cutFd_); // libcups connected afresh
    cutFd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return true;
  }
  void releaseCut() {
    const std::lock_guard lock(cutting_);
    if (cutFd_ >= 0) ::close(std::exchange(cutFd_, -1));
  }

private:
  void cut() {
    const std::lock_guard lock(cutting_);
    if (cutFd_ >= 0) ::shutdown(cutFd_, SHUT_RDWR);
  }
  std::mutex cutting_;
  int cutFd_ = -1;
};

CupsConnection connectServer(Send& send) {
  return ConnectCups(send.server, &send.stopSending, [&send] { return send.goOn(); });
}

// Cancels a job that must not print, on connections of its own, as soon as the server answers;
// false when it could not be withdrawn in time.
bool withdraw(Send& send, const QByteArray& queue, int id) {
  send.patient = true;
  while (Clock::now() < send.withdrawBy) {
    if (const CupsConnection connection = ConnectCups(send.server, nullptr, [&send] { return send.goOn(); })) {
      const JobCancel cancelled = CancelJob(connection.get(), queue, id);
      if (cancelled != JobCancel::NoAnswer) return cancelled == JobCancel::Done;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  return false;
}

// Sends the job as the print system's own commands send one: the queue and the user decide
// whether it is held. Empty when the queue took it whole (taken), else the box's text (nothing
// once the send was given up). pending: a job created but not taken whole, left to be withdrawn.
QString sendJob(Send& send, JobNote& note, int& pending, bool& taken) {
  const QueueJob& job = send.job;
  QFile file(send.pdf);
  if (!file.open(QIODevice::ReadOnly)) return failure(job.queue, file.errorString());
  const CupsConnection connection = connectServer(send);
  if (!connection) return failure(job.queue, QStringLiteral("印刷ｼｽﾃﾑ（CUPS）に接続できません"));
  http_t* http = connection.get();
  const QByteArray queue = job.queue.toUtf8();
  const QByteArray title = job.title.toUtf8();
  QList<cups_option_t> options;
  for (const JobOption& option : job.options)
    options.append(cups_option_t{const_cast<char*>(option.first.constData()), const_cast<char*>(option.second.constData())});
  // The job bears the note's mark, by which a note that never heard the job's number names it.
  options.append(cups_option_t{const_cast<char*>("job-uuid"), const_cast<char*>(note.uuid().constData())});
  // Under the print's own options, those the user keeps for the queue (lpoptions) and the
  // queue's defaults, as lp adds them: a user who holds his jobs has this one held too.
  const QByteArray instance = job.instance.toUtf8();
  cups_dest_t* dest = cupsGetNamedDest(http, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
  for (int i = 0; dest && i < dest->num_options; ++i) {
    const char* name = dest->options[i].name;
    if (std::none_of(options.begin(), options.end(), [name](const cups_option_t& o) { return !qstricmp(o.name, name); }))
      options.append(dest->options[i]);
  }
  send.moved();
  send.patient = true; // the answer names the job, also to withdraw it
  const int id = cupsCreateJob(http, queue.constData(), title.constData(), int(options.size()), options.data());
  send.patient = false;
  cupsFreeDests(dest ? 1 : 0, dest);
  pending = id;
  if (id) note.created(id);
  if (send.givenUp()) return {};
  if (id == 0) return failure(job.queue, why(http, queue, lastError()));

  // A document cut short is never taken: the job cannot print without it.
  if (!send.holdCut(httpGetFd(http))) return {};
  send.moved();
  http_status_t status =
      cupsStartDocument(http, queue.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1);
  QByteArray piece(kPiece, Qt::Uninitialized);
  bool read = true;
  while (status == HTTP_STATUS_CONTINUE && send.holdCut(httpGetFd(http))) {
    send.moved();
    const qint64 got = file.read(piece.data(), kPiece);
    if (got <= 0) {
      read = got == 0;
      break;
    }
    status = cupsWriteRequestData(http, piece.constData(), size_t(got));
  }
  if (send.givenUp()) return {};
  if (status == HTTP_STATUS_CONTINUE && read && httpFlushWrite(http) < 0) status = HTTP_STATUS_ERROR;
  if (status == HTTP_STATUS_CONTINUE && read) {
    if (!send.finishing()) return {};
    send.moved();
    const QByteArray resource = "/printers/" + queue;
    ipp_t* answer = cupsGetResponse(http, resource.constData()); // writes the last chunk
    const bool answered = answer != nullptr;
    taken = answered && succeeded(ippGetStatusCode(answer));
    ippDelete(answer);
    if (taken || send.givenUp()) return {};
    // No answer once the whole document was handed over: the server may have it all.
    if (!answered && httpGetStatus(http) < HTTP_STATUS_BAD_REQUEST) {
      if (!RoomForCups()) throw std::bad_alloc(); // the answer could not be read
      send.giveUp(Send::TimedOut);
      return {};
    }
  }
  if (send.givenUp()) return {};
  const QString said = lastError();
  httpFlush(http); // what is left of the request or its answer
  const QString reason = read ? why(http, queue, said) : file.errorString();
  if (CancelJob(http, queue, id) == JobCancel::Done) pending = 0;
  return failure(job.queue, reason);
}

// The thread of a send. A job cancelled, given up or failed and not withdrawn yet is withdrawn;
// one that cannot be in time is left to the next start or print, as are those of ended runs.
void run(Send& send) {
  std::optional<JobNote> note;
  int pending = 0;
  try {
    if (!BeginCupsThread()) throw std::bad_alloc();
    note.emplace(send.server, send.job.queue.toUtf8(), send.job.title.toUtf8());
    bool taken = false;
    const QString told = sendJob(send, *note, pending, taken);
    if (!told.isEmpty() && !RoomForCups()) throw std::bad_alloc();
    // An answer that came after the send was given up does not count: the job is withdrawn.
    if (send.end(told) && taken) pending = 0;
  } catch (const std::bad_alloc&) {
    send.shortOfMemory = true;
    send.end({});
  }
  send.releaseCut();
  if (!note) return;
  try {
    if (pending) {
      note->givenUp();
      if (!withdraw(send, send.job.queue.toUtf8(), pending)) {
        note->leave();
        return;
      }
    }
    note->forget();
    WithdrawLeftJobs();
  } catch (const std::bad_alloc&) {
    note->leave(); // the next start or print withdraws the job
  }
}

} // namespace

void StartWithdrawingLeftJobs() {
  try {
    StartPrintSystemThread(WithdrawLeftJobs);
  } catch (const std::exception&) { // std::system_error or std::bad_alloc
    // no room for a thread: the next print withdraws them
  }
}

SendEnd SendPdfToQueue(const QString& pdf, const QueueJob& job, const std::function<bool(int msec)>& wait) {
  std::shared_ptr<Send> send;
  try {
    send = std::make_shared<Send>(pdf, job);
    StartPrintSystemThread([send] { run(*send); });
  } catch (const std::exception&) { // std::bad_alloc, or std::system_error: no room for a thread
    return {SendEnd::OutOfMemory, {}};
  }
  const QString notAnswering = QStringLiteral("印刷ｼｽﾃﾑ（CUPS）が応答しません");
  bool cancelledLate = false; // ｷｬﾝｾﾙ came once the send had ended
  for (;;) {
    send->checkTime();
    switch (send->outcome) {
    case Send::Ended:
      if (send->shortOfMemory) return {SendEnd::OutOfMemory, {}};
      if (!send->told.isEmpty()) return {SendEnd::Failed, send->told};
      if (cancelledLate)
        return {SendEnd::Taken, QStringLiteral("印刷を取り消せません。\n") + job.queue +
                                    QStringLiteral("\n印刷ｼｽﾃﾑ（CUPS）がすでに印刷を受け付けました")};
      return {SendEnd::Taken, {}};
    case Send::Cancelled: return {SendEnd::Cancelled, {}};
    case Send::TimedOut: return {SendEnd::Failed, failure(job.queue, notAnswering)};
    case Send::CancelledWhole: return {SendEnd::MayPrint, mayPrint(job.queue, {})};
    case Send::TimedOutWhole: return {SendEnd::MayPrint, mayPrint(job.queue, notAnswering + u'\n')};
    default: break;
    }
    // Memory that runs short in a turn of the window never leaves the send behind: it goes on, and
    // what is told is how it ended.
    bool goOn = true;
    try {
      goOn = wait(kTurnMs);
    } catch (const std::bad_alloc&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kTurnMs));
    }
    if (!goOn && !send->giveUp(Send::Cancelled)) cancelledLate = true;
  }
}
