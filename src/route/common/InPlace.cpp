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
#include <fcntl.h>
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
constexpr char kHeader[] = "qxmok-in-place 2";
constexpr char kKeptPrefix[] = "unfinished-"; // a save another wrote over, kept for its user
constexpr char kMarkHeader[] = "qxmok-save-mark 3";
constexpr char kSecondMarkHeader[] = "qxmok-save-mark 2"; // names no device and inode
constexpr char kFirstMarkHeader[] = "qxmok-save-mark 1";  // names no file

// One file of the save: what it held and what it is to hold.
struct Written {
  QString path;
  QByteArray old, now;
  int fd = -1;     // the file, open for writing
  QByteArray name; // path, in the file system's encoding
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

// The bytes of the file open at fd, from its start; false with errno.
bool readAll(int fd, QByteArray& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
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

// What a file holds of a save.
enum class Held { Now, Old, Part, Unread };

Held heldIn(const QString& path, const QByteArray& old, const QByteArray& now) {
  QByteArray bytes;
  if (!readFile(path, bytes)) return Held::Unread;
  const QByteArray hash = hashOf(bytes);
  return hash == now ? Held::Now : hash == old ? Held::Old : Held::Part;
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

// What the file at path holds of the save whose hashes are given, in words.
QString held(const QString& path, const QByteArray& old, const QByteArray& now) { return heldText(heldIn(path, old, now)); }

// Where the copies of file n of the save in the folder are.
QString copiesOf(const QString& folder, int n) {
  return QStringLiteral("（前の保存の内容は ") + folder + u'/' + copyName(n, "old") + QStringLiteral("、この保存の内容は ") +
         folder + u'/' + copyName(n, "new") + QStringLiteral(" にあります）");
}

// What each file holds, and where the copies of what it held and what it was to hold are.
QString holdings(const std::vector<Written>& files, const QString& folder) {
  QStringList lines;
  for (std::size_t i = 0; i < files.size(); ++i)
    lines << files[i].path + u'：' + held(files[i].path, hashOf(files[i].old), hashOf(files[i].now)) + copiesOf(folder, int(i));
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
  if (back) unmarkAll(files);
  else copies.leave();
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
  // The copies, and the note that names them, on the disk before any file bears a mark.
  const QString base = CopiesFolder();
  if (!makeFolders(base)) return {false, errno, route, copiesRefused(route, base, errno)};
  PrivateFolder copies(kPrefix, base);
  if (!copies.isValid()) return {false, copies.error(), route, copiesRefused(route, base, copies.error())};
  QByteArray note = QByteArray(kHeader) + '\0';
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!writeCopy(copies.filePath(copyName(int(i), "old")), files[i].old) ||
        !writeCopy(copies.filePath(copyName(int(i), "new")), files[i].now))
      return {false, errno, route, copiesRefused(route, base, errno)};
    note += QFile::encodeName(files[i].path) + '\0' + hashOf(files[i].old) + '\0' + hashOf(files[i].now) + '\0';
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
  // The marks, each made before any is set: from the first mark to the last file whole or put
  // back, nothing takes memory.
  Mark who;
  who.uid = ::geteuid();
  who.user = userName(who.uid);
  who.host = hostName();
  who.save = copies.path();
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
  // Every file bears the mark before any byte is written, the last (the route file) first.
  for (int i = int(files.size()) - 1; i >= 0; --i) {
    if (!mark(files[std::size_t(i)].fd, marks[std::size_t(i)])) {
      const int err = errno;
      unmarkAll(files);
      return {false, err, files[std::size_t(i)].path, markRefused(files[std::size_t(i)].path, err)};
    }
  }
  return writeInTurn(files, copies);
}

namespace {

// The files a save in place left in the folder at dir names, with the hashes of what each held
// and was to hold; none when the folder holds no note of this program's.
std::vector<Written> noted(const QString& dir) {
  QByteArray note;
  if (!readFile(dir + u'/' + QLatin1String(kNote), note)) return {};
  const QList<QByteArray> parts = note.split('\0');
  if (parts.size() < 2 || parts.front() != kHeader || !parts.back().isEmpty() || (parts.size() - 2) % 3 != 0) return {};
  std::vector<Written> files;
  for (qsizetype i = 1; i + 2 < parts.size(); i += 3) files.push_back({QFile::decodeName(parts[i]), parts[i + 1], parts[i + 2], -1, parts[i]});
  return files;
}

// The route's own files: the route file and its stroke files.
QStringList routeFiles(const QString& route) {
  const QString stem = AddBackslash(GetDirName(route)) + GetFileName(route, 1);
  return {route, stem + QStringLiteral(".DZ1"), stem + QStringLiteral(".DZ2")};
}

// The files of the save left in the folder at dir as its note names them, or, where the route's
// files bear its marks under other names (their folder moved or renamed since), those: each the
// very file its mark was set on (its inode), so that a copy of the folder is never taken for
// them. None when the folder holds no note.
std::vector<Written> notedFiles(const QString& dir, const QString& route) {
  std::vector<Written> files = noted(dir);
  if (files.empty() || SameFile(files.back().path, route)) return files;
  std::vector<QString> moved(files.size());
  for (const QString& file : routeFiles(route)) {
    const std::optional<Mark> m = markOf(file);
    if (m && m->save == dir && m->place >= 0 && std::size_t(m->place) < moved.size() && sameInode(*m, file))
      moved[std::size_t(m->place)] = file;
  }
  if (std::any_of(moved.begin(), moved.end(), [](const QString& file) { return file.isEmpty(); })) return files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    files[i].path = moved[i];
    files[i].name = QFile::encodeName(moved[i]);
  }
  return files;
}

// Writes the new bytes into the files from the one the save was writing on (first), once the
// copies are read back whole; the marks then go. The box when it could not.
QString writeRest(std::vector<Written>& files, std::size_t first, const QString& dir) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    QByteArray old, now;
    if (!readFile(dir + u'/' + copyName(int(i), "old"), old) || !readFile(dir + u'/' + copyName(int(i), "new"), now) ||
        hashOf(old) != files[i].old || hashOf(now) != files[i].now)
      return QStringLiteral("前回の保存はファイルを書き換える途中で中断されました。その写しが損なわれているため、保存を完了できません。\n") +
             holdings(files, dir);
    files[i].old = std::move(old);
    files[i].now = std::move(now);
  }
  InPlaceResult result{true, 0, {}, {}};
  for (Written& f : files) {
    f.fd = ::open(QFile::encodeName(f.path).constData(), O_WRONLY | O_CLOEXEC);
    if (f.fd < 0) result = {false, errno, f.path, {}};
  }
  if (const Written* full = result.ok ? reserve(files) : nullptr) result = {false, errno, full->path, {}};
  for (std::size_t i = first; result.ok && i < files.size(); ++i)
    if (!rewrite(files[i].fd, files[i].now)) result = {false, errno, files[i].path, {}};
  if (result.ok) unmarkAll(files);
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

// What the save left in the folder at dir was to write, which another save wrote over before it
// was completed, is kept for its user: its new bytes under the names of its files (r.MOK, r.DZ1,
// ...), so that the route opens from there, in a folder no sweep takes ("unfinished-" and the
// same letters); its marks left on files the other save did not write go, and its old bytes. The
// text that tells him, once: empty where the folder could not be renamed, for the next sweep.
QString keepUnfinished(const QString& dir, const std::vector<Written>& files, const std::vector<bool>& ours) {
  unmarkOurs(files, ours);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const QByteArray named = QFile::encodeName(dir + u'/' + QFileInfo(files[i].path).fileName());
    struct stat st {};
    if (::lstat(named.constData(), &st) != 0)
      ::rename(QFile::encodeName(dir + u'/' + copyName(int(i), "new")).constData(), named.constData());
    ::unlink(QFile::encodeName(dir + u'/' + copyName(int(i), "old")).constData());
  }
  const QFileInfo folder(dir);
  const QString kept = folder.path() + u'/' + QLatin1String(kKeptPrefix) + folder.fileName().mid(qsizetype(sizeof kPrefix) - 1);
  if (::rename(QFile::encodeName(dir).constData(), QFile::encodeName(kept).constData()) != 0) return {};
  ::unlink(QFile::encodeName(kept + u'/' + QLatin1String(kNote)).constData());
  syncFolder(kept);
  syncFolder(folder.path());
  const QString route = files.back().path;
  return QStringLiteral("前回の保存は完了していません：") + route +
         QStringLiteral("\nこの保存がファイルを書き換え終わる前に、他の保存がファイルを書き換えました。この保存の内容は ") + kept +
         QStringLiteral(" に残しました（") + kept + u'/' + QFileInfo(route).fileName() +
         QStringLiteral(" を開くと読み込めます）。このフォルダは削除されないため、不要になったら削除して下さい。");
}

