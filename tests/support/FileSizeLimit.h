#pragma once
// Writing that fails as on a full disk: no file of this process may grow beyond n bytes
// while a FileSizeLimit lives (or until it is lifted). The signal such a write raises is
// ignored by the process as the program sets it up (SetUpProcess), not here.
#include <sys/resource.h>

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t n) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = n;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { lift(); }
  void lift() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
  rlimit old_{};
};
