#pragma once
// The memory of this process as the system reports it.
#include <cstdlib>
#include <fstream>
#include <string>

// A size of /proc/self/status in MB: "VmRSS" resident now, "VmHWM" at its peak (of this
// program image: ru_maxrss counts the spawning process's too).
inline double StatusMB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ':', 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024;
  return 0;
}
