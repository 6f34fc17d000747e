#include "route/common/InPlace.h"

#include "route/common/ContentHash.h"
#include "route/common/Files.h"
#include "route/common/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <linux/falloc.h>
#include <map>
#include <new>
#include <optional>
#include <pwd.h>
#include <utility>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = "save-";
constexpr char kNote[] = "note";
constexpr char kHeader[] = "qxmok-in-place 4";
constexpr char kThirdHeader[] = "qxmok-in-place 3";  // names no copy's size
constexpr char kSecondHeader[] = "qxmok-in-place 2"; // names no device and inode either
constexpr char kKeptPrefix[] = "unfinished-";         // a save another wrote over, kept for its user
// A save another wrote over, kept for its user in the folder of its copies where that could not be
// renamed: no sweep takes it.
constexpr char kKept[] = "kept";
// The most a note holds (it names at most three files), and the most a copy holds where its note
// (of a version before) names no size, as the most a file a mark names is read for: well past any
// route the program writes.
constexpr qint64 kNoteLimit = 64 * 1024;
constexpr qint64 kCopyLimit = qint64(1) << 30;
// What the folder of a save's copies records of its end, before the marks go: the files held the
// save whole (it is complete), or were put back as they were (it was not made).
constexpr char kWhole[] = "whole";
constexpr char kUndone[] = "undone";
constexpr char kMarkHeader[] = "qxmok-save-mark 3";
constexpr char kSecondMarkHeader[] = "qxmok-save-mark 2"; // names no device and inode
constexpr char kFirstMarkHeader[] = "qxmok-save-mark 1";  // names no file

// One file of the save: what it held and what it is to hold.
struct Written {
  QString path;
  QByteArray old, now;
  int fd = -1;     // the file, open for writing
  QByteArray name; // path, in the file system's encoding
  dev_t dev = 0;   // the file, by its device and inode, as the save's note names it; none (0) in a
  ino_t ino = 0;   // note of the second version
  qint64 oldSize = -1, nowSize = -1; // the sizes of its copies, as the note names them; none (-1) before its fourth version
  // The most the file holds while it holds the save in part or whole.
  qint64 most() const { return oldSize < 0 ? kCopyLimit : std::max(oldSize, nowSize); }
};

// What the folder of a save's copies tells of the save: its files as its note names them, and the
// route's folder by its device and inode (none, 0, in a note of the second version). unread: its
// records that cannot be read as such (no regular file, or of a size the save did not write).
struct Noted {
  std::vector<Written> files;
  dev_t dirDev = 0;
  ino_t dirIno = 0;
  QStringList unread;
};

QString copyName(int n, const char* kind) { return QString::number(n) + u'.' + QLatin1String(kind); }

QByteArray hashOf(const QByteArray& bytes) {
  ContentHash hash;
  hash.addData(bytes);
  return hash.result().toHex();
}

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

// The bytes of the file open at fd, from its start, where it holds at most most; false with errno
// (EFBIG where it holds more).
bool readAll(int fd, QByteArray& bytes, qint64 most = std::numeric_limits<qint64>::max()) {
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
    if (n == 0) bytes.resize(done);
    done += n;
  }
  return true;
}

bool readFile(const QString& path, QByteArray& bytes) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool read = readAll(fd, bytes);
  const int err = errno;
  ::close(fd);
  errno = err;
  return read;
}

// The regular file at path open for reading, never waited on (a FIFO, a device: not opened) nor,
// where link is false, followed (a link): its descriptor, st its status; else -1 with errno
// (EINVAL for what is no regular file).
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

// What a record of a save's folder is.
enum class Record { Read, Missing, Unreadable };

// The record at path of a save's folder, as one: a regular file (not a link) of least to most bytes,
// read into bytes where given; Missing where nothing stands at it, Unreadable for anything else.
Record record(const QString& path, qint64 least, qint64 most, QByteArray* bytes = nullptr) {
  struct stat st {};
  const int fd = openRegular(path, false, st);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Record::Missing : Record::Unreadable;
  const bool read = st.st_size >= least && st.st_size <= most && (!bytes || readAll(fd, *bytes, most));
  ::close(fd);
  return read ? Record::Read : Record::Unreadable;
}

// A new file of the folder holding the bytes, on the disk; false with errno. Written as a stream,
// so that the only positioned writes of a save are those of its files.
bool writeCopy(const QString& path, const QByteArray& bytes) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = true;
  for (qsizetype done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    written = n > 0;
    done += std::max<ssize_t>(n, 0);
  }
  written = written && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  errno = err;
  return written;
}

// Syncs the entries of the folder at path; false with errno where it fails to (a folder that
// cannot be synced at all is let be).
bool syncFolder(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int err = errno;
  ::close(fd);
  errno = err;
  return synced;
}

// Makes the folder at path and those above it that are missing, each only the user may enter
// and each on the disk; false with errno.
bool makeFolders(const QString& path) {
  if (QFileInfo(path).isDir()) return true;
  const QString above = QFileInfo(path).path();
  if (above != path && !makeFolders(above)) return false;
  if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) return errno == EEXIST;
  return syncFolder(above);
}

// The file holds the bytes, whole and on the disk; false with errno.
bool rewrite(int fd, const QByteArray& bytes) {
  return writeAt(fd, bytes) && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
}

