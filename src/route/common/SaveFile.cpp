#include "route/common/SaveFile.h"

#include "route/common/Files.h"
#include "route/common/HiddenNames.h"
#include "route/common/InPlace.h"
#include "route/common/RouteLock.h"
#include "route/common/SaveJournal.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char kAccessList[] = "system.posix_acl_access";

// The file a chain of symbolic links at path leads to; path itself for a chain too long.
QString linkedFile(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 128 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? path : info.filePath();
}

// The system's lock of the file being written, held while it is written, so that no sweep of
// files left by killed writes takes it. None where the system cannot lock files.
void lockWritten(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// Makes a hidden file of a new name beside target, locked: its descriptor and name, or -1 with
// errno.
int makeHidden(const QString& target, mode_t mode, QByteArray& made) {
  for (int tries = 0; tries < 100; ++tries) {
    made = HiddenName(target, kWrittenMark);
    const int fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return fd;
    if (fd < 0) continue;
    // A sweep may take the file between its making and this lock: the lock waits for it, and a
    // file it removed is made anew.
    lockWritten(fd);
    if (StillNamed(fd, AT_FDCWD, made.constData())) return fd;
    ::close(fd);
  }
  made.clear();
  errno = EEXIST;
  return -1;
}

// An unnamed file in memory, readable and writable: the bytes of a file that is to be written in
// place, which need no folder of their own. -1 with errno when none can be made.
int makeApart() { return ::memfd_create("qxmok-save", MFD_CLOEXEC); }

QByteArray procPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// The folder at path forbids this user to replace the file: users may not replace each other's
// files there (sticky), and the file is neither his nor the folder's owner's.
bool mayNotReplace(const QString& folder, const struct stat& file) {
  struct stat dir {};
  const uid_t user = ::geteuid();
  return user != 0 && ::stat(QFile::encodeName(folder).constData(), &dir) == 0 && (dir.st_mode & S_ISVTX) &&
         file.st_uid != user && dir.st_uid != user;
}

// The file system cannot do this (no hard links, no rename that refuses to replace).
bool unsupported(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL; }

// The file being written takes the owner and group of the file it replaces (or is made like):
// the owner where this user may give it (root), else it becomes this user's; the group always.
// False (errno EPERM) when the group cannot be kept: this user does not belong to it.
bool keepOwners(int fd, const struct stat& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return true;
  if (::fchown(fd, old.st_uid, old.st_gid) == 0 || made.st_gid == old.st_gid) return true;
  return ::fchown(fd, uid_t(-1), old.st_gid) == 0;
}

// The file has no such attribute, or its file system none at all.
bool noAttribute(int err) { return err == ENODATA || err == EOPNOTSUPP || err == ENOSYS; }

// The value of the attribute name of the file at path; none, with errno, when it has none or
// it cannot be read.
std::optional<QByteArray> attribute(const QByteArray& path, const char* name) {
  for (;;) {
    const ssize_t size = ::getxattr(path.constData(), name, nullptr, 0);
    if (size < 0) return std::nullopt;
    QByteArray value(size, '\0');
    const ssize_t got = ::getxattr(path.constData(), name, value.data(), std::size_t(size));
    if (got >= 0) return value.left(got);
    if (errno != ERANGE) return std::nullopt; // else it grew meanwhile
  }
}

// The names of the user's own attributes ("user.") of the file at path: the tags and comments
// of file managers; never the mark of a save in place, which belongs to the file it marks.
QList<QByteArray> userAttributes(const QByteArray& path) {
  for (;;) {
    const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
    if (size <= 0) return {};
    QByteArray list(size, '\0');
    const ssize_t got = ::listxattr(path.constData(), list.data(), std::size_t(size));
    if (got < 0 && errno == ERANGE) continue;
    QList<QByteArray> names;
    for (const QByteArray& name : list.left(std::max<ssize_t>(got, 0)).split('\0'))
      if (name.startsWith("user.") && name != kSaveMark) names << name;
    return names;
  }
}

// The file being written takes the access list of the file at from, or none as that file has
// none (not the folder's default one; a new file that took none is let be, as a file system that
// refuses every user but a file's owner to remove one, a stick mounted for one user, would refuse
// it), and, replacing it, its user's attributes, as a write in place keeps them. False, with
// errno, when one cannot be read or set.
bool keepAttributes(int fd, const QByteArray& from, bool replacing) {
  QList<QByteArray> names{kAccessList};
  if (replacing) names << userAttributes(from);
  for (const QByteArray& name : names) {
    if (const std::optional<QByteArray> value = attribute(from, name.constData())) {
      if (::fsetxattr(fd, name.constData(), value->constData(), std::size_t(value->size()), 0) != 0) return false;
    } else if (!noAttribute(errno)) {
      return false;
    } else if (name == kAccessList && ::fgetxattr(fd, kAccessList, nullptr, 0) >= 0 && ::fremovexattr(fd, kAccessList) != 0 &&
               !noAttribute(errno)) {
      return false; // a list the new file took from the folder, which the file replaced had not
    }
  }
  return true;
}

} // namespace

