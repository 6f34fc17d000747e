/*
 * Does the file work of a save in place: reading and rewriting whole files, reserving room, and
 * setting, reading and removing the attributes that describe the save. marksOf turns the files
 * into mark values, markFiles sets them, and after the rewriting unmarkAll takes them off. A later
 * open goes the other way: markOf parses a mark, markedHere tells whether it belongs to the file
 * at that path, and heldIn compares the file's hash with the mark's two. The kEnded attribute is a
 * separate list of host and save pairs, read and trimmed by the functions named for it.
 */
#include "route/common/InPlaceFiles.h"

#include "route/common/ContentHash.h"
#include "route/common/Files.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <linux/falloc.h>
#include <pwd.h>
#include <utility>
#include <sys/xattr.h>
#include <unistd.h>

namespace inplace {

namespace {

constexpr char kMarkHeader[] = "qxmok-save-mark 3";
constexpr char kSecondMarkHeader[] = "qxmok-save-mark 2"; // names no device and inode
constexpr char kFirstMarkHeader[] = "qxmok-save-mark 1";  // names no file

// Writes at explicit offsets, so the descriptor's position does not matter. A short write goes on
// from where it stopped, and a write of nothing is reported as EIO so that the loop cannot spin.
bool writeAt(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.constData() + done, std::size_t(bytes.size() - done), done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += n;
  }
  return true;
}

QString userName(uid_t uid) {
  const passwd* user = ::getpwuid(uid);
  return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

// markOf reads these eleven fields by index, so a change of their order or number needs a new
// header there too. NUL separates them, as no path can contain it.
QByteArray markBytes(const Mark& mark) {
  const QList<QByteArray> fields{kMarkHeader,         QByteArray::number(mark.uid), mark.user.toUtf8(),
                                 mark.host.toUtf8(),  QFile::encodeName(mark.save), QByteArray::number(mark.place),
                                 mark.old,            mark.now,                     QFile::encodeName(mark.file),
                                 QByteArray::number(quint64(mark.dev)), QByteArray::number(quint64(mark.ino))};
  return fields.join('\0');
}

// Marks the file open at fd with the mark's bytes, on the disk; false with errno.
bool mark(int fd, const QByteArray& value) {
  return ::fsetxattr(fd, kSaveMark, value.constData(), std::size_t(value.size()), 0) == 0 && ::fsync(fd) == 0;
}

} // namespace

QByteArray hashOf(const QByteArray& bytes) {
  ContentHash hash;
  hash.addData(bytes);
  return hash.result().toHex();
}

// Reads up to the size fstat gave, so bytes appended meanwhile are left out. A file over most is
// refused with EFBIG before memory is taken for it.
bool readAll(int fd, QByteArray& bytes, qint64 most) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (st.st_size > most) {
    errno = EFBIG;
    return false;
  }
  bytes.resize(qsizetype(st.st_size));
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::pread(fd, bytes.data() + done, std::size_t(bytes.size() - done), done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // The file shrank since fstat: where 100 bytes were expected and the end comes at 60, the
    // result is cut to 60, which also ends the loop, and counts as read.
    if (n == 0) bytes.resize(done);
    done += n;
  }
  return true;
}

// Opens only a regular file, following a symbolic link only where link is set. The type is looked
// at before the open, so that a device or pipe is not opened, and again on the descriptor, since
// the name may lead elsewhere by then; st ends up describing the file opened.
int openRegular(const QString& path, bool link, struct stat& st) {
  const QByteArray name = QFile::encodeName(path);
  if ((link ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0) return -1;
  if (S_ISREG(st.st_mode)) {
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (link ? 0 : O_NOFOLLOW));
    if (fd < 0) return -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
  }
  errno = EINVAL;
  return -1;
}

// Cutting comes after writing, so the old tail goes only once the new bytes are in, and the sync
// covers both. A failure midway leaves a mixture, which the caller has to put back.
bool rewrite(int fd, const QByteArray& bytes) {
  return writeAt(fd, bytes) && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
}

const Written* reserve(const std::vector<Written>& files) {
  for (const Written& f : files) {
    if (f.now.size() <= f.old.size()) continue;
    // KEEP_SIZE takes the blocks without changing the file's length: from 100 bytes to 160, 60 are
    // reserved from offset 100. A file system that cannot reserve is no reason to refuse, so those
    // errors pass; on others errno is left for the caller.
    if (::fallocate(f.fd, FALLOC_FL_KEEP_SIZE, f.old.size(), f.now.size() - f.old.size()) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
      return &f;
  }
  return nullptr;
}

void closeAll(std::vector<Written>& files) {
  // Setting fd to -1 makes a second call harmless.
  for (Written& f : files)
    if (f.fd >= 0) ::close(std::exchange(f.fd, -1));
}

QString hostName() {
  char name[256] = {};
  return ::gethostname(name, sizeof name - 1) == 0 ? QString::fromLocal8Bit(name) : QString();
}

std::optional<Mark> markOf(const QString& path, bool* seen) {
  char value[8192];
  const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), kSaveMark, value, sizeof value);
  // seen tells "no usable mark" from "could not look": a missing attribute, a file system without
  // them, or a value too long for the buffer counts as seen, while a missing file or a refused
  // access does not.
  if (seen) *seen = size >= 0 || errno == ENODATA || errno == ENOTSUP || errno == ERANGE;
  if (size <= 0) return std::nullopt;
  const QList<QByteArray> fields = QByteArray(value, size).split('\0');
  // Each header is accepted only with its own number of fields, 8, 9 or 11, which keeps the
  // indexes below in range. What an older mark lacks stays empty or 0, and markedHere and
  // sameInode allow for that.
  const bool first = fields.size() == 8 && fields[0] == kFirstMarkHeader;
  const bool second = fields.size() == 9 && fields[0] == kSecondMarkHeader;
  if (!first && !second && (fields.size() != 11 || fields[0] != kMarkHeader)) return std::nullopt;
  const bool third = !first && !second;
  return Mark{uid_t(fields[1].toUInt()),   QString::fromUtf8(fields[2]), QString::fromUtf8(fields[3]),
              QFile::decodeName(fields[4]), fields[5].toInt(),            fields[6],
              fields[7],                    first ? QString() : QFile::decodeName(fields[8]),
              third ? dev_t(fields[9].toULongLong()) : 0, third ? ino_t(fields[10].toULongLong()) : 0};
}

