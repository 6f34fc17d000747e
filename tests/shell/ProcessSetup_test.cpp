// The process as the program sets it up (SetUpProcess, which main() runs first and so does
// every test binary): painting that runs under a limited address space long after the start
// needs no thread it cannot start, memory that runs out in the print system's search for printers
// is told as such, and a child of a test has those threads as the program has
// and is made while no other thread is midway in work.
#include "support/AddressSpaceLimit.h"

#include <QApplication>
#include <QTabWidget>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <avahi-common/malloc.h>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

// The painter hands the fills of a large widget to the global pool's threads and waits for
// them: after the pool's idle time, under a limit that leaves no room for a new thread's stack,
// the tab widget of the output dialog still repaints.
TEST(ProcessSetup, PaintingAfterTheIdleTimeUnderALimitNeedsNoNewThread) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  QThreadPool* pool = QThreadPool::globalInstance();
  EXPECT_EQ(pool->expiryTimeout(), -1);
  // Named as they begin to run, right after the start.
  for (int i = 0; i < 50 && PoolThreadsRunning() < pool->maxThreadCount(); ++i) QThread::msleep(100);
  EXPECT_EQ(PoolThreadsRunning(), pool->maxThreadCount());
  EXPECT_EQ(InChild([] {
              QTabWidget tabs;
              tabs.addTab(new QWidget, "座標ﾘｽﾄ");
              tabs.addTab(new QWidget, "DXF");
              tabs.resize(800, 600);
              tabs.show();
              QApplication::processEvents();
              const int idle = QThreadPool::globalInstance()->expiryTimeout();
              if (idle >= 0) QThread::msleep(unsigned(idle) + 1000); // the pool's idle threads end
              HoldKeptStacks();
              AddressSpaceLimit limit(std::size_t(1) << 20);
              for (int i = 0; i < 3; ++i) tabs.repaint();
              return 0;
            }),
            "exit 0");
#endif
}

// A child of the test has the pool's threads running and waiting for work from its first step,
// as the program has them soon after its start: none of them starts later, under a limit the
// child sets, at a moment the scheduler picks.
TEST(ProcessSetup, AChildHasThePoolsThreadsWaitingFromItsFirstStep) {
  QThreadPool* pool = QThreadPool::globalInstance();
  const int kept = pool->maxThreadCount();
  EXPECT_EQ(InChild([&] {
              // The parent's threads, which the child lacks, count as busy; those started afresh
              // are named once their start is done.
              return pool->activeThreadCount() == kept && PoolThreadsRunning() == kept ? 0 : 1;
            }),
            "exit 0");
}

// A child of a test is made while no other thread is midway in work: a lock that a thread of the
// test holds while it works is free in the child, as the thread had ended its work by then.
TEST(ProcessSetup, AChildIsMadeWhileNoOtherThreadIsMidwayInWork) {
  std::mutex lock;
  std::atomic<bool> holding{false};
  std::thread worker([&] {
    const std::lock_guard held(lock);
    holding = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) {
    }
  });
  while (!holding) std::this_thread::yield();
  EXPECT_EQ(InChild([&] { return lock.try_lock() ? 0 : 1; }), "exit 0");
  worker.join();
}

// libcups looks for printers on the network through Avahi, whose own allocator ends the process
// when memory runs out ("Out of memory, aborting ..."), as a print begun short of memory once
// did. Under a limit that leaves nothing to map, what Avahi cannot have is told to its caller
// (libcups) instead.
TEST(ProcessSetup, MemoryTheSearchForPrintersCannotHaveIsToldAndTheProgramGoesOn) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  EXPECT_EQ(InChild([] {
              AddressSpaceLimit limit(0);
              return avahi_malloc(std::size_t(1) << 30) == nullptr ? 0 : 1;
            }),
            "exit 0");
#endif
}