// The save left in the folder at dir, completed where it is the route's: false to leave the
// folder (another route's, files of it that cannot be looked at now, or the save could not be
// completed: told then says so; or kept for its user, another save having written over it: lost
// then says so).
bool completeNoted(const QString& dir, const QString& route, QString& told, QString& lost) {
  std::vector<Written> files = notedFiles(dir, route);
  if (files.empty()) return true; // killed before its note: no file was marked
  std::vector<QByteArray> hashes;
  std::vector<bool> ours;
  bool allSeen = true; // each file read whole and its mark looked at
  for (const Written& f : files) {
    QByteArray bytes;
    const bool read = readFile(f.path, bytes);
    hashes.push_back(read ? hashOf(bytes) : QByteArray());
    bool seen = false;
    const std::optional<Mark> m = markOf(f.path, &seen);
    allSeen = allSeen && read && seen;
    ours.push_back(m && m->save == dir);
  }
  const auto all = [&](auto holds) {
    for (std::size_t i = 0; i < files.size(); ++i)
      if (!holds(i)) return false;
    return true;
  };
  const bool allNow = all([&](std::size_t i) { return hashes[i] == files[i].now; });
  const bool allOld = all([&](std::size_t i) { return hashes[i] == files[i].old; });
  // The route file, marked first and unmarked last, bears its mark no more: the save ended (killed
  // before its marks, or as they went), or another save wrote over the files before it was
  // completed. Kept while a file cannot be looked at: it may bear the mark still.
  if (!ours.back()) {
    if (!allSeen) return false;
    if (allNow || (allOld && std::none_of(ours.begin(), ours.end(), [](bool b) { return b; }))) {
      unmarkOurs(files, ours);
      return true;
    }
    lost = keepUnfinished(dir, files, ours);
    return false;
  }
  if (!SameFile(files.back().path, route)) return false; // another route's: left for its open
  // The files of one save, whole: all this save's (killed as its marks went), or all the save's
  // before where not each bears its mark (killed as they were set). The marks left go.
  if (allNow || (allOld && !all([&](std::size_t i) { return ours[i]; }))) {
    unmarkOurs(files, ours);
    return true;
  }
  // The files were written in turn: those before the one being written hold the new bytes, those
  // after it the old, and each still bears the save's mark.
  std::size_t next = 0;
  while (next < files.size() && hashes[next] == files[next].now) ++next;
  bool inTurn = all([&](std::size_t i) { return ours[i]; });
  for (std::size_t i = next + 1; i < files.size(); ++i) inTurn = inTurn && hashes[i] == files[i].old;
  if (inTurn) {
    told = writeRest(files, next, dir);
    return told.isEmpty();
  }
  told = QStringLiteral("前回の保存はファイルを書き換える途中で中断され、その後ファイルが他で書き換えられたため、保存を完了できません。\n") +
         holdings(files, dir);
  return false;
}

