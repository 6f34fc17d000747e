#pragma once
// A fork of the test process that the child can run on: no other thread of the process is midway
// through something the child needs (the allocator, a lock of libcups or Qt), since the child has
// none of those threads. The test's own threads that run beside it (a link to the print server)
// have started before their objects are made, and hold ForkGate while they work and let it go
// while they wait; the program's threads (a send, a withdrawal, a question to the print system),
// which bear the process's own name, and the work of the global pool are waited for, for a
// while, before the fork.
#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unistd.h>

inline std::shared_mutex& ForkGate() {
  static std::shared_mutex gate;
  return gate;
}

// Names a thread of the test's own, so that it is not taken for one of the program's.
inline void NameTestThread(std::thread& thread, const char* name) { pthread_setname_np(thread.native_handle(), name); }

// The threads of this process, but the calling one, that bear the process's own name.
inline int ProgramThreadsRunning() {
  const auto comm = [](const std::filesystem::path& task) {
    std::string name;
    std::getline(std::ifstream(task / "comm"), name);
    return name;
  };
  const std::string own = comm("/proc/self"), self = std::to_string(gettid());
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    n += task.path().filename() != self && comm(task.path()) == own;
  return n;
}

// The threads the global pool counts as busy for good: those of the process a child was forked
// from, which the child does not have.
inline int& PoolPhantoms() {
  static int phantoms = 0;
  return phantoms;
}

inline pid_t QuietFork() {
  // (The pool's own waitForDone would end the threads the program keeps in it.)
  for (int i = 0; i < 200 && (ProgramThreadsRunning() > 0 || QThreadPool::globalInstance()->activeThreadCount() > PoolPhantoms()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::unique_lock gate(ForkGate());
  return fork();
}
