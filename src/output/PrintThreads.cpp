#include "output/PrintThreads.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {

std::mutex mutex;
std::condition_variable ended;
int running = 0;

// A copy of the program made by fork holds none of the threads it counted, and the count free:
// the fork waits for it.
void countAfresh() {
  static const bool registered = [] {
    pthread_atfork([] { mutex.lock(); }, [] { mutex.unlock(); },
                   [] {
                     running = 0;
                     mutex.unlock();
                   });
    return true;
  }();
  (void)registered;
}

// Woken while the count is held: the end that waits cannot return, and the program end with it,
// before the wake is done.
void endOne() {
  const std::lock_guard lock(mutex);
  --running;
  ended.notify_all();
}

} // namespace

void StartPrintSystemThread(std::function<void()> work) {
  countAfresh();
  {
    const std::lock_guard lock(mutex);
    ++running;
  }
  try {
    // What the work holds goes with it, before the thread is told ended.
    std::thread([work = std::move(work)]() mutable {
      {
        const std::function<void()> run = std::move(work);
        run();
      }
      endOne();
    }).detach();
  } catch (...) {
    endOne();
    throw;
  }
}

bool PrintSystemThreadsEnded(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex);
  return ended.wait_for(lock, wait, [] { return running == 0; });
}
