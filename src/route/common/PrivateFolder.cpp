#include "route/common/PrivateFolder.h"

#include "route/common/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr char kRunPrefix[] = "qxmok-run-";

// The user's temporary folder: TMPDIR, else /tmp; named also when it is missing.
QString tempFolder() {
  const QString set = qEnvironmentVariable("TMPDIR");
  return QDir::cleanPath(set.isEmpty() ? QStringLiteral("/tmp") : set);
}

// The folder given, else the temporary folder.
QString baseOr(const QString& base) { return base.isEmpty() ? tempFolder() : base; }

QString pattern(const char* prefix, const QString& base) {
  return baseOr(base) + u'/' + QLatin1String(prefix) + QStringLiteral("XXXXXX");
}

bool isPrivateName(const char* name, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  return std::strncmp(name, prefix, length) == 0 && std::strlen(name) == length + 6;
}

// Calls each(name) for every entry of the folder open at fd but "." and "..".
template <typename Each>
void forEachEntry(int fd, Each each) {
  const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); // a reading position of its own
  if (own < 0) return;
  DIR* list = ::fdopendir(own);
  if (!list) {
    ::close(own);
    return;
  }
  while (const dirent* entry = ::readdir(list))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) each(entry->d_name);
  ::closedir(list);
}

// Removes what the folder open at fd holds, never following a link.
void emptyFolder(int fd) {
  forEachEntry(fd, [fd](const char* name) {
    if (::unlinkat(fd, name, 0) == 0 || errno != EISDIR) return;
    const int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) return;
    emptyFolder(sub);
    ::close(sub);
    ::unlinkat(fd, name, AT_REMOVEDIR);
  });
}

} // namespace

void SweepPrivateFolders() {
  SweepLeftFolders(kRunPrefix, [](const QString&) { return true; });
}

namespace {

// Calls each(fd) for the folder of this user named name in the folder open at temp, if it has the
// prefix, open at fd meanwhile.
template <typename Each>
void withOwnFolder(int temp, const char* name, const char* prefix, Each each) {
  if (!isPrivateName(name, prefix)) return;
  const int fd = ::openat(temp, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat folder {};
  if (::fstat(fd, &folder) == 0 && folder.st_uid == ::geteuid()) each(fd);
  ::close(fd);
}

int openFolder(const QString& path) {
  return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Calls each(temp, name, fd, path) for every folder of this user with the prefix in the temporary
// folder, or in base where given (open at temp), open at fd meanwhile.
template <typename Each>
void forEachOwnFolder(const char* prefix, Each each, const QString& base = {}) {
  const QString tempPath = baseOr(base);
  const int temp = openFolder(tempPath);
  if (temp < 0) return;
  forEachEntry(temp, [&](const char* name) {
    withOwnFolder(temp, name, prefix, [&](int fd) { each(temp, name, fd, tempPath + u'/' + QFile::decodeName(name)); });
  });
  ::close(temp);
}

// The folder open at fd, named name in the folder open at temp, taken unless a running program
// holds it.
void takeLeft(int temp, const char* name, int fd, const QString& path, const std::function<bool(const QString& path)>& take) {
  // Its lock free: no running program holds it, and none is making it (see PrivateFolder).
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, temp, name) && take(path)) {
    emptyFolder(fd);
    ::unlinkat(temp, name, AT_REMOVEDIR);
  }
}

} // namespace

void SweepLeftFolders(const char* prefix, const std::function<bool(const QString& path)>& take, const QString& base) {
  forEachOwnFolder(
      prefix, [&](int temp, const char* name, int fd, const QString& path) { takeLeft(temp, name, fd, path, take); }, base);
}

void TakeLeftFolder(const char* prefix, const QString& path, const std::function<bool(const QString& path)>& take) {
  const QFileInfo info(path);
  const int temp = openFolder(info.path());
  if (temp < 0) return;
  const QByteArray name = QFile::encodeName(info.fileName());
  withOwnFolder(temp, name.constData(), prefix, [&](int fd) { takeLeft(temp, name.constData(), fd, path, take); });
  ::close(temp);
}

void ForEachPrivateFolder(const char* prefix, const std::function<void(const QString& path, bool held)>& each) {
  forEachOwnFolder(prefix, [&](int, const char*, int fd, const QString& path) {
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0; // a shared lock, let go with the descriptor
    each(path, held);
  });
}

PrivateFolder::PrivateFolder(const char* prefix, const QString& base) : prefix_(prefix), base_(base) {
  SweepPrivateFolders();
  for (int tries = 0; tries < 100 && fd_ < 0; ++tries) {
    QByteArray name = QFile::encodeName(pattern(prefix, base));
    if (!::mkdtemp(name.data())) {
      err_ = errno;
      return;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // A sweep may take the folder between its making and this lock: the lock waits for it,
    // and a folder it removed is made anew. Where the system cannot lock, no sweep takes it.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (StillNamed(fd, AT_FDCWD, name.constData())) {
      fd_ = fd;
      path_ = QFile::decodeName(name);
    } else {
      ::close(fd);
    }
  }
}

PrivateFolder::~PrivateFolder() { remove(); }

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : prefix_(other.prefix_), base_(other.base_), path_(std::exchange(other.path_, {})), fd_(std::exchange(other.fd_, -1)),
      err_(other.err_) {}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
  if (this != &other) {
    remove();
    prefix_ = other.prefix_;
    base_ = other.base_;
    path_ = std::exchange(other.path_, {});
    fd_ = std::exchange(other.fd_, -1);
    err_ = other.err_;
  }
  return *this;
}

bool PrivateFolder::stillThere() const {
  return isValid() && StillNamed(fd_, AT_FDCWD, QFile::encodeName(path_).constData());
}

QString PrivateFolder::filePath(const QString& name) const { return isValid() ? path_ + u'/' + name : QString(); }

QString PrivateFolder::failure() const { return WriteFailure(baseOr(base_), WriteProblem(pattern(prefix_, base_), err_)); }

void PrivateFolder::leave() {
  if (fd_ < 0) return;
  ::close(std::exchange(fd_, -1));
  path_.clear();
}

// Emptied and removed while still held, so that no sweep meets it half removed.
void PrivateFolder::remove() {
  if (fd_ < 0) return;
  emptyFolder(fd_);
  ::rmdir(QFile::encodeName(path_).constData());
  ::close(std::exchange(fd_, -1));
  path_.clear();
}