// Takes the room the longer bytes need before any is written, past each file's end so that what
// it holds stays as it is: the file that found no room (errno set, a full disk), or none. A file
// system that cannot take room ahead is let be.
const Written* reserve(const std::vector<Written>& files) {
  for (const Written& f : files) {
    if (f.now.size() <= f.old.size()) continue;
    if (::fallocate(f.fd, FALLOC_FL_KEEP_SIZE, f.old.size(), f.now.size() - f.old.size()) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
      return &f;
  }
  return nullptr;
}

void closeAll(std::vector<Written>& files) {
  for (Written& f : files)
    if (f.fd >= 0) ::close(std::exchange(f.fd, -1));
}

// The mark a file written in place bears while its save is unfinished.
struct Mark {
  uid_t uid = 0;
  QString user, host; // who saves, on which computer
  QString save;       // the folder of the save's copies, on that computer
  int place = 0;      // the file's place in the save
  QByteArray old, now; // the hashes of what it held and is to hold
  QString file;       // the file marked, as the saver named it; empty in a mark of the first version
  dev_t dev = 0;      // its device and inode; none (0) in marks before the third version
  ino_t ino = 0;
};

QString userName(uid_t uid) {
  const passwd* user = ::getpwuid(uid);
  return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

QString hostName() {
  char name[256] = {};
  return ::gethostname(name, sizeof name - 1) == 0 ? QString::fromLocal8Bit(name) : QString();
}

QByteArray markBytes(const Mark& mark) {
  const QList<QByteArray> fields{kMarkHeader,         QByteArray::number(mark.uid), mark.user.toUtf8(),
                                 mark.host.toUtf8(),  QFile::encodeName(mark.save), QByteArray::number(mark.place),
                                 mark.old,            mark.now,                     QFile::encodeName(mark.file),
                                 QByteArray::number(quint64(mark.dev)), QByteArray::number(quint64(mark.ino))};
  return fields.join('\0');
}

// The mark the file at path bears; none where it bears none of this program's, or where it cannot
// be looked at (seen, where given, false then: its folder out of reach, as a share not mounted
// yet or a folder above it this user may not enter).
std::optional<Mark> markOf(const QString& path, bool* seen = nullptr) {
  char value[8192];
  const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), kSaveMark, value, sizeof value);
  if (seen) *seen = size >= 0 || errno == ENODATA || errno == ENOTSUP || errno == ERANGE;
  if (size <= 0) return std::nullopt;
  const QList<QByteArray> fields = QByteArray(value, size).split('\0');
  const bool first = fields.size() == 8 && fields[0] == kFirstMarkHeader;
  const bool second = fields.size() == 9 && fields[0] == kSecondMarkHeader;
  if (!first && !second && (fields.size() != 11 || fields[0] != kMarkHeader)) return std::nullopt;
  const bool third = !first && !second;
  return Mark{uid_t(fields[1].toUInt()),   QString::fromUtf8(fields[2]), QString::fromUtf8(fields[3]),
              QFile::decodeName(fields[4]), fields[5].toInt(),            fields[6],
              fields[7],                    first ? QString() : QFile::decodeName(fields[8]),
              third ? dev_t(fields[9].toULongLong()) : 0, third ? ino_t(fields[10].toULongLong()) : 0};
}

// Whether the file at path is the one the mark was set on by its device and inode, which a folder
// moved or renamed keeps and a copy (cp -a keeps the attribute, not the inode) does not; never for
// a mark set on another computer, or before the third version.
bool sameInode(const Mark& m, const QString& path) {
  struct stat st {};
  return m.ino != 0 && m.host == hostName() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
         st.st_dev == m.dev && st.st_ino == m.ino;
}

// Whether the file at path, on the computer the mark was set on, is the one it was set on: the
// file its saver named, or the same inode; a mark of the first version names none, and is taken
// for it.
bool markedHere(const Mark& m, const QString& path) { return m.file.isEmpty() || SameFile(m.file, path) || sameInode(m, path); }

// Marks the file open at fd with the mark's bytes, on the disk; false with errno.
bool mark(int fd, const QByteArray& value) {
  return ::fsetxattr(fd, kSaveMark, value.constData(), std::size_t(value.size()), 0) == 0 && ::fsync(fd) == 0;
}

// The file open at fd bears no mark, on the disk.
void unmark(int fd) {
  if (::fremovexattr(fd, kSaveMark) == 0) ::fsync(fd);
}

void unmarkAll(const std::vector<Written>& files) {
  for (const Written& f : files)
    if (f.fd >= 0) unmark(f.fd);
}

// The marks of the save whose copies are in the folder save, for its files open for writing (the
// bytes each held and is to hold at hand), each made before any is set: from the first mark to the
// last file whole or put back, nothing takes memory.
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
    struct stat st {};
    if (::fstat(files[i].fd, &st) == 0) {
      m.dev = st.st_dev;
      m.ino = st.st_ino;
    }
    marks.push_back(markBytes(m));
  }
  return marks;
}

// Sets the marks on the files, the last (the route file) first, but on those that bear it already
// (borne): the file it could not set one on, with errno (those after it bear theirs), or none.
const Written* markFiles(const std::vector<Written>& files, const std::vector<QByteArray>& marks, const std::vector<bool>& borne = {}) {
  for (std::size_t n = files.size(); n-- > 0;)
    if (!(n < borne.size() && borne[n]) && !mark(files[n].fd, marks[n])) return &files[n];
  return nullptr;
}

// Records in the folder of the save's copies how it ended (kWhole, kUndone; kKept), on the disk,
// before its marks go: a save killed after that is known for what it was, whatever became of its
// files.
void recordEnd(const QString& dir, const char* how) {
  const int fd = ::open(QFile::encodeName(dir + u'/' + QLatin1String(how)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::close(fd);
  syncFolder(dir);
}

// How the save whose copies are in the folder ended, as it recorded it: kWhole, kUndone, or none.
const char* endOf(const QString& dir) {
  for (const char* how : {kWhole, kUndone})
    if (QFileInfo::exists(dir + u'/' + QLatin1String(how))) return how;
  return nullptr;
}

// The saves in place that a save wrote over while the files held them whole, which the route file
// names to their users (kEnded): each the computer it was made on and the folder of its copies,
// a NUL between them. The latest kEndedKept are kept.
constexpr qsizetype kEndedKept = 32;

QList<QByteArray> endedOn(const QString& path) {
  char value[8192];
  const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), kEnded, value, sizeof value);
  if (size <= 0) return {};
  const QList<QByteArray> fields = QByteArray(value, size).split('\0');
  QList<QByteArray> entries;
  for (qsizetype i = 0; i + 1 < fields.size(); i += 2) entries << fields[i] + '\0' + fields[i + 1];
  return entries;
}