// A save in place not completed, as the route's files show it: this user's whose copies are lost
// or are of other files (Mine), another's of this computer in copies of the files it marked
// (Copied), in the files it marked (Here), or another computer's.
struct Unfinished {
  enum Kind { Mine, Copied, Here, Elsewhere } kind = Here;
  Mark who;                                    // the mark of the last of its files
  std::vector<std::pair<QString, Held>> files; // those bearing its mark, by their place in it, and what each holds
  QString itsRoute;                            // Mine: the route its copies are of; empty where they are lost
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
      const std::vector<Written> its = notedFiles(u.who.save, route);
      if (!its.empty() && SameFile(its.back().path, route)) continue; // a save of this user's under way
      u.kind = Unfinished::Mine;
      u.itsRoute = its.empty() ? QString() : its.back().path;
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
  const QStringList written = strokes ? routeFiles(path) : QStringList{path};
  for (const Unfinished& u : unfinishedIn(path)) {
    if (std::none_of(u.files.begin(), u.files.end(), [&](const auto& f) { return written.contains(f.first); })) continue;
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
    if (u.kind == Unfinished::Mine && u.itsRoute.isEmpty()) text += QStringLiteral("\n上書きすると、この保存の内容は失われます。");
    if (u.kind == Unfinished::Here || u.kind == Unfinished::Elsewhere) {
      // Its user is told at his next open where his note still names the files (not moved since).
      const bool named = u.kind == Unfinished::Elsewhere || u.who.file.isEmpty() || SameFile(u.who.file, u.files.back().first);
      text += QStringLiteral("\n上書きすると、この保存は完了しません") +
              (named ? QStringLiteral("（") + w + QStringLiteral(" には、次に路線を開いたときにそのことが知らされます）。") : QStringLiteral("。"));
    }
    told << text;
  }
  over.told = told.join(QStringLiteral("\n\n"));
  return over;
}

void EndOwnSaves(const QString& path) {
  try {
    SweepLeftFolders(
        kPrefix,
        [&](const QString& dir) {
          const std::vector<Written> files = noted(dir);
          if (files.empty() || !SameFile(files.back().path, path)) return false;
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
