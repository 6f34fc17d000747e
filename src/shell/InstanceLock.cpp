#include "shell/InstanceLock.h"

#include "route/common/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock's text: process number, program name and computer, a line each.
QByteArray ownText() {
  return QByteArray::number(qint64(::getpid())) + "\nqxmok\n" + QSysInfo::machineHostName().toUtf8() + '\n';
}

// The computer named by the lock file open at fd (its third line), empty when none is.
QString holderOf(int fd) {
  char buf[512];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  if (n <= 0) return {};
  const QList<QByteArray> lines = QByteArray(buf, n).split('\n');
  return lines.size() > 2 ? QString::fromUtf8(lines[2]).trimmed() : QString();
}

// Whether fd is still the file at path (a program that ended removed the file it held).
bool stillThere(int fd, const QString& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

InstanceLock::InstanceLock(const QString& dir) : dir_(dir), path_(dir + QStringLiteral("/qxmok.lock")) {}

InstanceLock::~InstanceLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that no program locks the file just before it goes.
  ::unlink(QFile::encodeName(path_).constData());
  ::close(fd_);
}

bool InstanceLock::tryLock() {
  if (fd_ >= 0) return true;
  held_ = false;
  holder_.clear();
  const QByteArray name = QFile::encodeName(path_);
  for (;;) {
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      err_ = errno;
      return false;
    }
    // A file system that cannot lock files at all lets the program run unguarded.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      held_ = true;
      const QString host = holderOf(fd);
      if (!host.isEmpty() && host != QSysInfo::machineHostName()) holder_ = host;
      ::close(fd);
      return false;
    }
    if (!stillThere(fd, path_)) {
      ::close(fd);
      continue;
    }
    const QByteArray text = ownText();
    errno = 0;
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size()) {
      err_ = errno;
      ::unlink(name.constData());
      ::close(fd);
      return false;
    }
    fd_ = fd;
    return true;
  }
}

QString InstanceLock::refusal() const {
  if (held_ && holder_.isEmpty()) return QStringLiteral("すでに起動しています");
  if (held_)
    return QStringLiteral("すでに別のコンピュータ ") + holder_ + QStringLiteral(" で起動しています\n設定フォルダ: ") + dir_;
  const QFileInfo folder(dir_);
  const QString why = folder.exists() && !folder.isDir() ? QStringLiteral("フォルダの場所に同じ名前のファイルがあります")
                                                         : WriteProblem(path_, err_);
  return QStringLiteral("設定フォルダに書き込めないため起動できません。\n") + dir_ + u'\n' + why;
}
