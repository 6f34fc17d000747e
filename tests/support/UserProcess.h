#pragma once
// A child process of the test that runs as another user, with that user's own group and the
// groups the user belongs to besides, as a member of a team logs in. The test has it run the
// steps it was given one at a time, so that the programs of two users can take turns on one
// folder. Only root can take another user's ids: where the test does not run as root,
// Available() is false.
#include "support/AddressSpaceLimit.h"

#include <cstdint>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

struct UserIds {
  uid_t uid;
  gid_t gid;                 // the user's own group, which new files take
  std::vector<gid_t> groups; // the groups the user belongs to besides
};

// Has this process (a child of the test) take the user's ids, as that user's login gives them;
// false when it could not.
inline bool BecomeUser(const UserIds& ids) {
  std::vector<gid_t> groups = ids.groups;
  groups.push_back(ids.gid);
  return setgroups(groups.size(), groups.data()) == 0 && setgid(ids.gid) == 0 && setuid(ids.uid) == 0;
}

class UserProcess {
public:
  // What a step says back to the test.
  using Step = std::function<std::string()>;

  static bool Available() { return geteuid() == 0; }

  // Starts the child as the user; it runs no step until the test asks for it.
  UserProcess(const UserIds& ids, std::vector<Step> steps) {
    const int poolThreads = PoolThreadsAtFork();
    if (pipe(go_) != 0 || pipe(said_) != 0) return;
    pid_ = fork();
    if (pid_ != 0) {
      close(go_[0]);
      close(said_[1]);
      return;
    }
    alarm(60); // a child that hangs ends
    close(go_[1]);
    close(said_[0]);
    RestartPoolThreads(poolThreads);
    if (!BecomeUser(ids)) _exit(2);
    char word = 0;
    for (Step& step : steps) {
      if (read(go_[0], &word, 1) != 1) _exit(0);
      std::string said;
      try {
        said = step();
      } catch (...) {
        std::abort(); // as the program ends on it, not in the test framework the child shares
      }
      const std::uint32_t size = std::uint32_t(said.size());
      if (write(said_[1], &size, sizeof size) != sizeof size ||
          write(said_[1], said.data(), size) != ssize_t(size))
        _exit(3);
    }
    _exit(0);
  }
  ~UserProcess() {
    if (pid_ <= 0) return;
    close(go_[1]);
    close(said_[0]);
    waitpid(pid_, nullptr, 0);
  }
  UserProcess(const UserProcess&) = delete;
  UserProcess& operator=(const UserProcess&) = delete;

  // Has the child run its next step: what the step said, or how the child ended.
  std::string next() {
    if (pid_ <= 0) return "no child";
    std::uint32_t size = 0;
    if (write(go_[1], "s", 1) == 1 && readWhole(&size, sizeof size)) {
      std::string said(size, '\0');
      if (readWhole(said.data(), size)) return said;
    }
    int status = 0;
    waitpid(std::exchange(pid_, -1), &status, 0);
    return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                             : "signal " + std::to_string(WTERMSIG(status));
  }

private:
  bool readWhole(void* to, std::size_t size) {
    auto* at = static_cast<char*>(to);
    for (ssize_t n = 0; size > 0; at += n, size -= std::size_t(n))
      if ((n = read(said_[0], at, size)) <= 0) return false;
    return true;
  }

  pid_t pid_ = -1;
  int go_[2]{-1, -1};
  int said_[2]{-1, -1};
};
