#pragma once
// Runs of a benchmark program as a fresh process: the program starts itself with
// kFreshProcess first on its command line, and its main hands such a run to the process
// being timed instead of running the benchmarks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

inline constexpr char kFreshProcess[] = "--process";

// One run of this program as the process, given args; what it printed in *output when that
// is given. False when it could not start or did not exit with 0.
inline bool RunFreshProcess(const std::vector<std::string>& args, std::string* output = nullptr) {
  static const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>(kFreshProcess)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2] = {-1, -1};
  if (output && pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
  }
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    close(out[1]);
    char buffer[256];
    for (ssize_t n; started && (n = read(out[0], buffer, sizeof buffer)) > 0;) output->append(buffer, std::size_t(n));
    close(out[0]);
  }
  int status = 0;
  return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The main of such a program: process() for a run started by RunFreshProcess (its arguments
// from argv[2] on), otherwise the benchmarks.
inline int FreshProcessMain(int argc, char** argv, int (*process)(int argc, char** argv)) {
  if (argc >= 2 && std::strcmp(argv[1], kFreshProcess) == 0) return process(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
