#include "shell/InstanceLock.h"

#include "route/common/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

FileLockCall& installedCall() {
  static FileLockCall call = nullptr;
  return call;
}

int lockFile(int fd, int operation) {
  const FileLockCall call = installedCall();
  return call ? call(fd, operation) : ::flock(fd, operation);
}

// The lock's text: process number, program name and computer, a line each.
QByteArray ownText() {
  return QByteArray::number(qint64(::getpid())) + "\nqxmok\n" + QSysInfo::machineHostName().toUtf8() + '\n';
}

// Writes the lock's text into the file open at fd; false with errno set when it fell short.
bool writeOwnText(int fd) {
  const QByteArray text = ownText();
  errno = 0;
  return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.constData(), size_t(text.size()), 0) == text.size();
}

// The program a lock file open at fd names: nothing for a file that is no lock of this program.
struct LockText {
  qint64 pid = 0;
  QString host;
};

LockText textOf(int fd) {
  char buf[512];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  if (n <= 0) return {};
  const QList<QByteArray> lines = QByteArray(buf, n).split('\n');
  if (lines.size() < 3 || lines[1] != "qxmok") return {};
  return {lines[0].toLongLong(), QString::fromUtf8(lines[2]).trimmed()};
}

// The name the system keeps for a process ("self": this one); empty when it cannot be read.
QByteArray processName(const QByteArray& pid) {
  QFile file(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/comm"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether pid is another running process of this program: one that runs under this program's
// name. A process whose name cannot be read (another user's, hidden) counts as one; a number
// that an ended program left and another program has taken since does not.
bool runsThisProgram(qint64 pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == ::getpid()) return false;
  if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
  const QByteArray name = processName(QByteArray::number(pid));
  return name.isEmpty() || name == processName("self");
}

// Whether fd is still the file at path (a program that ended removed the file it held, one
// that took the lock over put its own file in its place).
bool stillThere(int fd, const QString& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// A file descriptor of this function's, closed when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

// The settings folder locked while its lock file is replaced, so that one program at a time
// replaces it. Where the folder cannot be locked, replacing goes on without.
class FolderGuard {
public:
  explicit FolderGuard(const QString& dir) {
    folder_.fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_.fd >= 0) lockFile(folder_.fd, LOCK_EX);
  }

private:
  Fd folder_;
};

const QString kLockTemp = QStringLiteral(".qxmok.lock.");

// Makes the file a new lock is written in before it takes the lock's name: a new hidden file
// (kLockTemp and hex digits) in the settings folder, held. A start that sweeps what killed
// starts left may take it between its making and its lock and remove it: it is then made
// anew. Its descriptor, or -1 with errno.
int heldTemp(const QString& dir, QString& temp) {
  for (int tries = 0; tries < 100; ++tries) {
    temp = dir + u'/' + kLockTemp + QString::number(QRandomGenerator::system()->generate(), 16);
    const int fd = ::open(QFile::encodeName(temp).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return -1;
    if (fd < 0) continue;
    const bool swept = lockFile(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!swept && stillThere(fd, temp)) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// Removes the files that starts killed while they took over a lock left (see heldTemp): those
// of this user that no start holds. Where the system cannot lock files, none is removed.
void sweepLockTemps(const QString& dir) {
  static const QRegularExpression name(
      QRegularExpression::anchoredPattern(QRegularExpression::escape(kLockTemp) + QStringLiteral("[0-9a-f]{1,8}")));
  const QStringList found =
      QDir(dir).entryList({kLockTemp + u'*'}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
  for (const QString& entry : found) {
    if (!name.match(entry).hasMatch()) continue;
    const QString path = dir + u'/' + entry;
    const QByteArray bytes = QFile::encodeName(path);
    const Fd file{::open(bytes.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    struct stat st {};
    if (file.fd >= 0 && ::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        lockFile(file.fd, LOCK_EX | LOCK_NB) == 0 && stillThere(file.fd, path))
      ::unlink(bytes.constData());
  }
}

const QString kRemoveIt = QStringLiteral("このファイルを削除してから起動してください");

} // namespace

void SetFileLockCall(FileLockCall call) { installedCall() = call; }

InstanceLock::InstanceLock(const QString& dir) : dir_(dir), path_(dir + QStringLiteral("/qxmok.lock")) {}

InstanceLock::~InstanceLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that no program locks the file just before it goes.
  ::unlink(QFile::encodeName(path_).constData());
  ::close(fd_);
}

bool InstanceLock::tryLock() {
  if (fd_ >= 0) return true;
  refusal_.clear();
  Step step;
  while ((step = take()) == Step::Again) {
  }
  if (step == Step::Taken) sweepLockTemps(dir_);
  return step == Step::Taken;
}

// One attempt: a lock file this program may write is locked where it stands; anything else
// at its name is replaced. Again when what stands there changed meanwhile.
InstanceLock::Step InstanceLock::take() {
  const QByteArray name = QFile::encodeName(path_);
  struct stat entry {};
  // Only a file is opened: a link is never followed, a FIFO or a device never touched.
  if (::lstat(name.constData(), &entry) == 0 && !S_ISREG(entry.st_mode)) return replace();
  Fd file{::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644)};
  if (file.fd < 0) {
    const int err = errno;
    if (::lstat(name.constData(), &entry) != 0) return refuseFolder(err);
    if (!S_ISREG(entry.st_mode)) return Step::Again;
    if (err == EACCES || err == EPERM) return replace(); // a file this user may not write
    return refuseFolder(err);
  }
  if (::fstat(file.fd, &entry) != 0 || !S_ISREG(entry.st_mode)) return Step::Again;
  if (!mayTake(file.fd)) return Step::Refused;
  if (!stillThere(file.fd, path_)) return Step::Again;
  if (!writeOwnText(file.fd)) {
    const int err = errno;
    ::unlink(name.constData());
    return refuseFolder(err);
  }
  fd_ = file.release();
  return Step::Taken;
}

// Puts a lock of this program's in the place of what stands at the lock's name and no running
// program holds: a file this user may not write, a link (never followed), a FIFO, a socket.
// One program replaces at a time, and it holds the old file's lock while it replaces it, so
// that a program starting at the same moment finds either that lock or the new one held.
InstanceLock::Step InstanceLock::replace() {
  const FolderGuard guard(dir_);
  const QByteArray name = QFile::encodeName(path_);
  struct stat entry {};
  if (::lstat(name.constData(), &entry) != 0) return Step::Again;
  if (S_ISDIR(entry.st_mode))
    return refuseFile(QStringLiteral("同じ名前のフォルダがあります"),
                      QStringLiteral("このフォルダを削除するか別の場所に移してから起動してください"));
  Fd old;
  if (S_ISREG(entry.st_mode)) {
    old.fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (old.fd < 0) {
      const int err = errno;
      if (err == ENOENT || err == ELOOP || err == ENXIO) return Step::Again; // replaced meanwhile
      return refuseFile(err == EACCES || err == EPERM ? QStringLiteral("ロックファイルを読む権限がありません")
                                                      : QStringLiteral("ロックファイルを読めません（エラー番号 %1）").arg(err),
                        QStringLiteral("起動しているプログラムがなければ、") + kRemoveIt);
    }
    if (!mayTake(old.fd)) return Step::Refused;
    if (!stillThere(old.fd, path_)) return Step::Again;
  }
  // The new lock is written and held before it takes the name.
  QString temp;
  Fd file{heldTemp(dir_, temp)};
  if (file.fd < 0) {
    const int err = errno;
    return refuseFile(WriteProblem(temp, err), kRemoveIt);
  }
  if (!writeOwnText(file.fd) || ::rename(QFile::encodeName(temp).constData(), name.constData()) != 0) {
    const int err = errno;
    ::unlink(QFile::encodeName(temp).constData());
    return refuseFile(WriteProblem(temp, err), kRemoveIt);
  }
  fd_ = file.release();
  return Step::Taken;
}

// Whether the lock file open at fd may be taken, no running program holding it; it is then
// locked for this program. Where the system cannot lock it, the process number and computer
// it names tell: a running process of this program on this computer holds it, and so may a
// program of another computer.
bool InstanceLock::mayTake(int fd) {
  if (lockFile(fd, LOCK_EX | LOCK_NB) == 0) return true;
  const bool locked = errno == EWOULDBLOCK;
  const LockText text = textOf(fd);
  const bool elsewhere = !text.host.isEmpty() && text.host != QSysInfo::machineHostName();
  if (!locked && !elsewhere && !runsThisProgram(text.pid)) return true;
  if (!elsewhere) {
    refusal_ = QStringLiteral("すでに起動しています");
    return false;
  }
  refusal_ = QStringLiteral("すでに別のコンピュータ ") + text.host + QStringLiteral(" で起動しています\n設定フォルダ: ") + dir_;
  if (!locked)
    refusal_ += QStringLiteral("\nそのコンピュータで起動していなければ、ロックファイル qxmok.lock を削除してから起動してください");
  return false;
}

InstanceLock::Step InstanceLock::refuse(const QString& why) {
  refusal_ = why;
  return Step::Refused;
}

InstanceLock::Step InstanceLock::refuseFolder(int err) {
  const QFileInfo folder(dir_);
  const QString why = folder.exists() && !folder.isDir() ? QStringLiteral("フォルダの場所に同じ名前のファイルがあります")
                                                         : WriteProblem(path_, err);
  return refuse(QStringLiteral("設定フォルダに書き込めないため起動できません。\n") + dir_ + u'\n' + why);
}

InstanceLock::Step InstanceLock::refuseFile(const QString& why, const QString& todo) {
  return refuse(QStringLiteral("設定フォルダのロックファイルを使えないため起動できません。\n") + path_ + u'\n' + why + u'\n' + todo);
}