QString UnkeptAttributes(const QString& path, int err) {
  if (err != EOPNOTSUPP && err != EPERM) return {};
  const QByteArray file = QFile::encodeName(NativePath(path));
  QString what, kept;
  if (attribute(file, kAccessList)) {
    what = QStringLiteral("アクセス制御リスト（ACL）");
    kept = QStringLiteral("アクセス制御リスト");
  } else if (const QList<QByteArray> names = userAttributes(file); !names.isEmpty()) {
    QStringList named;
    for (const QByteArray& name : names) named << QString::fromUtf8(name);
    what = QStringLiteral("拡張属性（%1）").arg(named.join(u'、'));
    kept = QStringLiteral("拡張属性");
  } else {
    return {};
  }
  return (err == EPERM ? QStringLiteral("ファイルに%1を付ける権限がないため、%2を保ったまま書き換えられません")
                       : QStringLiteral("このフォルダではファイルに%1を付けられないため、%2を保ったまま書き換えられません"))
      .arg(what, kept);
}

SaveFile::SaveFile(const QString& path, Put put, const QString& like) : path_(path), put_(put), like_(like) {}

SaveFile::~SaveFile() { discard(); }

bool SaveFile::open(OpenMode mode) {
  const bool replacing = put_ == Put::Replacing;
  const QFileInfo target(replacing ? linkedFile(path_) : path_);
  if (replacing && target.isDir()) {
    errno = EISDIR;
    return false;
  }
  if (replacing && target.exists() && !target.isWritable()) {
    errno = EACCES;
    return false;
  }
  target_ = target.absoluteFilePath();
  struct stat old {};
  const QByteArray targetName = QFile::encodeName(target_);
  const bool replaces = replacing && ::stat(targetName.constData(), &old) == 0;
  const QByteArray likeName = QFile::encodeName(like_);
  const bool madeLike = replacing && !replaces && !like_.isEmpty() && ::stat(likeName.constData(), &old) == 0;
  // Nobody else reads a file that takes another's modes before it has them.
  const mode_t modes = replaces || madeLike ? 0600 : 0666;
  int fd = -1;
  errno = EOPNOTSUPP;
  if (replaces && mayNotReplace(target.absolutePath(), old))
    errno = EPERM;
  else if (::access("/proc/self/fd", X_OK) == 0) // an unnamed file is named through it
    fd = ::open(QFile::encodeName(target.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, modes);
  unnamed_ = fd >= 0;
  if (unnamed_) lockWritten(fd);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) fd = makeHidden(target_, modes, temp_);
  // A file this user may write in a folder he may not write, or not replace it in (access given
  // file by file, a folder shared sticky): written in place, as the system lets him, its bytes
  // held apart until then.
  if (fd < 0 && replaces && (errno == EACCES || errno == EPERM) && S_ISREG(old.st_mode) &&
      ::access(targetName.constData(), R_OK | W_OK) == 0) {
    fd = makeApart();
    inPlace_ = fd >= 0;
  }
  if (fd < 0) return false;
  // The owners first: a change of them takes the set-id bits away. The modes last: with an
  // access list, its mask is the group's modes. A file written in place keeps them all.
  const bool takes = (replaces || madeLike) && !inPlace_;
  if (takes && !(keepOwners(fd, old) && keepAttributes(fd, replaces ? targetName : likeName, replaces))) {
    const int err = errno;
    ::close(fd);
    discard();
    errno = err;
    return false;
  }
  if (takes) ::fchmod(fd, old.st_mode & 07777); // a file system without modes (FAT) keeps its own
  if (!QFile::open(fd, mode, AutoCloseHandle)) {
    const int err = errno;
    ::close(fd);
    discard();
    errno = err;
    return false;
  }
  return true;
}

