#pragma once
// A copy of the test process that runs until it reaches a point of its run (Stop, called
// there), and stays there as a program busy at that point (drawing a page, showing a window),
// until it is killed as a crash or the user kills a program: when the object goes, or by kill().
#include "support/AddressSpaceLimit.h"
#include "support/QuietFork.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class StoppedChild {
public:
  template <typename Run>
  explicit StoppedChild(Run run) {
    int ready[2];
    if (pipe(ready) != 0) return;
    const int poolThreads = PoolThreadsAtFork();
    pid_ = QuietFork();
    if (pid_ == 0) {
      close(ready[0]);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      alarm(60);
      RestartPoolThreads(poolThreads);
      readyFd() = ready[1];
      run();
      _exit(0); // the point was never reached
    }
    close(ready[1]);
    char c = 0;
    reached_ = pid_ > 0 && read(ready[0], &c, 1) == 1;
    close(ready[0]);
  }
  ~StoppedChild() { kill(); }
  StoppedChild(const StoppedChild&) = delete;
  StoppedChild& operator=(const StoppedChild&) = delete;

  // Whether the child reached its point and stays there.
  bool reached() const { return reached_; }
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // In the child: tells the test the point is reached and waits there to be killed.
  static void Stop() {
    const char c = 'y';
    (void)!write(readyFd(), &c, 1);
    for (;;) pause();
  }

private:
  static int& readyFd() {
    static int fd = -1;
    return fd;
  }

  pid_t pid_ = -1;
  bool reached_ = false;
};