QByteArray endedEntry(const QString& host, const QString& save) { return host.toUtf8() + '\0' + QFile::encodeName(save); }

// Whether the route file names the save of this computer whose copies are in the folder at dir.
bool endedWhole(const QString& path, const QString& dir) { return endedOn(path).contains(endedEntry(hostName(), dir)); }

// The route file no longer names that save: its user knows.
void dropEnded(const QString& path, const QString& dir) {
  QList<QByteArray> entries = endedOn(path);
  if (entries.removeAll(endedEntry(hostName(), dir)) == 0) return;
  const QByteArray name = QFile::encodeName(path), value = entries.join('\0');
  if (entries.isEmpty()) ::removexattr(name.constData(), kEnded);
  else ::setxattr(name.constData(), kEnded, value.constData(), std::size_t(value.size()), 0);
}

// What a file holds of a save.
enum class Held { Now, Old, Part, Unread };

// The hash of what the regular file at path holds, never waited on; none where it cannot be read,
// empty where it holds more than most bytes (none of a save's).
std::optional<QByteArray> hashIn(const QString& path, qint64 most) {
  struct stat st {};
  const int fd = openRegular(path, true, st);
  if (fd < 0) return std::nullopt;
  QByteArray bytes;
  const bool read = readAll(fd, bytes, most);
  const int err = errno;
  ::close(fd);
  if (!read) return err == EFBIG ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
  return hashOf(bytes);
}

// What the file at path holds of the save whose hashes are given, which writes at most most bytes.
Held heldIn(const QString& path, const QByteArray& old, const QByteArray& now, qint64 most = kCopyLimit) {
  const std::optional<QByteArray> hash = hashIn(path, most);
  if (!hash) return Held::Unread;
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

// Where the copies of file n of the save in the folder are.
QString copiesOf(const QString& folder, int n) {
  return QStringLiteral("（前の保存の内容は ") + folder + u'/' + copyName(n, "old") + QStringLiteral("、この保存の内容は ") +
         folder + u'/' + copyName(n, "new") + QStringLiteral(" にあります）");
}

// What each file holds, and where the copies of what it held and what it was to hold are. hashed:
// the files give the hashes of those bytes (as a note names them), not the bytes.
QString holdings(const std::vector<Written>& files, const QString& folder, bool hashed = false) {
  QStringList lines;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Written& f = files[i];
    const Held h = hashed ? heldIn(f.path, f.old, f.now, f.most())
                          : heldIn(f.path, hashOf(f.old), hashOf(f.now), std::max(f.old.size(), f.now.size()));
    lines << f.path + u'：' + heldText(h) + copiesOf(folder, int(i));
  }
  return lines.join(u'\n');
}

// Whether another save replaced the file while it was written (its name now leads to another).
bool unreached(const Written& f) {
  struct stat written {}, named {};
  return ::fstat(f.fd, &written) != 0 || written.st_nlink == 0 || ::stat(f.name.constData(), &named) != 0 ||
         named.st_dev != written.st_dev || named.st_ino != written.st_ino;
}

// Writes the files in turn; where one cannot be written, or another save replaced one meanwhile,
// puts back what each held. The marks go once the files are whole, or put back; where one cannot
// be put back, the box says so, and the copies and marks are left. Nothing takes memory before
// the files are whole or put back, so memory that runs short leaves them one save's.
InPlaceResult writeInTurn(std::vector<Written>& files, PrivateFolder& copies) {
  InPlaceResult result{true, 0, {}, {}};
  if (const Written* full = reserve(files)) result = {false, errno, full->path, {}};
  bool written = false; // a byte of the files may have changed
  for (std::size_t i = 0; result.ok && i < files.size(); ++i) {
    written = true;
    if (!rewrite(files[i].fd, files[i].now)) result = {false, errno != 0 ? errno : EIO, files[i].path, {}};
  }
  bool replaced = false; // by another save
  for (const Written& f : files) replaced = replaced || (result.ok && unreached(f));
  if (replaced) result = {false, ESTALE, {}, {}};
  bool back = true;
  for (std::size_t j = 0; !result.ok && written && j < files.size(); ++j) back = rewrite(files[j].fd, files[j].old) && back;
  if (back) {
    recordEnd(copies.path(), result.ok ? kWhole : kUndone);
    unmarkAll(files);
    ::unlink(QFile::encodeName(copies.filePath(QLatin1String(kNote))).constData());
  } else {
    copies.leave();
  }
  if (replaced) {
    QStringList gone;
    for (const Written& f : files)
      if (unreached(f)) gone << f.path;
    if (gone.isEmpty()) gone << files.back().path;
    result.failed = gone.front();
    result.box = QStringLiteral("ファイルに書き込めません。\n") + gone.join(u'\n') +
                 QStringLiteral("\nこの保存の途中で他の保存がファイルを置き換えたため、この保存の内容はファイルに書き込まれていません");
  }
  if (!back)
    result.box = (result.box.isEmpty() ? WriteFailure(result.failed, WriteProblem(result.failed, result.err)) : result.box) +
                 QStringLiteral("\n\n書き換えたファイルを元に戻せませんでした。\n") + holdings(files, copies.path());
  return result;
}

// The box of a save in place refused because the copies could not be kept in the folder.
QString copiesRefused(const QString& route, const QString& folder, int err) {
  const QString why = err == EACCES || err == EPERM ? QStringLiteral("書き込む権限がありません") : WriteProblem({}, err);
  return WriteFailure(route, QStringLiteral("書き換える前に写しを置くフォルダ ") + folder + QStringLiteral(" に写しを置けません：") + why);
}

// The box of a save in place refused because a file can bear no mark.
QString markRefused(const QString& path, int err) {
  return WriteFailure(path, err == EOPNOTSUPP || err == ENOTSUP || err == ENOSYS
                                ? QStringLiteral("このフォルダではファイルに書き換え中の印（拡張属性）を付けられないため、"
                                                 "ファイルをその場で書き換えられません")
                                : WriteProblem(path, err));
}

} // namespace

