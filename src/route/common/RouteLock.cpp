#include "route/common/RouteLock.h"

#include "route/common/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a save waits for another's before the user is asked, in milliseconds.
constexpr int kPatience = 5000;
constexpr int kPoll = 50;

// Whether the file open at fd is still the one at path.
bool stillAt(int fd, const QByteArray& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// The file at path opened with mode, when it is a file; -1 with errno otherwise.
int openFile(const QByteArray& path, int mode) {
  const int fd = ::open(path.constData(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))) return fd;
  ::close(fd);
  errno = EISDIR;
  return -1;
}

// The file at path, locked by this program: its descriptor; -1 with errno EWOULDBLOCK while
// another holds it, another errno when there is nothing to lock. A network folder refuses the
// lock of a file open for reading only: it is opened for writing there, where the user may.
int lockFile(const QByteArray& path) {
  for (const int mode : {O_RDONLY, O_RDWR}) {
    const int fd = openFile(path, mode);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    const int err = errno;
    ::close(fd);
    errno = err;
    if (err != EBADF) return -1;
  }
  return -1;
}

// Lets the windows repaint while the save waits; what the user types waits with it.
void repaint() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

bool RouteLock::tryTake(const QString& path) {
  release();
  const QByteArray name = QFile::encodeName(path);
  for (;;) {
    const int fd = lockFile(name);
    if (fd < 0) return errno != EWOULDBLOCK && errno != EINTR; // else nothing to hold
    // Another save put a new file at the name while this one waited: its lock is the route's.
    if (stillAt(fd, name)) {
      fd_ = fd;
      return true;
    }
    ::close(fd);
  }
}

void RouteLock::release() {
  if (fd_ < 0) return;
  ::close(fd_); // the system's lock goes with the file's last descriptor
  fd_ = -1;
}

bool TakeRouteLock(RouteLock& lock, const QString& path) {
  for (;;) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      if (lock.tryTake(path)) return true;
      if (waited.elapsed() >= kPatience) break;
      repaint();
      ::usleep(kPoll * 1000);
    }
    if (MsgBox(path + QStringLiteral(" は、他のプログラムが保存しています。\n"
                                     "その保存が終わるのを待っています。［再試行］でさらに待ち、［キャンセル］でこの保存をやめます。"),
               MsgIcon::Exclamation, MsgButtons::RetryCancel, QStringLiteral("ﾌｧｲﾙの保存")) != MsgAnswer::Retry)
      return false;
  }
}
