#include "route/common/InPlace.h"

#include "route/common/Files.h"
#include "route/common/InPlaceRecords.h"
#include "route/common/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

using namespace inplace;

namespace {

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

// Makes the folder at path and those above it that are missing, each only the user may enter
// and each on the disk; false with errno.
bool makeFolders(const QString& path) {
  if (QFileInfo(path).isDir()) return true;
  const QString above = QFileInfo(path).path();
  if (above != path && !makeFolders(above)) return false;
  if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) return errno == EEXIST;
  return syncFolder(above);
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
    dropCopies(copies.path(), files.size());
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
