#pragma once
// A link between the program and the test's print server, as a distant or busy server is reached:
// it passes on what each side says, and may hold back the rest of each answer after its headers
// for a while (a server that pauses in the middle of its answers), or pass on the documents the
// program sends at a trickle (a slow line, on which a document takes its time). The program is
// pointed at it (CUPS_SERVER) while it lives.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cups/cups.h>
#include <fcntl.h>
#include <list>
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
  // The documents the program sends (requests in chunks) pass on at most this many bytes a second
  // (0: as fast as they come); every other request passes at once.
  void slowDocuments(int bytesPerSecond) { rate_ = bytesPerSecond; }

private:
  using Clock = std::chrono::steady_clock;
  struct Pair {
    int client = -1, server = -1;
    QByteArray toServer, toClient;
    qsizetype releasedTo = 0; // what of toClient may be passed on now
    Clock::time_point releaseAt{};
    QByteArray seen; // the end of what the server said, to find the end of headers across reads
    bool serverDone = false;
    QByteArray said;       // the end of what the program said, to find a document being sent
    bool document = false; // the program sends a document on this connection
  };

  static sockaddr_un address(const QByteArray& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
    return addr;
  }

  // Moves what the server said into the pair, holding back what follows each end of headers.
  void fromServer(Pair& p, const char* data, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
      p.toClient.append(data[i]);
      p.seen = (p.seen + data[i]).right(4);
      if (p.seen == "\r\n\r\n" && pause_ > 0) {
        p.releasedTo = p.toClient.size();
        p.releaseAt = Clock::now() + std::chrono::milliseconds(pause_);
      }
    }
    if (Clock::now() >= p.releaseAt) p.releasedTo = p.toClient.size();
  }

  void relay() {
    std::list<Pair> pairs;
    char buf[65536];
    double budget = 0; // bytes the program may still say now, while slowed
    Clock::time_point refilled = Clock::now();
    while (!stop_) {
      const int rate = rate_;
      const Clock::time_point now = Clock::now();
      budget = rate ? std::min(budget + rate * std::chrono::duration<double>(now - refilled).count(), double(rate) / 10) : 0;
      refilled = now;
      const bool listening = !rate || budget >= 1;
      std::vector<pollfd> fds{{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      for (Pair& p : pairs) {
        if (Clock::now() >= p.releaseAt) p.releasedTo = p.toClient.size();
        fds.push_back({p.client, short((listening || !p.document ? POLLIN : 0) | (p.releasedTo > 0 ? POLLOUT : 0)), 0});
        fds.push_back({p.serverDone ? -1 : p.server, short(POLLIN | (!p.toServer.isEmpty() ? POLLOUT : 0)), 0});
      }
      if (::poll(fds.data(), nfds_t(fds.size()), 20) < 0) continue;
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
              p.toServer.append(buf, n);
              if (slow) budget -= double(n);
              p.said += QByteArray(buf, n);
              p.document = p.document || p.said.contains("Transfer-Encoding: chunked");
              p.said = p.said.right(64);
            } else {
              closed = true;
            }
          }
          if (s.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(p.server, buf, sizeof buf);
            if (n > 0) fromServer(p, buf, n);
            else p.serverDone = true; // what it said still goes to the program
          }
          if ((s.revents & POLLOUT) && !p.toServer.isEmpty()) {
            const ssize_t n = ::send(p.server, p.toServer.constData(), std::size_t(p.toServer.size()), MSG_NOSIGNAL);
            if (n > 0) p.toServer.remove(0, n);
          }
          if ((c.revents & POLLOUT) && p.releasedTo > 0) {
            const ssize_t n = ::send(p.client, p.toClient.constData(), std::size_t(p.releasedTo), MSG_NOSIGNAL);
            if (n > 0) {
              p.toClient.remove(0, n);
              p.releasedTo -= n;
            }
          }
        }
        if (closed || (p.serverDone && p.toClient.isEmpty())) {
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
  std::atomic<bool> stop_{false};
  std::atomic<long long> pause_{0};
  std::atomic<int> rate_{0};
  std::thread thread_;
};
