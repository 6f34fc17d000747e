#pragma once
// System calls of this process (a child of the test) that fail or wait, through the system's
// filter of calls (seccomp): RefuseCalls has every later call of those numbers fail with err, as
// a file system or a system that lacks the call fails it; StopAtCall has the nth call wait and
// never end, as a program caught between two steps, until the process is killed; PauseAtCall
// has it wait a while; BeforeOpening runs a step of the test's just before the program opens a
// file.
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The calls that rename a file.
inline const std::initializer_list<long> kRenameCalls{
#ifdef SYS_rename
    SYS_rename,
#endif
    SYS_renameat, SYS_renameat2};

namespace callfilter {

// Gives the calls the action and lets every other pass; the listener of the calls waiting for
// an answer, or -1 without one (flags).
inline int Install(std::initializer_list<long> calls, unsigned action, unsigned flags) {
  std::vector<sock_filter> code{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (long call : calls) {
    code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1));
    code.push_back(BPF_STMT(BPF_RET | BPF_K, action));
  }
  code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
  return int(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &program));
}

} // namespace callfilter

// False when the filter could not be set.
inline bool RefuseCalls(std::initializer_list<long> calls, int err) {
  return callfilter::Install(calls, SECCOMP_RET_ERRNO | (unsigned(err) & SECCOMP_RET_DATA), 0) >= 0;
}

namespace callfilter {

// Has the nth of the calls wait while reached() runs on a thread of its own, then never end
// (end: false) or run as it would.
inline bool Watch(std::initializer_list<long> calls, int n, std::function<void()> reached, bool end) {
  const int listener = Install(calls, SECCOMP_RET_USER_NOTIF, SECCOMP_FILTER_FLAG_NEW_LISTENER);
  if (listener < 0) return false;
  std::thread([listener, n, end, reached = std::move(reached)] {
    for (int call = 1;;) {
      seccomp_notif request{};
      if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (call++ == n) {
        reached();
        while (end) pause();
      }
      seccomp_notif_resp answer{};
      answer.id = request.id;
      answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE; // the call runs as it would
      ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }
  }).detach();
  return true;
}

} // namespace callfilter

// The nth of the calls from now on (from 1) waits and never ends; once it waits, reached() runs
// on a thread of its own (StoppedChild::Stop tells the test). False when the filter could not
// be set.
inline bool StopAtCall(std::initializer_list<long> calls, int n, std::function<void()> reached) {
  return callfilter::Watch(calls, n, std::move(reached), true);
}

// The nth of the calls from now on waits while paused() runs on a thread of its own (a process
// that stops itself there, as on a slow disk, until the test lets it go on), then runs.
inline bool PauseAtCall(std::initializer_list<long> calls, int n, std::function<void()> paused) {
  return callfilter::Watch(calls, n, std::move(paused), false);
}

// The calls that open a file.
inline const std::initializer_list<long> kOpenCalls{
#ifdef SYS_open
    SYS_open,
#endif
    SYS_openat};

// Runs before() once, on a thread of its own, when the nth call (from 1) of the calls that opens a
// path ending in `end` is made (its path read in this process's own memory), and only then lets
// that call go on; every call goes on as it would. False when the filter could not be set.
inline bool BeforeOpening(const char* end, std::function<void()> before, int n = 1) {
  const int listener = callfilter::Install(kOpenCalls, SECCOMP_RET_USER_NOTIF, SECCOMP_FILTER_FLAG_NEW_LISTENER);
  if (listener < 0) return false;
  std::thread([listener, end = std::string(end), before = std::move(before), n] {
    for (int seen = 0;;) {
      seccomp_notif request{};
      if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) {
        if (errno == EINTR) continue;
        return;
      }
      const auto* path = reinterpret_cast<const char*>(request.data.args[request.data.nr == SYS_openat ? 1 : 0]);
      const std::size_t length = path ? std::strlen(path) : 0;
      if (seen < n && length >= end.size() && end.compare(0, end.size(), path + length - end.size()) == 0 && ++seen == n)
        before();
      seccomp_notif_resp answer{};
      answer.id = request.id;
      answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
      ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }
  }).detach();
  return true;
}
