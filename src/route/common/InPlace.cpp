#include "route/common/InPlace.h"

#include "route/common/ContentHash.h"
#include "route/common/Files.h"
#include "route/common/PrivateFolder.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <linux/falloc.h>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = "qxmok-save-";
constexpr char kNote[] = "note";
constexpr char kHeader[] = "qxmok-in-place 1";

// One file of the save: what it held and what it is to hold.
struct Written {
  QString path;
  QByteArray old, now;
  int fd = -1; // the file, open for writing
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

// A new file of the folder holding the bytes, on the disk; false with errno.
bool writeCopy(const QString& path, const QByteArray& bytes) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = writeAt(fd, bytes) && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  errno = err;
  return written;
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

// What each file holds, and where the copies of what it held and what it was to hold are.
QString holdings(const std::vector<Written>& files, const PrivateFolder& copies) {
  QStringList lines;
  for (std::size_t i = 0; i < files.size(); ++i) {
    QByteArray bytes;
    const QString held = !readFile(files[i].path, bytes) ? QStringLiteral("読み込めません")
                         : bytes == files[i].now   ? QStringLiteral("この保存の内容")
                         : bytes == files[i].old   ? QStringLiteral("前の保存の内容")
                                                   : QStringLiteral("途中まで書き換えられています");
    lines << files[i].path + u'：' + held + QStringLiteral("（前の保存の内容は ") + copies.filePath(copyName(int(i), "old")) +
                 QStringLiteral("、この保存の内容は ") + copies.filePath(copyName(int(i), "new")) + QStringLiteral(" にあります）");
  }
  return lines.join(u'\n');
}

// Writes the files in turn; where one cannot be written, puts back what each held. The box when
// one cannot be put back, and the copies are left.
InPlaceResult writeInTurn(std::vector<Written>& files, PrivateFolder& copies) {
  if (const Written* full = reserve(files)) return {false, errno, full->path, {}};
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (rewrite(files[i].fd, files[i].now)) continue;
    const InPlaceResult failed{false, errno != 0 ? errno : EIO, files[i].path, {}};
    bool back = true;
    for (std::size_t j = 0; j < files.size(); ++j) back = rewrite(files[j].fd, files[j].old) && back;
    if (back) return failed;
    const QString box = WriteFailure(failed.failed, WriteProblem(failed.failed, failed.err)) +
                        QStringLiteral("\n\n書き換えたファイルを元に戻せませんでした。\n") + holdings(files, copies);
    copies.leave();
    return {false, failed.err, failed.failed, box};
  }
  return {true, 0, {}, {}};
}

void closeAll(std::vector<Written>& files) {
  for (Written& f : files)
    if (f.fd >= 0) ::close(std::exchange(f.fd, -1));
}

} // namespace

InPlaceResult PutInPlace(const std::vector<InPlaceFile>& given) {
  std::vector<Written> files;
  for (const InPlaceFile& file : given) {
    Written w{file.target, {}, {}, -1};
    if (!readAll(file.fd, w.now) || !readFile(file.target, w.old)) return {false, errno, file.target, {}};
    files.push_back(std::move(w));
  }
  PrivateFolder copies(kPrefix);
  if (!copies.isValid()) return {false, 0, files.front().path, copies.failure()};
  QByteArray note = QByteArray(kHeader) + '\0';
  for (std::size_t i = 0; i < files.size(); ++i) {
    const QString old = copies.filePath(copyName(int(i), "old")), now = copies.filePath(copyName(int(i), "new"));
    if (!writeCopy(old, files[i].old)) return {false, 0, files[i].path, WriteFailure(old, WriteProblem(old, errno))};
    if (!writeCopy(now, files[i].now)) return {false, 0, files[i].path, WriteFailure(now, WriteProblem(now, errno))};
    note += QFile::encodeName(files[i].path) + '\0' + hashOf(files[i].old) + '\0' + hashOf(files[i].now) + '\0';
  }
  const QString notePath = copies.filePath(QLatin1String(kNote));
  if (!writeCopy(notePath, note)) return {false, 0, files.front().path, WriteFailure(notePath, WriteProblem(notePath, errno))};
  for (Written& f : files) {
    f.fd = ::open(QFile::encodeName(f.path).constData(), O_WRONLY | O_CLOEXEC);
    if (f.fd < 0) {
      const InPlaceResult failed{false, errno, f.path, {}};
      closeAll(files);
      return failed;
    }
  }
  InPlaceResult result = writeInTurn(files, copies);
  closeAll(files);
  return result;
}