bool sameInode(const Mark& m, const QString& path) {
  struct stat st {};
  // An ino of 0 means the mark names none. The host must match, since device and inode numbers
  // mean something only on the computer that gave them.
  return m.ino != 0 && m.host == hostName() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
         st.st_dev == m.dev && st.st_ino == m.ino;
}

// A mark that names no file cannot be checked, so it is taken as belonging here.
bool markedHere(const Mark& m, const QString& path) { return m.file.isEmpty() || SameFile(m.file, path) || sameInode(m, path); }

void unmark(int fd) {
  if (::fremovexattr(fd, kSaveMark) == 0) ::fsync(fd);
}

void unmarkAll(const std::vector<Written>& files) {
  for (const Written& f : files)
    if (f.fd >= 0) unmark(f.fd);
}

std::vector<QByteArray> marksOf(const std::vector<Written>& files, const QString& save) {
  Mark who;
  who.uid = ::geteuid();
  who.user = userName(who.uid);
  who.host = hostName();
  who.save = save;
  std::vector<QByteArray> marks;
  for (std::size_t i = 0; i < files.size(); ++i) {
    Mark m = who;
    m.place = int(i);
    m.old = hashOf(files[i].old);
    m.now = hashOf(files[i].now);
    m.file = files[i].path;
    // Where fstat fails, dev and ino stay 0, and the mark is later matched by file name alone.
    struct stat st {};
    if (::fstat(files[i].fd, &st) == 0) {
      m.dev = st.st_dev;
      m.ino = st.st_ino;
    }
    marks.push_back(markBytes(m));
  }
  return marks;
}

const Written* markFiles(const std::vector<Written>& files, const std::vector<QByteArray>& marks, const std::vector<bool>& borne) {
  // Goes from the last file to the first, so when one fails, those after it are marked and those
  // before it are not; PutInPlace relies on this to know which marks to take off. Files that borne
  // says bear the mark already are skipped, and a borne shorter than files means the rest do not.
  for (std::size_t n = files.size(); n-- > 0;)
    if (!(n < borne.size() && borne[n]) && !mark(files[n].fd, marks[n])) return &files[n];
  return nullptr;
}

QList<QByteArray> endedOn(const QString& path) {
  char value[8192];
  const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), kEnded, value, sizeof value);
  if (size <= 0) return {};
  const QList<QByteArray> fields = QByteArray(value, size).split('\0');
  QList<QByteArray> entries;
  // Joins host and save again into the form endedEntry builds, so that entries compare as whole
  // byte strings; a last field without its pair is dropped.
  for (qsizetype i = 0; i + 1 < fields.size(); i += 2) entries << fields[i] + '\0' + fields[i + 1];
  return entries;
}

QByteArray endedEntry(const QString& host, const QString& save) { return host.toUtf8() + '\0' + QFile::encodeName(save); }

bool endedWhole(const QString& path, const QString& dir) { return endedOn(path).contains(endedEntry(hostName(), dir)); }

void dropEnded(const QString& path, const QString& dir) {
  QList<QByteArray> entries = endedOn(path);
  // With no entry of this host for dir, the attribute is not written at all.
  if (entries.removeAll(endedEntry(hostName(), dir)) == 0) return;
  const QByteArray name = QFile::encodeName(path), value = entries.join('\0');
  if (entries.isEmpty()) ::removexattr(name.constData(), kEnded);
  else ::setxattr(name.constData(), kEnded, value.constData(), std::size_t(value.size()), 0);
}

std::optional<QByteArray> hashIn(const QString& path, qint64 most) {
  struct stat st {};
  const int fd = openRegular(path, true, st);
  if (fd < 0) return std::nullopt;
  QByteArray bytes;
  const bool read = readAll(fd, bytes, most);
  const int err = errno;
  ::close(fd);
  // A file too large to read gets an empty hash, not nullopt: it can be neither version, so heldIn
  // answers Part for it rather than Unread.
  if (!read) return err == EFBIG ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
  return hashOf(bytes);
}

Held heldIn(const QString& path, const QByteArray& old, const QByteArray& now, qint64 most) {
  const std::optional<QByteArray> hash = hashIn(path, most);
  if (!hash) return Held::Unread;
  // The new hash is tried first, so a file whose old and new bytes are the same counts as holding
  // this save.
  return *hash == now ? Held::Now : *hash == old ? Held::Old : Held::Part;
}

QString heldText(Held held) {
  switch (held) {
  case Held::Now: return QStringLiteral("この保存の内容");
  case Held::Old: return QStringLiteral("前の保存の内容");
  case Held::Part: return QStringLiteral("途中まで書き換えられています");
  case Held::Unread: break;
  }
  return QStringLiteral("読み込めません");
}

QStringList routeFiles(const QString& route) {
  // The route file comes first here, whereas PutInPlace takes it as the last of its files, so
  // places in the two lists do not correspond.
  const QString stem = AddBackslash(GetDirName(route)) + GetFileName(route, 1);
  return {route, stem + QStringLiteral(".DZ1"), stem + QStringLiteral(".DZ2")};
}

} // namespace inplace
