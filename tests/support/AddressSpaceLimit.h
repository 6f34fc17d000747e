#pragma once
// Memory that runs out: the process may map at most n bytes beyond what it holds while an
// AddressSpaceLimit lives (or until it is lifted). Used in a child process (InChild), so that
// the limit and what runs under it leave the test process alone. The address checker
// reserves far more address space than such a limit leaves: QXMOK_TEST_ASAN tells.
#include <QThreadPool>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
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

// Painting hands its fills to the global pool's threads and waits for ever for one that cannot
// start under a limit: called before the limit, this starts the one thread painting then gets
// and keeps it.
inline void StartPaintThreadBeforeLimit() {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(1);
  pool->setExpiryTimeout(-1);
  pool->start([] {});
}

// Runs run() in a child process and tells how it ended: "exit n" with run()'s result, or
// "signal n". An exception that leaves run() ends the child as it ends the program (SIGABRT),
// rather than in the test framework that the child shares with the test process.
template <typename Run>
std::string InChild(Run run) {
  const pid_t child = fork();
  if (child < 0) return "no child";
  if (child == 0) {
    try {
      _exit(run());
    } catch (...) {
      std::abort();
    }
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return "lost child";
  return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "signal " + std::to_string(WTERMSIG(status));
}
