#include "route/common/RouteLock.h"

#include "route/common/Dialogs.h"
#include "route/common/WaitSec.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a program waits for another's save before the user is asked, in milliseconds.
constexpr int kPatience = 5000;
constexpr int kPoll = 50;

int& heldCount() {
  static int held = 0;
  return held;
}

// Whether the file open at fd is still the one at path.
bool stillAt(int fd, const QByteArray& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// The file name in the folder open at dir opened with mode, when it is a file; -1 with errno
// otherwise.
int openFile(int dir, const char* name, int mode) {
  const int fd = ::openat(dir, name, mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))) return fd;
  ::close(fd);
  errno = EISDIR;
  return -1;
}

// The file, locked by this program: its descriptor; -1 with errno EWOULDBLOCK while another
// holds it, another errno when there is nothing to lock. A network folder refuses the lock of a
// file open for reading only: it is opened for writing there, where the user may.
int lockFile(int dir, const char* name) {
  for (const int mode : {O_RDONLY, O_RDWR}) {
    const int fd = openFile(dir, name, mode);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    const int err = errno;
    ::close(fd);
    errno = err;
    if (err != EBADF) return -1;
  }
  return -1;
}

bool heldByAnother(int err) { return err == EWOULDBLOCK || err == EINTR; }

} // namespace

bool RouteLock::tryTake(const QString& path) {
  release();
  const QByteArray name = QFile::encodeName(path);
  for (;;) {
    const int fd = lockFile(AT_FDCWD, name.constData());
    if (fd < 0) return !heldByAnother(errno); // else nothing to hold
    // Another program put a new file at the name while this one waited: its lock is the route's.
    if (stillAt(fd, name)) {
      hold(fd);
      return true;
    }
    ::close(fd);
  }
}

bool RouteLock::take(const QString& path, For use) {
  for (;;) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      if (tryTake(path)) return true;
      if (waited.elapsed() >= kPatience) break;
      // The windows repaint while the program waits; what the user types waits with it.
      HandleEvents(false);
      ::usleep(kPoll * 1000);
    }
    const bool save = use == For::Save;
    if (MsgBox(path + QStringLiteral(" は、他のプログラムが保存しています。\nその保存が終わるのを待っています。［再試行］でさらに待ち、［キャンセル］で") +
                   (save ? QStringLiteral("この保存をやめます。") : QStringLiteral("この路線を開くのをやめます。")),
               MsgIcon::Exclamation, MsgButtons::RetryCancel,
               save ? QStringLiteral("ﾌｧｲﾙの保存") : QStringLiteral("開く")) != MsgAnswer::Retry)
      return false;
  }
}

void RouteLock::follow(int fd) {
  // A second descriptor of the file this program holds: the lock stays while either is open.
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own >= 0) hold(own);
}

bool RouteLock::follow(int dir, const char* name) {
  const int fd = lockFile(dir, name);
  if (fd >= 0) hold(fd);
  return fd >= 0 || !heldByAnother(errno);
}

void RouteLock::hold(int fd) {
  try {
    fds_.push_back(fd);
  } catch (...) { // no memory: not held
    ::close(fd);
    throw;
  }
  if (fds_.size() == 1) ++heldCount();
}

void RouteLock::release() {
  if (fds_.empty()) return;
  for (const int fd : fds_) ::close(fd); // the system's lock goes with the file's last descriptor
  fds_.clear();
  --heldCount();
}

bool RouteLock::AnyHeld() { return heldCount() > 0; }