QString CopiesFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
  return QDir::cleanPath(state + QStringLiteral("/qxmok"));
}

InPlaceResult PutInPlace(const std::vector<InPlaceFile>& given) {
  std::vector<Written> files;
  for (const InPlaceFile& file : given) {
    Written w{file.target, {}, {}, -1, QFile::encodeName(file.target)};
    if (!readAll(file.fd, w.now) || !readFile(file.target, w.old)) return {false, errno, file.target, {}};
    files.push_back(std::move(w));
  }
  const QString route = files.back().path;
  // The copies, and the note that names them, on the disk before any file bears a mark. The note
  // names each file and the route's folder by device and inode too, so that a later open tells
  // them from files put at their names since (another save's, or others brought back there).
  const QString base = CopiesFolder();
  if (!makeFolders(base)) return {false, errno, route, copiesRefused(route, base, errno)};
  PrivateFolder copies(kPrefix, base);
  if (!copies.isValid()) return {false, copies.error(), route, copiesRefused(route, base, copies.error())};
  const auto identity = [](const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return QByteArray::number(quint64(st.st_dev)) + '\0' + QByteArray::number(quint64(st.st_ino)) + '\0';
  };
  QByteArray note = QByteArray(kHeader) + '\0' + identity(QFileInfo(route).path());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!writeCopy(copies.filePath(copyName(int(i), "old")), files[i].old) ||
        !writeCopy(copies.filePath(copyName(int(i), "new")), files[i].now))
      return {false, errno, route, copiesRefused(route, base, errno)};
    note += QFile::encodeName(files[i].path) + '\0' + hashOf(files[i].old) + '\0' + hashOf(files[i].now) + '\0' +
            identity(files[i].path) + QByteArray::number(files[i].old.size()) + '\0' + QByteArray::number(files[i].now.size()) + '\0';
  }
  if (!writeCopy(copies.filePath(QLatin1String(kNote)), note) || !syncFolder(copies.path()) || !syncFolder(base))
    return {false, errno, route, copiesRefused(route, base, errno)};
  const struct Closing {
    std::vector<Written>& files;
    ~Closing() { closeAll(files); }
  } closing{files};
  for (Written& f : files) {
    f.fd = ::open(f.name.constData(), O_WRONLY | O_CLOEXEC);
    if (f.fd < 0) return {false, errno, f.path, {}};
  }
  // Every file bears the mark before any byte is written, the last (the route file) first. One
  // that cannot bear it ends the save as not made, the marks set taken off.
  if (const Written* unmarked = markFiles(files, marksOf(files, copies.path()))) {
    const int err = errno;
    recordEnd(copies.path(), kUndone);
    for (const Written* f = unmarked + 1; f != files.data() + files.size(); ++f) unmark(f->fd);
    return {false, err, unmarked->path, markRefused(unmarked->path, err)};
  }
  return writeInTurn(files, copies);
}

namespace {

QString copyPath(const QString& dir, int n, bool old) { return dir + u'/' + copyName(n, old ? "old" : "new"); }

// Copy n of the save in the folder at dir, of the file f (what it held, or is to hold), as a record:
// of the size its note names, else within kCopyLimit.
Record copyIn(const QString& dir, int n, const Written& f, bool old, QByteArray* bytes = nullptr) {
  const qint64 size = old ? f.oldSize : f.nowSize;
  return record(copyPath(dir, n, old), std::max<qint64>(size, 0), size < 0 ? kCopyLimit : size, bytes);
}

// The files a save in place left in the folder at dir names, with the hashes of what each held
// and was to hold; none when the folder holds no note of this program's. Its records are read only
// as such (see record), never waited on: the note, the copies (of the sizes it names, or within
// kCopyLimit) and the records of its end; those that cannot be are named in unread.
Noted noted(const QString& dir) {
  Noted note;
  QByteArray bytes;
  const QString at = dir + u'/' + QLatin1String(kNote);
  const Record read = record(at, 0, kNoteLimit, &bytes);
  if (read == Record::Unreadable) note.unread << at;
  if (read != Record::Read) return note;
  const QList<QByteArray> parts = bytes.split('\0');
  if (parts.size() < 2 || !parts.back().isEmpty()) return note;
  const int version = parts.front() == kHeader ? 4 : parts.front() == kThirdHeader ? 3 : parts.front() == kSecondHeader ? 2 : 0;
  if (version == 0) return note;
  const qsizetype head = version == 2 ? 1 : 3, each = version == 2 ? 3 : version == 3 ? 5 : 7;
  if (parts.size() < head + 1 || (parts.size() - head - 1) % each != 0) return note;
  if (version > 2) {
    note.dirDev = dev_t(parts[1].toULongLong());
    note.dirIno = ino_t(parts[2].toULongLong());
  }
  for (qsizetype i = head; i + each < parts.size(); i += each) {
    Written f{QFile::decodeName(parts[i]), parts[i + 1], parts[i + 2], -1, parts[i]};
    if (f.old.isEmpty() || f.now.isEmpty()) return {}; // a note of this program's names every hash
    if (version > 2) {
      f.dev = dev_t(parts[i + 3].toULongLong());
      f.ino = ino_t(parts[i + 4].toULongLong());
    }
    if (version > 3) {
      f.oldSize = std::max<qint64>(parts[i + 5].toLongLong(), 0);
      f.nowSize = std::max<qint64>(parts[i + 6].toLongLong(), 0);
    }
    note.files.push_back(std::move(f));
  }
  for (const char* end : {kWhole, kUndone})
    if (const QString path = dir + u'/' + QLatin1String(end); record(path, 0, 0) == Record::Unreadable) note.unread << path;
  for (std::size_t i = 0; i < note.files.size(); ++i)
    for (const bool old : {true, false})
      if (copyIn(dir, int(i), note.files[i], old) == Record::Unreadable) note.unread << copyPath(dir, int(i), old);
  return note;
}

// The route's own files: the route file and its stroke files.
QStringList routeFiles(const QString& route) {
  const QString stem = AddBackslash(GetDirName(route)) + GetFileName(route, 1);
  return {route, stem + QStringLiteral(".DZ1"), stem + QStringLiteral(".DZ2")};
}

// The files of the save left in the folder at dir as its note names them, or, where the route's
// files are its files under other names (their folder moved or renamed since), those: each the
// very file its note names, by device and inode (in a note of the version before, the file its
// mark was set on), so that a copy of the folder is never taken for them. None when the folder
// holds no note.
Noted notedFiles(const QString& dir, const QString& route) {
  Noted note = noted(dir);
  std::vector<Written>& files = note.files;
  if (files.empty() || SameFile(files.back().path, route)) return note;
  std::vector<QString> moved(files.size());
  for (const QString& file : routeFiles(route)) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) continue;
    const std::optional<Mark> m = markOf(file);
    for (std::size_t i = 0; i < files.size(); ++i) {
      const bool its = files[i].ino != 0 ? st.st_dev == files[i].dev && st.st_ino == files[i].ino
                                         : m && m->save == dir && m->place == int(i) && sameInode(*m, file);
      if (its) moved[i] = file;
    }
  }
  if (std::any_of(moved.begin(), moved.end(), [](const QString& file) { return file.isEmpty(); })) return note;
  for (std::size_t i = 0; i < files.size(); ++i) {
    files[i].path = moved[i];
    files[i].name = QFile::encodeName(moved[i]);
  }
  return note;
}

