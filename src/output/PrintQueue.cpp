#include "output/PrintQueue.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cups/cups.h>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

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
  const QString said = QString::fromUtf8(cupsLastErrorString());
  return said.isEmpty() || succeeded(cupsLastError()) ? QStringLiteral("印刷ｼｽﾃﾑがｼﾞｮﾌﾞを受け付けませんでした") : said;
}

using Clock = std::chrono::steady_clock;
constexpr auto kNoAnswer = std::chrono::seconds(30);       // a server silent this long is not answering
constexpr auto kWithdrawWithin = std::chrono::minutes(10); // from the start of the send
constexpr double kCheckEvery = 0.25;                       // seconds between the checks while libcups waits
constexpr int kTurnMs = 50;                                // the window's turns while the job is sent

std::atomic<bool> exiting{false};

// One job being sent, shared by the window's thread and the thread that talks to the server.
struct Send {
  enum Outcome { Sending, Ended, Cancelled, TimedOut };

  Send(const QString& pdf, const QueueJob& job)
      : pdf(pdf), job(job), server(cupsServer()), port(ippPort()), encryption(cupsEncryption()) {}

  const QString pdf;
  const QueueJob job;
  // Where the print system is, as the window's thread sees it (libcups keeps it per thread).
  const QByteArray server;
  const int port;
  const http_encryption_t encryption;
  const Clock::time_point withdrawBy = Clock::now() + kWithdrawWithin;

  std::atomic<int> outcome{Sending};
  // How it ended, written before the outcome turns Ended: the box's text, or memory ran short.
  QString told;
  bool shortOfMemory = false;
  std::atomic<Clock::rep> lastMove{Clock::now().time_since_epoch().count()};
  std::atomic<bool> patient{false};  // an answer awaited even after the send was given up
  // What stops httpConnect2 (its cancel flags): the send given up, the program's exit.
  alignas(std::atomic_ref<int>::required_alignment) int stopSending = 0;
  alignas(std::atomic_ref<int>::required_alignment) int stopAll = 0;

  void moved() { lastMove = Clock::now().time_since_epoch().count(); }
  bool givenUp() const { return outcome == Cancelled || outcome == TimedOut; }
  void giveUp(Outcome why) {
    int sending = Sending;
    if (outcome.compare_exchange_strong(sending, why)) std::atomic_ref<int>(stopSending).store(1);
  }
  void checkTime() {
    if (Clock::now() - Clock::time_point(Clock::duration(lastMove)) > kNoAnswer) giveUp(TimedOut);
  }
  // Ends the send with the box's text (empty: the job was taken); false when it was given up first.
  bool end(const QString& why) {
    told = why;
    int sending = Sending;
    return outcome.compare_exchange_strong(sending, Ended);
  }
  // Whether libcups goes on waiting for the server: while the job is sent, and once it was given
  // up or failed, for an answer that names the job to withdraw or withdraws it, within a bound.
  bool keepWaiting() {
    if (exiting) return false;
    checkTime();
    return outcome == Sending || (patient && Clock::now() < withdrawBy);
  }
};

int keepWaiting(http_t*, void* send) { return static_cast<Send*>(send)->keepWaiting(); }

// A connection to the server whose every wait asks the send whether to go on.
Connection connectServer(Send& send, int* stop) {
  http_t* http = httpConnect2(send.server.constData(), send.port, nullptr, AF_UNSPEC, send.encryption, 1,
                              int(std::chrono::milliseconds(kNoAnswer).count()), stop);
  if (http) httpSetTimeout(http, kCheckEvery, keepWaiting, &send);
  return Connection(http);
}

// Lets a job held while its document was sent print.
bool release(http_t* http, int id) {
  ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
               QByteArray("ipp://localhost/jobs/" + QByteArray::number(id)).constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippDelete(cupsDoRequest(http, request, "/jobs/"));
  return succeeded(cupsLastError());
}

