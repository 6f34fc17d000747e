/*
 * Keeps the records in the folder of a save's copies: numbered copies, a note of NUL-ended fields,
 * and empty files whose names tell how the save ended. The note is the way in: noted parses it,
 * then checks the copies and end records against it, and notedFiles builds on that to find the
 * files under new names. Copies are checked at two depths, by kind and size in copyIn, and by hash
 * as well in readCopy. Order matters where a kill may come between steps: an end is synced as it
 * is recorded, and the note is unlinked after the copies.
 */
#include "route/common/InPlaceRecords.h"

#include "route/common/ContentHash.h"
#include "route/common/Files.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace inplace {

QString copyName(int n, const char* kind) { return QString::number(n) + u'.' + QLatin1String(kind); }

Record record(const QString& path, qint64 least, qint64 most, QByteArray* bytes) {
  struct stat st {};
  const int fd = openRegular(path, false, st);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Record::Missing : Record::Unreadable;
  // The size is checked before anything is read. Without bytes the contents are not looked at, so
  // Read then means just a regular file of a fitting size.
  const bool read = st.st_size >= least && st.st_size <= most && (!bytes || readAll(fd, *bytes, most));
  ::close(fd);
  return read ? Record::Read : Record::Unreadable;
}

bool syncFolder(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // fsync gives EINVAL for a descriptor that does not support syncing, which counts as synced
  // here.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int err = errno;
  ::close(fd);
  errno = err;
  return synced;
}

void recordEnd(const QString& dir, const char* how) {
  // The file stays empty, as its name is the whole record; noted takes one with contents for
  // unreadable.
  const int fd = ::open(QFile::encodeName(dir + u'/' + QLatin1String(how)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::close(fd);
  syncFolder(dir);
}

const char* endOf(const QString& dir) {
  // kWhole wins where both stand. The constant itself is returned, so a caller may compare the
  // pointer with kWhole.
  for (const char* how : {kWhole, kUndone})
    if (QFileInfo::exists(dir + u'/' + QLatin1String(how))) return how;
  return nullptr;
}

QString copiesOf(const QString& folder, int n) {
  return QStringLiteral("（前の保存の内容は ") + folder + u'/' + copyName(n, "old") + QStringLiteral("、この保存の内容は ") +
         folder + u'/' + copyName(n, "new") + QStringLiteral(" にあります）");
}

QString holdings(const std::vector<Written>& files, const QString& folder, bool hashed) {
  QStringList lines;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Written& f = files[i];
    const Held h = hashed ? heldIn(f.path, f.old, f.now, f.most())
                          : heldIn(f.path, hashOf(f.old), hashOf(f.now), std::max(f.old.size(), f.now.size()));
    lines << f.path + u'：' + heldText(h) + copiesOf(folder, int(i));
  }
  return lines.join(u'\n');
}

QString copyPath(const QString& dir, int n, bool old) { return dir + u'/' + copyName(n, old ? "old" : "new"); }

Record copyIn(const QString& dir, int n, const Written& f, bool old, QByteArray* bytes) {
  const qint64 size = old ? f.oldSize : f.nowSize;
  // A named size of 120 allows 120 to 120 bytes; an unnamed one (-1) allows 0 to kCopyLimit.
  return record(copyPath(dir, n, old), std::max<qint64>(size, 0), size < 0 ? kCopyLimit : size, bytes);
}

bool readCopy(const QString& dir, int n, const Written& f, bool old, QByteArray& bytes) {
  const QByteArray& hash = old ? f.old : f.now;
  if ((old ? f.oldSize : f.nowSize) < 0) {
    struct stat st {};
    const int fd = openRegular(copyPath(dir, n, old), false, st);
    if (fd < 0) return false;
    const bool its = st.st_size <= kCopyLimit && DescriptorHash(fd).toHex() == hash;
    ::close(fd);
    if (!its) return false;
  }
  // The copy is opened anew here, so the hash is taken again, over the very bytes handed back.
  return copyIn(dir, n, f, old, &bytes) == Record::Read && hashOf(bytes) == hash;
}

void dropCopies(const QString& dir, std::size_t count) {
  // A kill in this loop leaves the note with some copies gone, which noted does not count as
  // unread.
  for (std::size_t i = 0; i < count; ++i)
    for (const bool old : {true, false}) ::unlink(QFile::encodeName(copyPath(dir, int(i), old)).constData());
  ::unlink(QFile::encodeName(dir + u'/' + QLatin1String(kNote)).constData());
}

Noted noted(const QString& dir) {
  Noted note;
  QByteArray bytes;
  const QString at = dir + u'/' + QLatin1String(kNote);
  const Record read = record(at, 0, kNoteLimit, &bytes);
  if (read == Record::Missing && QFileInfo(dir).isDir()) note.missing = at;
  if (read == Record::Unreadable) note.unread << at;
  if (read != Record::Read) return note;
  // One not in the form a save writes it cannot be read as its record either.
  const auto malformed = [&at] {
    // A fresh result, so that files parsed before the bad field are dropped too.
    Noted none;
    none.unread << at;
    return none;
  };
  const QList<QByteArray> parts = bytes.split('\0');
  if (parts.size() < 2 || !parts.back().isEmpty()) return malformed();
  const int version = parts.front() == kHeader ? 4 : parts.front() == kThirdHeader ? 3 : parts.front() == kSecondHeader ? 2 : 0;
  if (version == 0) return malformed();
  // Every field ends in a NUL, so the split leaves an empty last part. A version 4 note of two
  // files has 3 + 2 * 7 + 1 = 18 parts, and the loop below starts files at 3 and 10.
  const qsizetype head = version == 2 ? 1 : 3, each = version == 2 ? 3 : version == 3 ? 5 : 7;
  if (parts.size() < head + 1 + each || (parts.size() - head - 1) % each != 0) return malformed();
  if (version > 2) {
    note.dirDev = dev_t(parts[1].toULongLong());
    note.dirIno = ino_t(parts[2].toULongLong());
  }
  for (qsizetype i = head; i + each < parts.size(); i += each) {
    // old and now hold hashes here, not the bytes themselves.
    Written f{QFile::decodeName(parts[i]), parts[i + 1], parts[i + 2], -1, parts[i]};
    if (f.old.isEmpty() || f.now.isEmpty()) return malformed(); // a save names every hash
    if (version > 2) {
      f.dev = dev_t(parts[i + 3].toULongLong());
      f.ino = ino_t(parts[i + 4].toULongLong());
    }
    if (version > 3) {
      // A negative size would pass for one not named and widen the check to kCopyLimit.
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
      // The note's own inode decides where it names one; the mark is asked only where it does not.
      const bool its = files[i].ino != 0 ? st.st_dev == files[i].dev && st.st_ino == files[i].ino
                                         : m && m->save == dir && m->place == int(i) && sameInode(*m, file);
      if (its) moved[i] = file;
    }
  }
  // All or nothing: with two of three files found, the paths of the note stay, never a mix.
  if (std::any_of(moved.begin(), moved.end(), [](const QString& file) { return file.isEmpty(); })) return note;
  for (std::size_t i = 0; i < files.size(); ++i) {
    files[i].path = moved[i];
    // name must follow path, as some steps look a file up by one and some by the other.
    files[i].name = QFile::encodeName(moved[i]);
  }
  return note;
}

} // namespace inplace