// Where a file of a save stands now.
enum class Stands {
  Here, // at its name: the very file the save wrote on (by device and inode, where its note names them)
  Gone, // another file, or none, at its name in the route's folder: another save replaced it, or it was removed
  Away  // the route's folder is no longer at its name (moved), or the file cannot be looked at
};

Stands standing(const Written& f, const Noted& note) {
  struct stat st {};
  const bool there = ::stat(f.name.constData(), &st) == 0;
  if (there && (f.ino == 0 || (st.st_dev == f.dev && st.st_ino == f.ino))) return Stands::Here;
  if (!there && errno != ENOENT) return Stands::Away;
  struct stat dir {};
  const bool stays = note.dirIno != 0 && ::stat(QFile::encodeName(QFileInfo(f.path).path()).constData(), &dir) == 0 &&
                     dir.st_dev == note.dirDev && dir.st_ino == note.dirIno;
  return stays ? Stands::Gone : Stands::Away;
}

// Completes the save left in the folder at dir from its copies, once they are read back whole:
// the files that do not bear its mark yet (ours) take it, the route file first, the new bytes are
// written into them from the one the save was writing on (first), and the save, recorded whole,
// takes its marks off. The box when it could not.
QString complete(std::vector<Written>& files, std::size_t first, const QString& dir, const std::vector<bool>& ours) {
  std::vector<QByteArray> olds, nows;
  for (std::size_t i = 0; i < files.size(); ++i) {
    QByteArray old, now;
    if (copyIn(dir, int(i), files[i], true, &old) != Record::Read || copyIn(dir, int(i), files[i], false, &now) != Record::Read ||
        hashOf(old) != files[i].old || hashOf(now) != files[i].now)
      return QStringLiteral("前回の保存はファイルを書き換える途中で中断されました。その写しが損なわれているため、保存を完了できません。\n") +
             holdings(files, dir, true);
    olds.push_back(std::move(old));
    nows.push_back(std::move(now));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    files[i].old = std::move(olds[i]);
    files[i].now = std::move(nows[i]);
  }
  InPlaceResult result{true, 0, {}, {}};
  for (Written& f : files) {
    f.fd = ::open(QFile::encodeName(f.path).constData(), O_WRONLY | O_CLOEXEC);
    if (f.fd < 0) result = {false, errno, f.path, {}};
  }
  if (const Written* unmarked = result.ok ? markFiles(files, marksOf(files, dir), ours) : nullptr)
    result = {false, errno, unmarked->path, {}};
  if (const Written* full = result.ok ? reserve(files) : nullptr) result = {false, errno, full->path, {}};
  for (std::size_t i = first; result.ok && i < files.size(); ++i)
    if (!rewrite(files[i].fd, files[i].now)) result = {false, errno, files[i].path, {}};
  if (result.ok) {
    recordEnd(dir, kWhole);
    unmarkAll(files);
  }
  closeAll(files);
  if (result.ok) return {};
  return QStringLiteral("前回の保存はファイルを書き換える途中で中断されました。保存を完了できません。\n") +
         WriteProblem(result.failed, result.err) + u'\n' + holdings(files, dir);
}

// The marks of the save the files bear (ours) go.
void unmarkOurs(const std::vector<Written>& files, const std::vector<bool>& ours) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    const int fd = ours[i] ? ::open(QFile::encodeName(files[i].path).constData(), O_WRONLY | O_CLOEXEC) : -1;
    if (fd < 0) continue;
    unmark(fd);
    ::close(fd);
  }
}

// The save left in the folder at dir ended, whole or given up: recorded so (whole, where it
// recorded nothing), its marks the files bear (ours) go, the route file names it no more (kEnded),
// and its note goes; true, for its folder to go.
bool endSave(const QString& dir, const std::vector<Written>& files, const std::vector<bool>& ours) {
  if (!endOf(dir)) recordEnd(dir, kWhole);
  unmarkOurs(files, ours);
  dropEnded(files.back().path, dir);
  ::unlink(QFile::encodeName(dir + u'/' + QLatin1String(kNote)).constData());
  return true;
}