qint64 SaveFile::writeData(const char* data, qint64 len) {
  if (failed_) return -1;
  errno = 0;
  const qint64 written = QFile::writeData(data, len);
  if (written > 0) hash_.addData(QByteArrayView(data, written));
  if (written != len) {
    failed_ = true;
    writeErr_ = errno != 0 ? errno : EIO;
    errno = writeErr_;
  }
  return written;
}

bool SaveFile::finish() {
  if (!isOpen()) {
    errno = EBADF;
    return false;
  }
  if (!failed_ && !synced_) {
    errno = 0;
    if (!flush() || ::fsync(handle()) != 0) {
      failed_ = true;
      writeErr_ = errno != 0 ? errno : EIO;
    }
    synced_ = true;
  }
  if (failed_) errno = writeErr_ != 0 ? writeErr_ : ECANCELED;
  return !failed_;
}

bool SaveFile::name() {
  if (!finish()) return false;
  // An unnamed file takes a hidden name first: a link never replaces a file.
  for (int tries = 0; unnamed_ && temp_.isEmpty() && tries < 100; ++tries) {
    const QByteArray hidden = HiddenName(target_, kWrittenMark);
    if (::linkat(AT_FDCWD, procPath(handle()).constData(), AT_FDCWD, hidden.constData(), AT_SYMLINK_FOLLOW) == 0)
      temp_ = hidden;
    else if (errno != EEXIST)
      return false;
  }
  if (temp_.isEmpty()) errno = EEXIST;
  return !temp_.isEmpty();
}

bool SaveFile::place() {
  const bool put = ::rename(temp_.constData(), QFile::encodeName(target_).constData()) == 0;
  const int err = errno;
  if (put) temp_.clear();
  discard();
  // What killed writes left goes now, or with a later write when memory is short.
  try {
    if (put) RemoveLeftovers(target_, kWrittenMark);
  } catch (const std::bad_alloc&) {
  }
  errno = err;
  return put;
}

bool SaveFile::commit() {
  if (inPlace_) {
    const InPlaceResult result = finish() ? PutInPlace({{target_, handle()}}) : InPlaceResult{false, errno, {}, {}};
    discard();
    errno = result.err;
    return result.ok;
  }
  if (name()) return place();
  const int err = errno;
  discard();
  errno = err;
  return false;
}

