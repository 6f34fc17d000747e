#pragma once
// A link between the program and the test's print server, as a distant or busy server is reached:
// it passes on what each side says, and may hold back the rest of each answer after its headers
// for a while (a server that pauses in the middle of its answers), hold back the answers to one
// operation (a server that took the request and never answered), drop the connection once a
// document was passed on whole (a server gone before it answered), answer every request itself
// as a server that is no print system does, or pass on the documents the program sends at a
// trickle (a slow line, on which a document takes its time). It reads the
// program's requests as they pass, so that a test can act as each request of the send reaches the
// server (stall the server there) and count what of the documents reached it. Like a server that
// does not read, it takes no more from the program while much of what it said waits to be passed
// on. The program is pointed at it (CUPS_SERVER) while it lives.
#include "support/QuietFork.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cups/cups.h>
#include <fcntl.h>
#include <functional>
#include <list>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

class SlowLink {
public:
  explicit SlowLink(const QString& serverSocket) : server_(QFile::encodeName(serverSocket)) {
    listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = address(QFile::encodeName(socket()));
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 16) != 0 || ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
      return;
    saved_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(socket()));
    cupsSetServer(nullptr);
    thread_ = std::thread([this] { relay(); });
    NameTestThread(thread_, "qx-link");
    while (!started_) std::this_thread::yield(); // a fork meanwhile never meets it starting
  }
  ~SlowLink() {
    if (thread_.joinable()) {
      stop_ = true;
      (void)!::write(wake_[1], "x", 1);
      thread_.join();
      qputenv("CUPS_SERVER", saved_);
      cupsSetServer(nullptr);
    }
    for (int fd : {listen_, wake_[0], wake_[1]})
      if (fd >= 0) ::close(fd);
  }
  SlowLink(const SlowLink&) = delete;
  SlowLink& operator=(const SlowLink&) = delete;

  bool running() const { return thread_.joinable(); }
  QString socket() const { return dir_.path() + QStringLiteral("/link.sock"); }
  // Each answer's rest waits this long after its headers.
  void pauseAnswers(std::chrono::milliseconds pause) { pause_ = pause.count(); }
  // The answers to the requests of the operation wait until told otherwise (0: none waits).
  void holdAnswersTo(int operation) { hold_ = operation; }
  // The documents the program sends (requests in chunks) pass on at most this many bytes a second
  // (0: as fast as they come); every other request passes at once.
  void slowDocuments(int bytesPerSecond) { rate_ = bytesPerSecond; }
  // Called on the link's thread as each request of the program reaches the link, with its
  // operation, and as the last chunk of each document does, before they are passed on.
  void onRequest(std::function<void(int operation)> call) {
    const std::lock_guard lock(calls_);
    onRequest_ = std::move(call);
  }
  void onDocumentEnd(std::function<void()> call) {
    const std::lock_guard lock(calls_);
    onDocumentEnd_ = std::move(call);
  }
  // What of the documents was passed on to the server so far, in bytes.
  long long documentBytesPassed() const { return documentBytes_; }
  // Each connection on which a document was sent whole is closed once the document was passed on,
  // before the server answers.
  void dropAtDocumentEnd(bool drop) { drop_ = drop; }
  // Every request is answered by the link itself with an HTTP 404 and nothing of a print system,
  // as a server that is no print system (a web server where the print server was) answers, and
  // nothing is passed on; notFoundAnswers counts those answers.
  void answerAsNoPrintSystem(bool on) { notPrintSystem_ = on; }
  int notFoundAnswers() const { return notFound_; }