// Renames the folder at from to, only where nothing stands at to; false with errno (EEXIST) where
// something does.
bool renameFree(const QString& from, const QString& to) {
  const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot rename without replacing.
  struct stat st {};
  if (::lstat(b.constData(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(a.constData(), b.constData()) == 0;
}

// Renames the folder at from to stem and six letters, a name nothing stood at: the name, or empty
// with errno.
QString renameFresh(const QString& from, const QString& stem) {
  QByteArray to = QFile::encodeName(stem + QStringLiteral("-XXXXXX"));
  if (!::mkdtemp(to.data())) return {};
  // The empty folder made for the name is replaced.
  if (::rename(QFile::encodeName(from).constData(), to.constData()) == 0) return QFile::decodeName(to);
  const int err = errno;
  ::rmdir(to.constData());
  errno = err;
  return {};
}

// What the save left in the folder at dir was to write, which another save wrote over before it
// was completed, is kept for its user: its new bytes under the names of its files (r.MOK, r.DZ1,
// ...), so that the route opens from there, in a folder no sweep takes ("unfinished-" and the
// same letters, numbered where that name is taken, and past the numbers six letters more); its
// marks left on files the other save did not write go, and its old bytes. Where no rename can be
// made (the folder of the copies may not be written), it stays in the folder of the copies,
// recorded kept there (kKept) for no sweep or save to take. The text that tells him, once.
QString keepUnfinished(const QString& dir, const std::vector<Written>& files, const std::vector<bool>& ours) {
  unmarkOurs(files, ours);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const QByteArray named = QFile::encodeName(dir + u'/' + QFileInfo(files[i].path).fileName());
    struct stat st {};
    if (::lstat(named.constData(), &st) != 0) ::rename(QFile::encodeName(copyPath(dir, int(i), false)).constData(), named.constData());
    ::unlink(QFile::encodeName(copyPath(dir, int(i), true)).constData());
  }
  const QFileInfo folder(dir);
  const QString name = folder.path() + u'/' + QLatin1String(kKeptPrefix) + folder.fileName().mid(qsizetype(sizeof kPrefix) - 1);
  QString kept;
  int err = 0; // why no rename could be made
  for (int n = 1; kept.isEmpty() && err == 0 && n <= 100; ++n) {
    const QString to = n == 1 ? name : name + u'-' + QString::number(n);
    if (renameFree(dir, to)) kept = to;
    else if (errno != EEXIST && errno != ENOTEMPTY && errno != ENOTDIR && errno != EISDIR) err = errno;
  }
  if (kept.isEmpty() && err == 0 && (kept = renameFresh(dir, name)).isEmpty()) err = errno;
  const QString at = kept.isEmpty() ? dir : kept, route = files.back().path;
  if (kept.isEmpty()) recordEnd(dir, kKept);
  ::unlink(QFile::encodeName(at + u'/' + QLatin1String(kNote)).constData());
  syncFolder(at);
  syncFolder(folder.path());
  return QStringLiteral("前回の保存は完了していません：") + route +
         QStringLiteral("\nこの保存がファイルを書き換え終わる前に、他の保存がファイルを書き換えました。") +
         (kept.isEmpty() ? QStringLiteral("この保存の内容を ") + name + QStringLiteral(" に移せないため（") + WriteProblem(name, err) +
                               QStringLiteral("）、写しのフォルダ ")
                         : QStringLiteral("この保存の内容は ")) +
         at + QStringLiteral(" に残しました（") + at + u'/' + QFileInfo(route).fileName() +
         QStringLiteral(" を開くと読み込めます）。このフォルダは削除されないため、不要になったら削除して下さい。");
}

// The box's text of records of saves' folders that cannot be read as such, left as they are.
QString unreadText(const QStringList& unread) {
  QStringList lines;
  for (const QString& path : unread) lines << path + QStringLiteral(" は保存の記録として読み込めないため、そのままにしました。");
  return lines.join(u'\n');
}

// The save left in the folder at dir, completed where it is the route's: false to leave the
// folder (another route's, files of it that cannot be looked at now or whose folder moved, or the
// save could not be completed, or a record of it cannot be read as one: told then says so; or kept
// for its user, another save having written over it: lost then says so).
bool completeNoted(const QString& dir, const QString& route, QString& told, QString& lost) {
  // Kept where it is, another save having written over it (keepUnfinished): its user was told.
  struct stat st {};
  if (::lstat(QFile::encodeName(dir + u'/' + QLatin1String(kKept)).constData(), &st) == 0) return false;
  Noted note = notedFiles(dir, route);
  if (!note.unread.isEmpty()) {
    told = unreadText(note.unread);
    return false;
  }
  std::vector<Written>& files = note.files;
  if (files.empty()) return true; // killed before its note: no file was marked
  std::vector<Stands> stands;
  std::vector<QByteArray> hashes; // empty for a file not read, or that holds more than the save writes
  std::vector<bool> ours;
  bool allSeen = true; // each file read whole and its mark looked at
  for (const Written& f : files) {
    stands.push_back(standing(f, note));
    const std::optional<QByteArray> hash = hashIn(f.path, f.most());
    hashes.push_back(hash.value_or(QByteArray()));
    bool seen = false;
    const std::optional<Mark> m = markOf(f.path, &seen);
    allSeen = allSeen && hash && seen;
    ours.push_back(stands.back() == Stands::Here && m && m->save == dir);
  }
  const auto all = [&](auto holds) {
    for (std::size_t i = 0; i < files.size(); ++i)
      if (!holds(i)) return false;
    return true;
  };
  const bool allNow = allSeen && all([&](std::size_t i) { return hashes[i] == files[i].now; });
  const bool allOld = allSeen && all([&](std::size_t i) { return hashes[i] == files[i].old; });
  const bool noneOurs = all([&](std::size_t i) { return !ours[i]; });
  // A name of it the route file bears (kEnded) tells that another save wrote over its files whole;
  // while the route file bears its mark none did (one in place replaces the mark, one by rename the
  // file): the name is not true, and goes.
  const bool named = !ours.back() && endedWhole(files.back().path, dir);
  if (ours.back()) dropEnded(files.back().path, dir);
  // Killed once it had ended, as it recorded (its files held it whole, or were put back), where
  // each file that bears its mark holds what the record says.
  if (const char* end = endOf(dir);
      end && all([&](std::size_t i) { return !ours[i] || hashes[i] == (end == kWhole ? files[i].now : files[i].old); }))
    return endSave(dir, files, ours);
  const Stands at = stands.back();
  // Its folder moved or out of reach: the save completes, or its user is told, where its files are.
  if (at == Stands::Away) return false;
  // Its files held it whole: complete, also where another save wrote over them since (the route
  // file then names it so).
  if (allNow || named) return endSave(dir, files, ours);
  // Another save replaced the route file, or wrote it in place (the route file, marked first and
  // unmarked last, bears the mark no more though the save had begun), before it was completed.
  const bool writtenOver = at == Stands::Gone || (allSeen && !ours.back() && !(allOld && noneOurs));
  if (writtenOver) {
    lost = keepUnfinished(dir, files, ours);
    return false;
  }
  if (!allSeen) return false;
  if (!SameFile(files.back().path, route)) return false; // another route's: left for its open
  // Nothing written yet (killed before its marks, or as they were set): the save completes whole.
  if (allOld) {
    told = complete(files, 0, dir, ours);
    return told.isEmpty();
  }
  // The files were written in turn: those before the one being written hold the new bytes, those
  // after it the old, and each still bears the save's mark.
  std::size_t next = 0;
  while (next < files.size() && hashes[next] == files[next].now) ++next;
  bool inTurn = all([&](std::size_t i) { return ours[i]; });
  for (std::size_t i = next + 1; i < files.size(); ++i) inTurn = inTurn && hashes[i] == files[i].old;
  if (inTurn) {
    told = complete(files, next, dir, ours);
    return told.isEmpty();
  }
  told = QStringLiteral("前回の保存はファイルを書き換える途中で中断され、その後ファイルが他で書き換えられたため、保存を完了できません。\n") +
         holdings(files, dir, true);
  return false;
}

// A save in place not completed, as the route's files show it: this user's whose copies are lost,
// are of other files or cannot all be read (Mine), another's of this computer in copies of the
// files it marked (Copied), in the files it marked (Here), or another computer's.
struct Unfinished {
  enum Kind { Mine, Copied, Here, Elsewhere } kind = Here;
  Mark who;                                    // the mark of the last of its files
  std::vector<std::pair<QString, Held>> files; // those bearing its mark, by their place in it, and what each holds
  QString itsRoute;                            // Mine: the route its copies are of; empty where they are lost
  QStringList unread;                          // Mine: its records that cannot be read as such
  // Files of one save, whole.
  bool whole() const {
    return std::all_of(files.begin(), files.end(), [&](const auto& f) { return f.second == files.front().second && f.second != Held::Part; });
  }
};

// The saves in place not completed whose marks the route's files bear, but this user's that his
// open of the route completes.
std::vector<Unfinished> unfinishedIn(const QString& route) {
  std::map<QString, std::vector<std::pair<QString, Mark>>> saves; // by who and where the copies are
  for (const QString& file : routeFiles(route))
    if (const std::optional<Mark> m = markOf(file))
      saves[QString::number(m->uid) + u'@' + m->host + u':' + m->save].emplace_back(file, *m);
  const QString host = hostName();
  std::vector<Unfinished> found;
  for (auto& [key, files] : saves) {
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second.place < b.second.place; });
    Unfinished u;
    u.who = files.back().second;
    if (u.who.uid == ::geteuid() && u.who.host == host) {
      const Noted its = notedFiles(u.who.save, route);
      // A save of this user's under way, or that his open completes.
      if (its.unread.isEmpty() && !its.files.empty() && SameFile(its.files.back().path, route)) continue;
      u.kind = Unfinished::Mine;
      u.itsRoute = its.files.empty() ? QString() : its.files.back().path;
      u.unread = its.unread;
    } else if (u.who.host != host) {
      u.kind = Unfinished::Elsewhere;
    } else if (!markedHere(u.who, files.back().first)) {
      u.kind = Unfinished::Copied;
    }
    for (const auto& [file, m] : files) u.files.emplace_back(file, heldIn(file, m.old, m.now));
    found.push_back(std::move(u));
  }
  return found;
}

