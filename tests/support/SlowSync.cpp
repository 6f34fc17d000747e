// A disk slow to sync, as a busy file server is, for the real program under X (LD_PRELOAD, in
// scripts/wmkeys.sh): while the file that QXMOK_SLOW_SYNC names exists, each fsync and fdatasync
// waits as many milliseconds as it holds before it syncs.
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The milliseconds the file holds; none without it.
long told() {
  const char* path = std::getenv("QXMOK_SLOW_SYNC");
  const int fd = path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) return 0;
  char text[16] = {};
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  return got > 0 ? std::strtol(text, nullptr, 10) : 0;
}

// Waits as told, leaving errno as it was.
void waitAsTold() {
  const int saved = errno;
  const long ms = told();
  timespec left{ms / 1000, ms % 1000 * 1000000};
  while (ms > 0 && ::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  errno = saved;
}

template <typename Call> Call real(const char* name) { return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" int fsync(int fd) {
  static const auto sync = real<int (*)(int)>("fsync");
  waitAsTold();
  return sync(fd);
}

extern "C" int fdatasync(int fd) {
  static const auto sync = real<int (*)(int)>("fdatasync");
  waitAsTold();
  return sync(fd);
}
