#include "output/ui/PrintSystemAsk.h"

#include "output/CupsLink.h"
#include "output/PrintThreads.h"
#include "output/ui/WaitAlone.h"
#include "route/common/ui/WinPlace.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kNoAnswerMs = 30000; // as for the send of a job
constexpr int kQuietMs = 500;      // before the wait window shows
constexpr int kLookEveryMs = 50;
constexpr int kLookLaterMs = 200;

constexpr auto kAtOnce = std::chrono::milliseconds(250); // waited for without turning the event loop

struct Asking {
  std::function<PrintSystemAnswer()> question;
  std::atomic<bool> done{false};
  PrintSystemAnswer told = PrintSystemAnswer::NotAnswering; // written before done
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
  void end(PrintSystemAnswer answer) {
    {
      const std::lock_guard lock(mutex);
      told = answer;
      done = true;
    }
    answered.notify_all();
  }
  // Asks the question on the calling thread; memory that runs out in it is told as such.
  void ask() {
    try {
      end(question());
    } catch (const std::bad_alloc&) {
      end(PrintSystemAnswer::OutOfMemory);
    }
  }
  // A prompt answer is taken without turning the event loop: nothing else runs meanwhile.
  bool answeredAtOnce() {
    std::unique_lock lock(mutex);
    return answered.wait_for(lock, kAtOnce, [this] { return done.load(); });
  }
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

// Starts the question on a detached thread; false when no thread could be started (no room for
// it), or its thread had no memory for what libcups keeps for it (it ends at once). A thread
// that libcups holds on a stalled server is left to the program's end, which waits for it a
// moment: it touches only what it shares with the asker.
bool start(const std::shared_ptr<Asking>& asking) {
  // Where the print system is, as the window's thread sees it (libcups keeps it per thread).
  const CupsServer server = CupsServer::Current();
  try {
    StartPrintSystemThread([asking, server] {
      if (!asking->begin(BeginCupsThread())) return;
      server.Use();
      const OnTheWay way(true);
      asking->ask();
    });
  } catch (const std::exception&) { // std::system_error or std::bad_alloc
    return false;
  }
  return asking->threadTalks();
}

} // namespace

PrintSystemAnswer AskPrintSystem(std::function<PrintSystemAnswer()> question) {
  const auto asking = std::make_shared<Asking>();
  asking->question = std::move(question);
  // No room for a thread or for libcups on it: asked here, as the memory left allows, if the way
  // is free (else memory is too short to wait for it).
  if (!start(asking)) {
    const OnTheWay way(false);
    if (!way.held()) return PrintSystemAnswer::OutOfMemory;
    AskNoPassword();
    asking->ask();
    return asking->told;
  }
  QElapsedTimer since;
  since.start();
  if (asking->answeredAtOnce()) return asking->told;
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (asking->done || since.elapsed() >= kQuietMs) loop.quit();
  });
  look.start(kLookEveryMs);
  // A short question is waited for without taking the user's input: nothing he does meanwhile
  // runs before the answer.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (asking->done) return asking->told;
  if (since.elapsed() < kNoAnswerMs) {
    QProgressDialog wait(QStringLiteral("印刷ｼｽﾃﾑ（CUPS）の応答を待っています"), QStringLiteral("ｷｬﾝｾﾙ"), 0, 0,
                         DialogOwner());
    wait.setWindowTitle(QStringLiteral("印刷"));
    wait.setMinimumDuration(0);
    // A window closed meanwhile (the main window's close box) gives the question up as ｷｬﾝｾﾙ does,
    // and is closed once the caller is back in the event loop.
    const WaitAlone alone(&wait, [&loop] { loop.quit(); });
    QObject::disconnect(&look, nullptr, &loop, nullptr);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
      if (asking->done || since.elapsed() >= kNoAnswerMs || wait.wasCanceled()) loop.quit();
    });
    QObject::connect(&wait, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    ShowInProgram(&wait);
    ActivateInProgram(&wait);
    loop.exec();
    if ((wait.wasCanceled() || alone.closeNoted()) && !asking->done) return PrintSystemAnswer::Cancelled;
  }
  return asking->done ? asking->told : PrintSystemAnswer::NotAnswering;
}

void AskPrintSystemLater(QObject* context, std::function<void()> question, std::function<void()> answered) {
  const auto asking = std::make_shared<Asking>();
  asking->question = [question = std::move(question)] {
    question();
    return PrintSystemAnswer::Answered;
  };
  if (!start(asking)) return;
  auto* look = new QTimer(context);
  QObject::connect(look, &QTimer::timeout, context, [look, asking, answered = std::move(answered)] {
    if (!asking->done) return;
    look->stop();
    look->deleteLater();
    if (asking->told == PrintSystemAnswer::Answered) answered(); // not when memory ran short
  });
  look->start(kLookLaterMs);
}
