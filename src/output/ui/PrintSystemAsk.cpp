#include "output/ui/PrintSystemAsk.h"

#include "output/CupsLink.h"
#include "route/common/ui/WinPlace.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kNoAnswerMs = 30000; // as for the send of a job
constexpr int kQuietMs = 500;      // before the wait window shows
constexpr int kLookEveryMs = 50;
constexpr int kLookLaterMs = 200;

constexpr auto kAtOnce = std::chrono::milliseconds(250); // waited for without turning the event loop

struct Asking {
  std::function<bool()> question;
  std::atomic<bool> done{false};
  bool told = false; // written before done: the print system answered
  std::mutex mutex;
  std::condition_variable answered;
  std::condition_variable begun;
  std::optional<bool> talks; // whether its thread can talk to the print system, once it began
  // Told by the thread as it begins; gives can back.
  bool begin(bool can) {
    {
      const std::lock_guard lock(mutex);
      talks = can;
    }
    begun.notify_all();
    return can;
  }
  // Waits for the thread to begin.
  bool threadTalks() {
    std::unique_lock lock(mutex);
    begun.wait(lock, [this] { return talks.has_value(); });
    return *talks;
  }
  void end(bool answer) {
    {
      const std::lock_guard lock(mutex);
      told = answer;
      done = true;
    }
    answered.notify_all();
  }
  // A prompt answer is taken without turning the event loop: nothing else runs meanwhile.
  bool answeredAtOnce() {
    std::unique_lock lock(mutex);
    return answered.wait_for(lock, kAtOnce, [this] { return done.load(); });
  }
  PrintSystemAnswer answer() const { return told ? PrintSystemAnswer::Answered : PrintSystemAnswer::AsksForPassword; }
};

// The way to the print system, held by one question at a time: the id of the process whose
// question holds it, 0 while it is free. A copy of the program made by fork (as its tests make)
// finds it free, as the question that held it was not copied.
std::atomic<pid_t> way{0};

// Holds the way while it lives, once it could be taken: waited for, or only when free.
class OnTheWay {
public:
  explicit OnTheWay(bool wait) {
    const pid_t self = getpid();
    for (pid_t holder = way.load();;) {
      if (holder != self) {
        if (way.compare_exchange_weak(holder, self)) break;
      } else if (!wait) {
        return;
      } else {
        way.wait(self);
        holder = way.load();
      }
    }
    held_ = true;
  }
  ~OnTheWay() {
    if (!held_) return;
    way.store(0);
    way.notify_all();
  }
  OnTheWay(const OnTheWay&) = delete;
  OnTheWay& operator=(const OnTheWay&) = delete;
  bool held() const { return held_; }

private:
  bool held_ = false;
};

// Starts the question on a detached thread; false when no thread could be started, or its
// thread had no memory for what libcups keeps for it (it ends at once). A thread that libcups
// holds on a stalled server is left to the program's end: it touches only what it shares with
// the asker.
bool start(const std::shared_ptr<Asking>& asking) {
  // Where the print system is, as the window's thread sees it (libcups keeps it per thread).
  const CupsServer server = CupsServer::Current();
  try {
    std::thread([asking, server] {
      if (!asking->begin(BeginCupsThread())) return;
      server.Use();
      try {
        const OnTheWay way(true);
        asking->end(asking->question());
      } catch (const std::bad_alloc&) {
        // no answer: the asker's time runs out
      }
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return asking->threadTalks();
}

} // namespace

PrintSystemAnswer AskPrintSystem(std::function<bool()> question) {
  const auto asking = std::make_shared<Asking>();
  asking->question = std::move(question);
  // No room for a thread or for libcups on it: asked here, as the memory left allows, if the way
  // is free.
  if (!start(asking)) {
    const OnTheWay way(false);
    if (!way.held()) return PrintSystemAnswer::NotAnswering;
    AskNoPassword();
    try {
      asking->end(asking->question());
    } catch (const std::bad_alloc&) {
      return PrintSystemAnswer::NotAnswering;
    }
    return asking->answer();
  }
  QElapsedTimer since;
  since.start();
  if (asking->answeredAtOnce()) return asking->answer();
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (asking->done || since.elapsed() >= kQuietMs) loop.quit();
  });
  look.start(kLookEveryMs);
  // A short question is waited for without taking the user's input: nothing he does meanwhile
  // runs before the answer.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (asking->done) return asking->answer();
  if (since.elapsed() < kNoAnswerMs) {
    QProgressDialog wait(QStringLiteral("印刷ｼｽﾃﾑ（CUPS）の応答を待っています"), QStringLiteral("ｷｬﾝｾﾙ"), 0, 0,
                         DialogOwner());
    wait.setWindowTitle(QStringLiteral("印刷"));
    wait.setWindowModality(Qt::ApplicationModal);
    wait.setMinimumDuration(0);
    QObject::disconnect(&look, nullptr, &loop, nullptr);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
      if (asking->done || since.elapsed() >= kNoAnswerMs || wait.wasCanceled()) loop.quit();
    });
    QObject::connect(&wait, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    wait.show();
    loop.exec();
    if (wait.wasCanceled() && !asking->done) return PrintSystemAnswer::Cancelled;
  }
  return asking->done ? asking->answer() : PrintSystemAnswer::NotAnswering;
}

void AskPrintSystemLater(QObject* context, std::function<void()> question, std::function<void()> answered) {
  const auto asking = std::make_shared<Asking>();
  asking->question = [question = std::move(question)] {
    question();
    return true;
  };
  if (!start(asking)) return;
  auto* look = new QTimer(context);
  QObject::connect(look, &QTimer::timeout, context, [look, asking, answered = std::move(answered)] {
    if (!asking->done) return;
    look->stop();
    look->deleteLater();
    answered();
  });
  look->start(kLookLaterMs);
}