QString whose(const Mark& m) { return m.user + QStringLiteral("（") + m.host + QStringLiteral("）"); }

// What each of the save's files holds, a line each.
QString heldLines(const Unfinished& u) {
  QStringList lines;
  for (const auto& [file, held] : u.files) lines << file + u'：' + heldText(held);
  return lines.join(u'\n');
}

// Where the save is completed, or why it is not.
QString completion(const Unfinished& u) {
  const Mark& m = u.who;
  switch (u.kind) {
  case Unfinished::Mine:
    if (!u.unread.isEmpty()) return u.unread.join(u'、') + QStringLiteral(" は保存の記録として読み込めないため、保存を完了できません。");
    return QStringLiteral("この保存の写し（") + m.save +
           (u.itsRoute.isEmpty() ? QStringLiteral("）が見つからないため、保存を完了できません。")
                                 : QStringLiteral("）は ") + u.itsRoute + QStringLiteral(" を書き換えた保存のものであるため、保存を完了できません。"));
  case Unfinished::Copied: {
    // The files copied from still bear the save, or are no longer there (moved, or gone).
    const std::optional<Mark> from = markOf(m.file);
    const bool there = from && from->save == m.save && markedHere(*from, m.file);
    return QStringLiteral("この保存はこれらのファイルでは完了しません（") + m.file +
           (there ? QStringLiteral(" の保存は ") + whose(m) + QStringLiteral(" がその路線を開くと完了します") : QStringLiteral(" は見つかりません")) +
           QStringLiteral("）。");
  }
  case Unfinished::Elsewhere:
    // As that computer named the route, wherever the files are now.
    if (!m.file.isEmpty())
      return QStringLiteral("この保存は ") + whose(m) + QStringLiteral(" が ") + m.file +
             QStringLiteral(" として保存した路線を開くと完了します（写しは ") + m.save + QStringLiteral(" にあります）。");
    break;
  case Unfinished::Here: break;
  }
  return QStringLiteral("この保存は ") + whose(m) + QStringLiteral(" がこの路線を開くと完了します（写しは ") + m.save + QStringLiteral(" にあります）。");
}

