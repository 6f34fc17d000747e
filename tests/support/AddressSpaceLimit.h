#pragma once
// Memory that runs out: the process may map at most n bytes beyond what it holds while an
// AddressSpaceLimit lives (or until it is lifted). Used in a child process (InChild), so that
// the limit and what runs under it leave the test process alone. The address checker
// reserves far more address space than such a limit leaves: QXMOK_TEST_ASAN tells.
#include "support/QuietFork.h"

#include <QThreadPool>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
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
  explicit AddressSpaceLimit(std::size_t n) {
    getrlimit(RLIMIT_AS, &old_);
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit limit = old_;
    limit.rlim_cur = pages * std::size_t(sysconf(_SC_PAGESIZE)) + n;
    setrlimit(RLIMIT_AS, &limit);
  }
  ~AddressSpaceLimit() { lift(); }
  void lift() { setrlimit(RLIMIT_AS, &old_); }

private:
  rlimit old_{};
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

// A child has none of its parent's threads, while its global pool still counts the kept ones
// as waiting for work: each is handed a task it will never run, and as many threads are
// started afresh, so that the child paints as the program does.
inline void RestartPoolThreads(int kept) {
  QThreadPool* pool = QThreadPool::globalInstance();
  for (int i = 0; i < kept; ++i) pool->start([] {});
  pool->setMaxThreadCount(pool->maxThreadCount() + kept);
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
    const int poolThreads = PoolThreadsRunning();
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
