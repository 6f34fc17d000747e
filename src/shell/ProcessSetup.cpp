#include "shell/ProcessSetup.h"

#include "output/PrintThreads.h"
#include "route/common/MemorySpare.h"

#include <QSemaphore>
#include <avahi-common/malloc.h>
#include <QThreadPool>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <system_error>
#include <thread>

namespace {

// The C library's own allocator: what it cannot give is told to the caller as a null pointer.
const AvahiAllocator kLibcAllocator{std::malloc, std::free, std::realloc, std::calloc};

constexpr int kGatherMs = 5000; // how long a started thread waits at most for the others
constexpr std::chrono::seconds kEndWait(1); // for the print system's threads at the end

// True when a thread can be started now; a pool thread that cannot start would never run
// the work handed to it.
bool threadCanStart() {
  try {
    std::thread([] {}).join();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// Starts every thread the global pool may use, none of which ever expires. Each started
// thread holds its first task until all have started, so that none takes two; nothing here
// waits for them. When fewer threads can start, the pool keeps those that did.
void keepPoolThreads() {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  const int wanted = pool->maxThreadCount();
  auto gathered = std::make_shared<QSemaphore>();
  int started = 0;
  for (; started < wanted && threadCanStart(); ++started)
    pool->start([gathered, wanted] {
      gathered->release();
      if (gathered->tryAcquire(wanted, kGatherMs)) gathered->release(wanted);
    });
  if (started < wanted) {
    gathered->release(wanted - started); // for those that did not start
    if (started > 0) pool->setMaxThreadCount(started);
  }
}

} // namespace

void SetUpProcess() {
  TakeMemorySpare();
  mallopt(M_ARENA_MAX, 1);
  std::signal(SIGXFSZ, SIG_IGN);
  avahi_set_allocator(&kLibcAllocator);
  keepPoolThreads();
}

int EndProcess(int code) {
  if (PrintSystemThreadsEnded(kEndWait)) return code;
  std::fflush(nullptr);
  std::_Exit(code);
}