bool SaveFile::commitNew(const QString& path) {
  if (!finish()) return false;
  const QByteArray to = QFile::encodeName(path);
  if (unnamed_) {
    if (::linkat(AT_FDCWD, procPath(handle()).constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) != 0) return false;
  } else if (::renameat2(AT_FDCWD, temp_.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
    if (!unsupported(errno)) return false;
    // A file system that cannot rename without replacing: a hard link, else (FAT through FUSE,
    // which has neither) a rename once nothing stands at the name.
    if (::link(temp_.constData(), to.constData()) == 0) {
      ::unlink(temp_.constData());
    } else {
      if (!unsupported(errno)) return false;
      struct stat st {};
      if (::lstat(to.constData(), &st) == 0) errno = EEXIST;
      if (errno != ENOENT || ::rename(temp_.constData(), to.constData()) != 0) return false;
    }
  }
  temp_.clear();
  discard();
  RemoveLeftovers(target_, kWrittenMark);
  return true;
}

void SaveFile::discard() {
  if (isOpen()) QFile::close();
  if (!temp_.isEmpty()) ::unlink(temp_.constData());
  temp_.clear();
}

std::unique_ptr<SaveFile> FilesTogether::File(const QString& path, const FilesTogether* together) {
  const bool others = together && !together->files_.empty();
  return std::make_unique<SaveFile>(path, SaveFile::Put::Replacing, others ? together->files_.front()->fileName() : QString());
}

bool FilesTogether::Commit(std::unique_ptr<SaveFile> file, FilesTogether* together) {
  const bool done = together ? file->finish() : file->commit();
  const int err = errno;
  if (done && together) together->files_.push_back(std::move(file));
  file.reset(); // a file not held is thrown away
  errno = err;
  return done;
}

bool FilesTogether::put(RouteLock* lock, const std::optional<QByteArray>& ended) {
  std::vector<SaveFile*> order; // the last held first: the file the others go with takes its place last
  for (auto file = files_.rbegin(); file != files_.rend(); ++file) order.push_back(file->get());
  // Before the file it goes on replaces the marks of the saves it names: written in place, on that
  // file; else on the file that takes its place. Where it cannot be borne, the save goes on.
  if (ended && !files_.empty()) {
    const SaveFile& first = *files_.front();
    const QByteArray target = QFile::encodeName(first.target());
    if (ended->isEmpty())
      first.inPlace() ? ::removexattr(target.constData(), kEnded) : ::fremovexattr(first.handle(), kEnded);
    else if (first.inPlace())
      ::setxattr(target.constData(), kEnded, ended->constData(), std::size_t(ended->size()), 0);
    else
      ::fsetxattr(first.handle(), kEnded, ended->constData(), std::size_t(ended->size()), 0);
  }
  const auto failed = [&](const QString& file, int err, const QString& box = {}) {
    failed_ = file;
    box_ = box;
    files_.clear();
    errno = err;
    return false;
  };
  // Files written in place first (a folder this user may not write holds them all).
  std::vector<InPlaceFile> inPlace;
  for (SaveFile* file : order)
    if (file->inPlace() && file->finish()) inPlace.push_back({file->target(), file->handle()});
  if (!inPlace.empty()) {
    if (const InPlaceResult result = PutInPlace(inPlace); !result.ok) {
      for (SaveFile* file : order)
        if (file->target() == result.failed) return failed(file->fileName(), result.err, result.box);
      return failed(order.back()->fileName(), result.err, result.box);
    }
    for (SaveFile* file : order)
      if (file->inPlace()) placed_ << file->fileName();
  }
  // Each file written apart takes a hidden name, the journal names them all, and only then are
  // they renamed into place: a save killed between its renames is completed from the journal by
  // the next open of the route.
  std::vector<SaveFile*> apart;
  for (SaveFile* file : order)
    if (!file->inPlace()) apart.push_back(file);
  for (SaveFile* file : apart)
    if (!file->name()) return failed(file->fileName(), errno);
  SaveJournal journal;
  if (apart.size() > 1 && !journal.write(apart)) return failed(apart.back()->fileName(), errno);
  // The route's lock holds the file that takes the route's name; nothing between the renames
  // takes memory.
  if (lock && !apart.empty() && apart.back() == files_.front().get()) lock->follow(apart.back()->handle());
  placed_.reserve(qsizetype(files_.size()));
  for (SaveFile* file : apart) {
    if (!file->place()) return failed(file->fileName(), errno);
    placed_ << file->fileName();
  }
  journal.remove();
  files_.clear();
  return true;
}

QByteArray FilesTogether::writtenHash(const QString& path) const {
  for (const auto& file : files_)
    if (file->fileName() == path) return file->writtenHash();
  return {};
}
