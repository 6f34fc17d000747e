#pragma once
// Writing that fails as on a full disk: no file of this process may grow beyond n bytes
// while a FileSizeLimit lives (or until it is lifted).
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t n) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = n;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    lift();
    std::signal(SIGXFSZ, oldHandler_);
  }
  void lift() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};