namespace {

// The files a save in place left in the folder at dir names, with their copies; none when the
// folder holds no note of this program's.
std::vector<Written> noted(const QString& dir) {
  QByteArray note;
  if (!readFile(dir + u'/' + QLatin1String(kNote), note)) return {};
  const QList<QByteArray> parts = note.split('\0');
  if (parts.size() < 2 || parts.front() != kHeader || !parts.back().isEmpty() || (parts.size() - 2) % 3 != 0) return {};
  std::vector<Written> files;
  for (qsizetype i = 1; i + 2 < parts.size(); i += 3) {
    Written w{QFile::decodeName(parts[i]), parts[i + 1], parts[i + 2], -1}; // hashes, for now
    files.push_back(std::move(w));
  }
  return files;
}

// The save left in the folder at dir, completed where it is the route's: false to leave the
// folder (another route's, or the save could not be completed: told then says so).
bool completeNoted(const QString& dir, const QString& route, QString& told) {
  std::vector<Written> files = noted(dir);
  if (files.empty()) return true; // killed before its note: no file was written
  // The files were written in turn: those before the one being written hold the new bytes, those
  // after it the old. Otherwise a later save has written them since; all new, the save was done.
  std::vector<QByteArray> hashes;
  for (const Written& f : files) {
    QByteArray bytes;
    hashes.push_back(readFile(f.path, bytes) ? hashOf(bytes) : QByteArray());
  }
  std::size_t next = 0;
  while (next < files.size() && hashes[next] == files[next].now) ++next;
  for (std::size_t i = next + 1; i < files.size(); ++i)
    if (hashes[i] != files[i].old) return true;
  if (next == files.size()) return true;
  if (!SameFile(files.back().path, route)) return false; // another route's: left for its open
  for (std::size_t i = 0; i < files.size(); ++i) {
    QByteArray oldHash = files[i].old, newHash = files[i].now;
    if (!readFile(dir + u'/' + copyName(int(i), "old"), files[i].old) ||
        !readFile(dir + u'/' + copyName(int(i), "new"), files[i].now) || hashOf(files[i].old) != oldHash ||
        hashOf(files[i].now) != newHash)
      return false;
  }
  InPlaceResult result{true, 0, {}, {}};
  for (Written& f : files) {
    f.fd = ::open(QFile::encodeName(f.path).constData(), O_WRONLY | O_CLOEXEC);
    if (f.fd < 0) result = {false, errno, f.path, {}};
  }
  if (const Written* full = result.ok ? reserve(files) : nullptr) result = {false, errno, full->path, {}};
  for (std::size_t i = 0; result.ok && i < files.size(); ++i)
    if (hashes[i] != hashOf(files[i].now) && !rewrite(files[i].fd, files[i].now)) result = {false, errno, files[i].path, {}};
  closeAll(files);
  if (result.ok) return true;
  QStringList lines;
  for (std::size_t i = 0; i < files.size(); ++i)
    lines << files[i].path + QStringLiteral("（前の保存の内容は ") + dir + u'/' + copyName(int(i), "old") +
                 QStringLiteral("、この保存の内容は ") + dir + u'/' + copyName(int(i), "new") + QStringLiteral(" にあります）");
  told = QStringLiteral("前回の保存はファイルを書き換える途中で中断されました。保存を完了できません。\n") +
         WriteProblem(result.failed, result.err) + u'\n' + lines.join(u'\n');
  return false;
}

} // namespace

QString CompleteInPlace(const QString& path) {
  QStringList told;
  SweepLeftFolders(kPrefix, [&](const QString& dir) {
    QString text;
    const bool done = completeNoted(dir, path, text);
    if (!text.isEmpty()) told << text;
    return done;
  });
  return told.join(QStringLiteral("\n\n"));
}
