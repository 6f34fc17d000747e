#pragma once
// System calls of this process (a child of the test) that fail, through the system's filter of
// calls (seccomp): RefuseCalls has every later call of those numbers fail with err, as a file
// system or a system that lacks the call fails it.
#include <cstddef>
#include <initializer_list>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <vector>

namespace callfilter {

// Gives the calls the action and lets every other pass: -1 when the filter could not be set.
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