// Cancels a job that must not print, on connections of its own, as soon as the server answers.
void withdraw(Send& send, const QByteArray& queue, int id) {
  send.patient = true;
  while (!exiting && Clock::now() < send.withdrawBy) {
    if (const Connection connection = connectServer(send, &send.stopAll)) {
      const ipp_status_t status = cupsCancelJob2(connection.get(), queue.constData(), id, 0);
      if (status != IPP_STATUS_ERROR_INTERNAL && status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return;
    }
    for (int i = 0; i < 4 && !exiting; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
}

// Sends the job; empty when the queue took it whole, else the box's text (nothing once the send
// was given up). pending: a job created but not taken whole, left to be withdrawn.
QString sendJob(Send& send, int& pending) {
  const QueueJob& job = send.job;
  QFile file(send.pdf);
  if (!file.open(QIODevice::ReadOnly)) return failure(job.queue, file.errorString());
  const Connection connection = connectServer(send, &send.stopSending);
  if (!connection) return failure(job.queue, QStringLiteral("印刷ｼｽﾃﾑ（CUPS）に接続できません"));
  http_t* http = connection.get();
  const QByteArray queue = job.queue.toUtf8();
  const QByteArray title = job.title.toUtf8();
  QList<cups_option_t> options;
  for (const JobOption& option : job.options)
    options.append(cups_option_t{const_cast<char*>(option.first.constData()), const_cast<char*>(option.second.constData())});
  // The job is held until its whole document was taken, unless the user chose a hold of his own.
  const auto chosenHold = std::find_if(options.begin(), options.end(),
                                       [](const cups_option_t& o) { return qstrcmp(o.name, "job-hold-until") == 0; });
  const bool hold = chosenHold == options.end() || qstrcmp(chosenHold->value, "no-hold") == 0;
  if (chosenHold == options.end())
    options.append(cups_option_t{const_cast<char*>("job-hold-until"), const_cast<char*>("indefinite")});
  else if (hold)
    chosenHold->value = const_cast<char*>("indefinite");
  send.patient = true; // the answer names the job, also to withdraw it
  const int id = cupsCreateJob(http, queue.constData(), title.constData(), int(options.size()), options.data());
  send.patient = false;
  pending = id;
  if (send.givenUp()) return {};
  if (id == 0) return failure(job.queue, why(http, queue, lastError()));

  send.moved();
  http_status_t status =
      cupsStartDocument(http, queue.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1);
  QByteArray piece(kPiece, Qt::Uninitialized);
  bool read = true;
  while (status == HTTP_STATUS_CONTINUE) {
    send.moved();
    const qint64 got = file.read(piece.data(), kPiece);
    if (got <= 0) {
      read = got == 0;
      break;
    }
    status = cupsWriteRequestData(http, piece.constData(), size_t(got));
  }
  if (status == HTTP_STATUS_CONTINUE && read && succeeded(cupsFinishDocument(http, queue.constData())) &&
      (!hold || release(http, id))) {
    pending = 0;
    return {};
  }
  if (send.givenUp()) return {};
  const QString said = lastError();
  httpFlush(http); // what is left of the request or its answer
  const QString reason = read ? why(http, queue, said) : file.errorString();
  if (cupsCancelJob2(http, queue.constData(), id, 0) == IPP_STATUS_OK) pending = 0;
  return failure(job.queue, reason);
}

// The thread of a send: a job cancelled, given up or failed and not withdrawn yet is withdrawn.
void run(Send& send) {
  int pending = 0;
  try {
    send.end(sendJob(send, pending));
  } catch (const std::bad_alloc&) {
    send.shortOfMemory = true;
    send.end({});
  }
  try {
    if (pending) withdraw(send, send.job.queue.toUtf8(), pending);
  } catch (const std::bad_alloc&) {
    // the job stays held: it never prints
  }
}

// The threads of the sends, each running on its own. The program's exit stops them and waits
// a little for them to end (they check four times a second whether to go on); one that libcups
// holds longer, in a lookup of its own on a connection of its own, is left to the exit.
class Senders {
public:
  // Throws std::system_error when no thread can be started.
  void start(const std::shared_ptr<Send>& send) {
    const std::lock_guard lock(mutex_);
    std::erase_if(sends_, [](const std::weak_ptr<Send>& s) { return s.expired(); });
    std::thread([this, send] {
      run(*send);
      const std::lock_guard ended(mutex_);
      --running_;
      allEnded_.notify_all();
    }).detach();
    ++running_;
    sends_.push_back(send);
  }
  void stopAll() {
    exiting = true;
    std::unique_lock lock(mutex_);
    for (const std::weak_ptr<Send>& s : sends_)
      if (const std::shared_ptr<Send> send = s.lock()) {
        std::atomic_ref<int>(send->stopSending).store(1);
        std::atomic_ref<int>(send->stopAll).store(1);
      }
    allEnded_.wait_for(lock, std::chrono::seconds(1), [this] { return running_ == 0; });
  }

private:
  std::mutex mutex_;
  std::condition_variable allEnded_;
  int running_ = 0;
  std::vector<std::weak_ptr<Send>> sends_;
};

// Kept to the very end of the program, for a thread that is still at work when it exits.
Senders& senders() {
  static Senders* const all = [] {
    auto* made = new Senders;
    std::atexit([] { senders().stopAll(); });
    return made;
  }();
  return *all;
}

} // namespace

SendEnd SendPdfToQueue(const QString& pdf, const QueueJob& job, const std::function<bool(int msec)>& wait) {
  std::shared_ptr<Send> send;
  try {
    send = std::make_shared<Send>(pdf, job);
    senders().start(send);
  } catch (const std::exception&) { // std::bad_alloc, or std::system_error: no room for a thread
    return {false, true, {}};
  }
  for (;;) {
    send->checkTime();
    switch (send->outcome) {
    case Send::Ended: return {false, send->shortOfMemory, send->told};
    case Send::Cancelled: return {true, false, {}};
    case Send::TimedOut: return {false, false, failure(job.queue, QStringLiteral("印刷ｼｽﾃﾑ（CUPS）が応答しません"))};
    default: break;
    }
    if (!wait(kTurnMs)) send->giveUp(Send::Cancelled);
  }
}
