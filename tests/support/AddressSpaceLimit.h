#pragma once
// Memory that runs out: the process may map at most n bytes beyond what it holds while an
// AddressSpaceLimit lives (or until it is lifted); with n negative, it holds more than it may
// (the program's spare, given up, then leaves that much less). Used in a child process (InChild), so that
// the limit and what runs under it leave the test process alone. The address checker
// reserves far more address space than such a limit leaves: QXMOK_TEST_ASAN tells.
#include "route/common/MemorySpare.h"
#include "support/QuietFork.h"

#include <QThreadPool>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QXMOK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QXMOK_TEST_ASAN 1
#endif
#endif

class AddressSpaceLimit {
public:
  explicit AddressSpaceLimit(long long n) {
    getrlimit(RLIMIT_AS, &old_);
    long long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit limit = old_;
    limit.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + n);
    setrlimit(RLIMIT_AS, &limit);
  }
  ~AddressSpaceLimit() { lift(); }
  void lift() { setrlimit(RLIMIT_AS, &old_); }

private:
  rlimit old_{};
};

// Memory short once already: while it lives, the process may map at most n bytes (less than the
// spare) and a few pages beyond what it holds, and its spare (MemorySpare.h) is given up, its room
// taken by a block of nearly its size that the system refused at first (which gave it up) and held,
// so that no thread of the program can take the spare back until it goes.
class SpareGoneLimit {
public:
  explicit SpareGoneLimit(long long n) : limit_(n), taken_(std::malloc(kMemorySpare - (std::size_t(64) << 10))) {}
  ~SpareGoneLimit() { lift(); }
  SpareGoneLimit(const SpareGoneLimit&) = delete;
  SpareGoneLimit& operator=(const SpareGoneLimit&) = delete;
  void lift() {
    limit_.lift();
    std::free(std::exchange(taken_, nullptr));
  }

private:
  AddressSpaceLimit limit_;
  void* taken_;
};

// The threads of the global pool that this process runs (those the program's start keeps,
// SetUpProcess), by the name the pool gives them.
inline int PoolThreadsRunning() {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    n += name == "Thread (pooled)";
  }
  return n;
}

// Waits until every thread of the global pool but the phantoms has started (its start takes
// memory of its own) and waits for work. A child that hangs here ends by its alarm.
inline void PoolThreadsWaiting() {
  const QThreadPool* pool = QThreadPool::globalInstance();
  while (pool->activeThreadCount() > PoolPhantoms()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// True when every other thread of the process sleeps (waits for something) or has ended: none
// is midway in work, holding a lock.
inline bool OtherThreadsAsleep() {
  const std::string self = std::to_string(gettid());
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == self) continue;
    std::string stat;
    std::getline(std::ifstream(task.path() / "stat"), stat);
    const auto named = stat.rfind(')'); // the state follows the thread's name
    if (named != std::string::npos && named + 2 < stat.size() && (stat[named + 2] == 'R' || stat[named + 2] == 'D'))
      return false;
  }
  return true;
}

// Waits for the moment to fork, and tells the pool's threads then: each has started and waits for
// work, as they soon do after the program's start, and no other thread is midway in work. A
// child has none of its parent's threads, and finds held for good any lock one of them held
// (the address checker's memory has no guard for that).
inline int PoolThreadsAtFork() {
  PoolThreadsWaiting();
  // (A thread that works on for 10 s is not waited for longer: the fork goes ahead.)
  for (int i = 0; i < 10000 && !OtherThreadsAsleep(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return PoolThreadsRunning();
}

// A child has none of its parent's threads, while its global pool still counts the kept ones
// as waiting for work. Each is taken off that list by a task, and as many threads are started
// afresh, which run those tasks; the child goes on once they all wait for work, so that it
// paints as the program does and no thread of the pool starts later, under a limit the child
// sets, at a moment the scheduler picks.
inline void RestartPoolThreads(int kept) {
  QThreadPool* pool = QThreadPool::globalInstance();
  for (int i = 0; i < kept; ++i) pool->start([] {});
  PoolPhantoms() += kept;
  pool->setMaxThreadCount(pool->maxThreadCount() + kept);
  PoolThreadsWaiting();
}

// Takes what the heap holds free (earlier work left it), so that what comes next takes new
// memory, which a limit counts.
inline void TakeFreeHeap() {
  for (std::size_t size = mallinfo2().fordblks; size >= 64;) {
    const std::size_t free = mallinfo2().fordblks;
    void* taken = std::malloc(size);
    if (taken && mallinfo2().fordblks < free) continue;
    std::free(taken);
    size /= 2;
  }
}

// A limit that leaves no room beyond what the process holds, with the heap's free memory only in
// `count` blocks of `size` bytes kept apart by blocks in use: smaller blocks are found there, a
// larger one nowhere, and no spare gives more. What else the heap held free is taken under the
// limit, its top included.
class HeapInBlocksLimit {
public:
  HeapInBlocksLimit(std::size_t size, int count) : blocks_(std::size_t(2 * count)) {
    for (void*& block : blocks_) block = std::malloc(size);
    limit_.emplace(0);
    TakeFreeHeap();
    for (std::size_t i = 0; i < blocks_.size(); i += 2) std::free(blocks_[i]);
  }

private:
  std::vector<void*> blocks_;
  std::optional<SpareGoneLimit> limit_;
};

// A thread started and ended: the C library keeps its stack, and the next thread starts on it
// under a limit that leaves no room for a stack of its own.
inline void KeepAStack() { std::thread([] {}).join(); }

// The threads the process runs, read without taking memory (under a limit too).
inline int ThreadsRunning() {
  char text[4096];
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  const ssize_t n = fd < 0 ? -1 : ::read(fd, text, sizeof text - 1);
  if (fd >= 0) ::close(fd);
  text[n > 0 ? n : 0] = '\0';
  const char* line = std::strstr(text, "\nThreads:");
  return line ? std::atoi(line + std::strlen("\nThreads:")) : -1;
}

// Threads that hold every stack the C library keeps from threads that ended, so that a thread
// started under a limit needs a fresh stack and cannot start. They live as long as the
// process (a child).
inline void HoldKeptStacks() {
  for (int i = 0; i < 16; ++i) std::thread([] {
    for (;;) pause();
  }).detach();
}

// A copy of the test process that runs run() beside the test (another program of the same user,
// printing while the test goes on); ended() waits for it and tells how it ended: "exit n" with
// run()'s result, or "signal n". An exception that leaves run() ends the child as it ends the
// program (SIGABRT), rather than in the test framework that the child shares with the test
// process; a child that hangs is ended after a minute ("signal 14"), and one still running when
// the object goes is killed.
class RunningChild {
public:
  template <typename Run>
  explicit RunningChild(Run run) {
    const int poolThreads = PoolThreadsAtFork();
    pid_ = QuietFork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      alarm(60);
      RestartPoolThreads(poolThreads);
      try {
        _exit(run());
      } catch (...) {
        std::abort();
      }
    }
  }
  ~RunningChild() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

  std::string ended() {
    if (pid_ < 0) return "no child";
    const pid_t child = std::exchange(pid_, 0);
    int status = 0;
    if (child == 0 || waitpid(child, &status, 0) != child) return "lost child";
    return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "signal " + std::to_string(WTERMSIG(status));
  }

private:
  pid_t pid_ = -1;
};

// Runs run() in a child process (a RunningChild) and tells how it ended.
template <typename Run>
std::string InChild(Run run) {
  return RunningChild(run).ended();
}