// Tells of the saves in place whose marks the route's files still bear and that left them holding
// different saves.
QString toldByMarks(const QString& route) {
  QStringList told;
  for (const Unfinished& u : unfinishedIn(route)) {
    if (u.whole()) continue; // files of one save, whole, say nothing
    const QString head = u.kind == Unfinished::Mine     ? QStringLiteral("前回の保存はファイルを書き換える途中で中断されたため")
                         : u.kind == Unfinished::Copied ? whose(u.who) + QStringLiteral(" の保存が ") + u.who.file +
                                                              QStringLiteral(" を書き換える途中で写されたファイルのため")
                                                        : whose(u.who) + QStringLiteral(" の保存がファイルを書き換える途中のため");
    told << head + QStringLiteral("、次のファイルは別々の保存の内容です。\n") + heldLines(u) + u'\n' + completion(u);
  }
  return told.join(QStringLiteral("\n\n"));
}

} // namespace

QString CompleteInPlace(const QString& path) {
  QStringList told, lost;
  SweepLeftFolders(
      kPrefix,
      [&](const QString& dir) {
        QString text, kept;
        const bool done = completeNoted(dir, path, text, kept);
        if (!text.isEmpty()) told << text;
        if (!kept.isEmpty()) lost << kept;
        return done;
      },
      CopiesFolder());
  if (told.isEmpty())
    if (const QString marked = toldByMarks(path); !marked.isEmpty()) told << marked;
  return (lost + told).join(QStringLiteral("\n\n"));
}

UnfinishedSaves SavesWrittenOver(const QString& path, bool strokes) {
  UnfinishedSaves over;
  QStringList told;
  QList<QByteArray> ended = endedOn(path);
  const qsizetype named = ended.size();
  const QStringList written = strokes ? routeFiles(path) : QStringList{path};
  for (const Unfinished& u : unfinishedIn(path)) {
    if (std::none_of(u.files.begin(), u.files.end(), [&](const auto& f) { return written.contains(f.first); })) continue;
    // Its files hold it whole: it is complete, though killed before its marks went. Its user, who
    // keeps its copies, is to know that it was when his open finds the files written over.
    if (std::all_of(u.files.begin(), u.files.end(), [](const auto& f) { return f.second == Held::Now; })) {
      const QByteArray entry = endedEntry(u.who.host, u.who.save);
      if ((u.kind == Unfinished::Here || u.kind == Unfinished::Elsewhere) && !ended.contains(entry)) ended << entry;
      continue;
    }
    QStringList strokeFiles; // those that hold its strokes, whole or in part
    for (const auto& [file, held] : u.files) {
      const bool its = held == Held::Now || held == Held::Part;
      if (file == path) over.routeFile = over.routeFile || its;
      else if (its) strokeFiles << file;
    }
    const QString w = whose(u.who);
    QString text = u.kind == Unfinished::Mine     ? QStringLiteral("前回の保存が完了していません。\n")
                   : u.kind == Unfinished::Copied ? w + QStringLiteral(" の保存が ") + u.who.file + QStringLiteral(" を書き換える途中で写されたファイルです。\n")
                                                  : w + QStringLiteral(" の保存が完了していません。\n");
    text += heldLines(u) + u'\n';
    if (!strokeFiles.isEmpty()) text += QStringLiteral("ストロークファイル ") + strokeFiles.join(u'、') + QStringLiteral(" には、この保存のストロークがあります。\n");
    text += completion(u);
    if (u.kind == Unfinished::Mine && !u.unread.isEmpty()) text += QStringLiteral("\n上書きすると、この保存は完了しません。");
    else if (u.kind == Unfinished::Mine && u.itsRoute.isEmpty()) text += QStringLiteral("\n上書きすると、この保存の内容は失われます。");
    if (u.kind == Unfinished::Here || u.kind == Unfinished::Elsewhere) {
      // Its user is told at his next open where his note still names the files (not moved since).
      const bool named = u.kind == Unfinished::Elsewhere || u.who.file.isEmpty() || SameFile(u.who.file, u.files.back().first);
      text += QStringLiteral("\n上書きすると、この保存は完了しません") +
              (named ? QStringLiteral("（") + w + QStringLiteral(" には、次に路線を開いたときにそのことが知らされます）。") : QStringLiteral("。"));
    }
    told << text;
  }
  over.told = told.join(QStringLiteral("\n\n"));
  if (ended.size() != named) over.ended = ended.mid(std::max<qsizetype>(0, ended.size() - kEndedKept)).join('\0');
  return over;
}

void EndOwnSaves(const QString& path) {
  try {
    SweepLeftFolders(
        kPrefix,
        [&](const QString& dir) {
          // A folder whose records cannot all be read as such is left as it is, for the next open to tell.
          const Noted note = noted(dir);
          const std::vector<Written>& files = note.files;
          if (!note.unread.isEmpty() || files.empty() || !SameFile(files.back().path, path)) return false;
          std::vector<bool> ours;
          for (const Written& f : files) {
            const std::optional<Mark> m = markOf(f.path);
            ours.push_back(m && m->save == dir);
          }
          unmarkOurs(files, ours);
          return true;
        },
        CopiesFolder());
  } catch (const std::bad_alloc&) { // left for the next open
  }
}

bool HeldApart(const QString& path, const QString& route) {
  const std::optional<Mark> m = markOf(path);
  if (!m) return false;
  const std::optional<Mark> r = markOf(route);
  if (!r || r->save != m->save || r->uid != m->uid || r->host != m->host) return true;
  const Held held = heldIn(path, m->old, m->now);
  return (held != Held::Now && held != Held::Old) || held != heldIn(route, r->old, r->now);
}