private:
  using Clock = std::chrono::steady_clock;
  static constexpr qsizetype kBacklog = 64 * 1024; // what the link keeps for the server at most

  // A request of the program as it passes: its head, then its body, of a length or in chunks.
  struct Request {
    enum Part { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer } part = Head;
    QByteArray line;    // the head so far, or the line that tells a chunk's size
    long long left = 0; // what is left of the body or the chunk
    QByteArray start;   // the body's first bytes, up to the operation
    int operation = 0;
  };
  struct Pair {
    int client = -1, server = -1;
    QByteArray toServer, toClient;
    qsizetype releasedTo = 0; // what of toClient may be passed on now
    Clock::time_point releaseAt{};
    QByteArray seen; // the end of what the server said, to find the end of headers across reads
    bool serverDone = false;
    Request request;
    bool document = false; // the program sends a document on this connection
    bool dropWhenPassed = false;
  };

  static sockaddr_un address(const QByteArray& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
    return addr;
  }

  template <typename Call, typename... Args>
  void call(const Call& which, Args... args) {
    const std::lock_guard lock(calls_);
    if (which) which(args...);
  }
  // One byte of a request's body: its first four tell the operation.
  void body(Pair& p, char c) {
    Request& r = p.request;
    if (r.start.size() >= 4) return;
    r.start.append(c);
    if (r.start.size() == 4) {
      r.operation = (uchar(r.start[2]) << 8) | uchar(r.start[3]);
      call(onRequest_, r.operation);
    }
  }
  // A request of the program ended.
  void ended(Pair& p) {
    if (!notPrintSystem_) return;
    p.toClient.append("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    ++notFound_;
  }
  // Reads what the program said, a byte at a time, telling each request and each document's end.
  void fromClient(Pair& p, const char* data, qsizetype n) {
    Request& r = p.request;
    for (qsizetype i = 0; i < n; ++i) {
      const char c = data[i];
      switch (r.part) {
      case Request::Head:
        r.line.append(c);
        if (r.line.endsWith("\r\n\r\n")) {
          const QByteArray head = r.line.toLower();
          r.line.clear();
          r.start.clear();
          const qsizetype length = head.indexOf("content-length:");
          r.left = length < 0 ? 0 : head.mid(length + 15, head.indexOf('\r', length) - length - 15).trimmed().toLongLong();
          p.document = head.contains("transfer-encoding: chunked");
          r.part = p.document ? Request::ChunkSize : r.left > 0 ? Request::Body : Request::Head;
          if (r.part == Request::Head) ended(p);
        }
        break;
      case Request::Body:
        body(p, c);
        if (--r.left == 0) {
          r.part = Request::Head;
          ended(p);
        }
        break;
      case Request::ChunkSize:
        r.line.append(c);
        if (r.line.endsWith("\r\n")) {
          r.left = r.line.left(r.line.indexOf(';') < 0 ? r.line.size() - 2 : r.line.indexOf(';')).trimmed().toLongLong(nullptr, 16);
          r.line.clear();
          if (r.left > 0) {
            r.part = Request::ChunkData;
          } else {
            r.part = Request::Trailer;
            call(onDocumentEnd_);
          }
        }
        break;
      case Request::ChunkData:
        body(p, c);
        if (--r.left == 0) r.part = Request::ChunkEnd;
        break;
      case Request::ChunkEnd:
        r.line.append(c);
        if (r.line.size() == 2) {
          r.line.clear();
          r.part = Request::ChunkSize;
        }
        break;
      case Request::Trailer:
        r.line.append(c);
        if (r.line.endsWith("\r\n")) {
          if (r.line == "\r\n") {
            r.part = Request::Head;
            p.dropWhenPassed = drop_;
            ended(p);
          }
          r.line.clear();
        }
        break;
      }
    }
  }

  bool held(const Pair& p) const { return hold_ != 0 && p.request.operation == hold_; }
  void release(Pair& p) {
    if (Clock::now() >= p.releaseAt && !held(p)) p.releasedTo = p.toClient.size();
  }

  // Moves what the server said into the pair, holding back what follows each end of headers.
  void fromServer(Pair& p, const char* data, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
      p.toClient.append(data[i]);
      p.seen = (p.seen + data[i]).right(4);
      if (p.seen == "\r\n\r\n" && pause_ > 0 && !held(p)) {
        p.releasedTo = p.toClient.size();
        p.releaseAt = Clock::now() + std::chrono::milliseconds(pause_);
      }
    }
    release(p);
  }

  void relay() {
    std::list<Pair> pairs;
    std::vector<pollfd> fds;
    char buf[65536];
    double budget = 0; // bytes the program may still say now, while slowed
    Clock::time_point refilled = Clock::now();
    std::shared_lock gate(ForkGate()); // let go only while the link waits, so that a fork never meets it at work
    started_ = true;
    while (!stop_) {
      const int rate = rate_;
      const Clock::time_point now = Clock::now();
      budget = rate ? std::min(budget + rate * std::chrono::duration<double>(now - refilled).count(), double(rate) / 10) : 0;
      refilled = now;
      const bool listening = !rate || budget >= 1;
      fds.assign({{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}});
      for (Pair& p : pairs) {
        release(p);
        const bool takes = (listening || !p.document) && p.toServer.size() < kBacklog;
        fds.push_back({p.client, short((takes ? POLLIN : 0) | (p.releasedTo > 0 ? POLLOUT : 0)), 0});
        fds.push_back({p.serverDone ? -1 : p.server, short(POLLIN | (!p.toServer.isEmpty() ? POLLOUT : 0)), 0});
      }
      gate.unlock();
      const int ready = ::poll(fds.data(), nfds_t(fds.size()), 20);
      gate.lock();
      if (ready < 0) continue;
      if (fds[1].revents) {
        while (::read(wake_[0], buf, sizeof buf) > 0) {
        }
      }
      if (fds[0].revents & POLLIN) {
        Pair p;
        p.client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        p.server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un addr = address(server_);
        if (p.client >= 0 && p.server >= 0 && ::connect(p.server, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
          pairs.push_back(p);
        else
          for (int fd : {p.client, p.server})
            if (fd >= 0) ::close(fd);
      }
      std::size_t k = 2;
      for (auto it = pairs.begin(); it != pairs.end(); k += 2) {
        Pair& p = *it;
        bool closed = false;
        if (k + 1 < fds.size()) {
          const pollfd &c = fds[k], &s = fds[k + 1];
          if (c.revents & (POLLHUP | POLLERR)) {
            closed = true; // what the program had not yet got through goes with it
          } else if (c.revents & POLLIN) {
            const bool slow = rate && p.document;
            const std::size_t most = slow ? std::min(sizeof buf, std::size_t(std::max(budget, 1.0))) : sizeof buf;
            const ssize_t n = ::read(p.client, buf, most);
            if (n > 0) {
              fromClient(p, buf, n);
              if (!notPrintSystem_) p.toServer.append(buf, n);
              if (slow) budget -= double(n);
            } else {
              closed = true;
            }
          }
          if (s.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(p.server, buf, sizeof buf);
            if (n > 0) fromServer(p, buf, n);
            else p.serverDone = true; // what it said still goes to the program
          }
          if (!closed && (s.revents & POLLOUT) && !p.toServer.isEmpty()) {
            const ssize_t n = ::send(p.server, p.toServer.constData(), std::size_t(p.toServer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
              p.toServer.remove(0, n);
              if (p.document) documentBytes_ += n;
            }
          }
          if ((c.revents & POLLOUT) && p.releasedTo > 0) {
            const ssize_t n = ::send(p.client, p.toClient.constData(), std::size_t(p.releasedTo), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
              p.toClient.remove(0, n);
              p.releasedTo -= n;
            }
          }
        }
        if (closed || (p.serverDone && p.toClient.isEmpty()) || (p.dropWhenPassed && p.toServer.isEmpty())) {
          ::close(p.client);
          ::close(p.server);
          it = pairs.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (Pair& p : pairs) {
      ::close(p.client);
      ::close(p.server);
    }
  }

  QByteArray server_;
  QTemporaryDir dir_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  QByteArray saved_;
  std::atomic<bool> started_{false}, stop_{false};
  std::atomic<long long> pause_{0};
  std::atomic<int> hold_{0};
  std::atomic<int> rate_{0};
  std::atomic<long long> documentBytes_{0};
  std::atomic<bool> drop_{false};
  std::atomic<bool> notPrintSystem_{false};
  std::atomic<int> notFound_{0};
  std::mutex calls_;
  std::function<void(int)> onRequest_;
  std::function<void()> onDocumentEnd_;
  std::thread thread_;
};
