#include "route/common/Files.h"

#include "route/common/SaveFile.h"
#include "route/common/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

QString trimBlanks(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text[from] == u' ') ++from;
  while (to > from && text[to - 1] == u' ') --to;
  return text.mid(from, to - from);
}

qsizetype lastMark(const QString& path) {
  return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// Does the line hold the key before its first "="? Gives the text after that "=".
std::optional<QString> valueOf(QStringView line, const QString& key) {
  const qsizetype k = line.indexOf(key, 0, Qt::CaseInsensitive);
  const qsizetype e = line.indexOf(u'=');
  if (k < 0 || e < 0 || k >= e) return std::nullopt;
  return line.sliced(e + 1).toString();
}

} // namespace

QString NativePath(const QString& path) {
  QString native = path;
  return native.replace(u'\\', u'/');
}

QString AddBackslash(const QString& path) {
  QString dir = NativePath(path);
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir;
}

QString GetDirName(const QString& path) {
  if (trimBlanks(path).isEmpty()) return {};
  const qsizetype mark = lastMark(path);
  return mark < 0 ? QString() : NativePath(path.left(mark));
}

QString GetFileName(const QString& path, int noExt) {
  QString name = path.mid(lastMark(path) + 1);
  if (noExt == 1) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0 && dot < name.size() - 1) name.truncate(dot);
  }
  return name;
}

QString StrokeFile(const QString& rosPath, int set) {
  return AddBackslash(GetDirName(rosPath)) + GetFileName(rosPath, 1) +
         (set == 1 ? QStringLiteral(".DZ1") : QStringLiteral(".DZ2"));
}

bool FileExists(const QString& path) {
  return FileProblem(path).isEmpty();
}

QString FileProblem(const QString& path) {
  const QFileInfo info(NativePath(path));
  if (path.isEmpty() || !info.exists()) return QStringLiteral("ファイルが見つかりません");
  if (info.isDir()) return QStringLiteral("フォルダです");
  if (!info.isFile()) return QStringLiteral("通常のファイルではありません");
  if (!info.isReadable()) return QStringLiteral("ファイルを読む権限がありません");
  return {};
}

namespace {

// The path up to and including the last "." of its file name, or empty without one.
QString stemWithDot(const QString& path) {
  const qsizetype nameStart = lastMark(path) + 1;
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot < nameStart ? QString() : path.left(dot + 1);
}

// Writes the file at from into out, which is opened here: empty, or why the copy fell short
// (memory that runs short among the reasons).
QString writeCopy(const QString& from, SaveFile& out) {
  try {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("ファイルを読み込めませんでした");
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return WriteProblem(out.fileName(), errno);
    QString why;
    for (QByteArray piece; why.isEmpty() && !(piece = in.read(64 << 10)).isEmpty();) why = WriteWhole(out, piece);
    if (why.isEmpty() && in.error() != QFileDevice::NoError) why = QStringLiteral("ファイルを読み込めませんでした");
    return why;
  } catch (const std::bad_alloc&) {
    out.cancelWriting();
    return WriteProblem({}, ENOMEM);
  }
}

// Written beside the target and renamed over it only when whole, so a copy that falls short
// (a full disk, a kill) leaves the older copy as it was. Empty, or why the copy failed.
QString copyFile(const QString& from, const QString& to) {
  SaveFile out(to);
  QString why = writeCopy(from, out);
  if (why.isEmpty() && !out.commit()) why = WriteProblem(to, errno);
  return why; // an unfinished copy is thrown away with `out`
}

FileCopy copyWithExt(const QString& path, const QString& newExt, const QString* destDir) {
  if (!FileExists(path)) return {};
  const QString from = NativePath(path);
  const QString stem = stemWithDot(from);
  if (stem.isEmpty())
    return {destDir ? NativePath(*destDir) : GetDirName(from), QStringLiteral("ファイル名に拡張子がありません")};
  QString to = destDir ? AddBackslash(*destDir) + GetFileName(stem + newExt) : stem + newExt;
  // The copy never replaces the file it keeps.
  if (SameFile(from, to)) {
    const QString name = GetFileName(to);
    to.chop(name.size());
    to += NameThatFits(QFileInfo(to).absolutePath(), name.chopped(newExt.size() + 1), u'.' + newExt + QStringLiteral(".bak"));
  }
  return {to, copyFile(from, to)};
}

// The path with each part that the file system reached by ignoring its case spelt as its
// folder lists it; a part listed under no such name is kept as it is.
QString listedPath(const QString& canonical) {
  QString listed = QStringLiteral("/");
  for (const QString& part : canonical.split(u'/', Qt::SkipEmptyParts)) {
    const QStringList names = QDir(listed).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString name = part;
    if (!names.contains(part))
      for (const QString& other : names)
        if (other.compare(part, Qt::CaseInsensitive) == 0) name = other;
    listed += name + u'/';
  }
  return listed;
}

} // namespace

bool SameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  if (::stat(QFile::encodeName(NativePath(a)).constData(), &sa) != 0 ||
      ::stat(QFile::encodeName(NativePath(b)).constData(), &sb) != 0 || sa.st_dev != sb.st_dev)
    return false;
  if (sa.st_ino == sb.st_ino) return true;
  // Names that differ only in case reach one file where the file system lists neither as it
  // is spelt, or one only.
  const QString ca = QFileInfo(NativePath(a)).canonicalFilePath(), cb = QFileInfo(NativePath(b)).canonicalFilePath();
  return ca.compare(cb, Qt::CaseInsensitive) == 0 && listedPath(ca) == listedPath(cb);
}

bool StillNamed(int fd, int dir, const char* name) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

QString NameThatFits(const QString& folder, const QString& stem, const QString& tail) {
  long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
  if (longest <= 0 || longest > NAME_MAX) longest = NAME_MAX; // FAT tells more than it takes
  const QByteArray name = QFile::encodeName(stem);
  qsizetype keep = std::clamp<qsizetype>(qsizetype(longest) - QFile::encodeName(tail).size(), 0, name.size());
  while (keep > 0 && keep < name.size() && (uchar(name[keep]) & 0xC0) == 0x80) --keep;
  return QFile::decodeName(name.left(keep)) + tail;
}

FileCopy CopyWithExt(const QString& path, const QString& newExt) {
  return copyWithExt(path, newExt, nullptr);
}

FileCopy CopyWithExt(const QString& path, const QString& newExt, const QString& destDir) {
  return copyWithExt(path, newExt, &destDir);
}

FileCopy CopyToNewName(const QString& path, const std::function<QString(int)>& name) {
  const QString first = NativePath(name(1));
  if (const QString problem = FileProblem(path); !problem.isEmpty()) return {first, problem};
  SaveFile out(first, SaveFile::Put::New);
  QString why = writeCopy(NativePath(path), out);
  QString to = first;
  // A name taken since it was looked at is passed over, never replaced.
  for (int n = 1; why.isEmpty(); ++n) {
    to = NativePath(name(n));
    if (out.commitNew(to)) break;
    if (errno != EEXIST) why = WriteProblem(to, errno);
  }
  return {to, why};
}

QString WriteWhole(QIODevice& file, const QByteArray& bytes) {
  errno = 0;
  if (file.write(bytes) == bytes.size()) return {};
  const int err = errno;
  const auto* device = qobject_cast<QFileDevice*>(&file);
  return WriteProblem(device ? device->fileName() : QString(), err);
}

namespace {

// The system's error number in words; empty for one not named here.
QString systemReason(int err) {
  switch (err) {
  case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません");
  case EDQUOT: return QStringLiteral("ディスクの使用量の上限を超えました");
  case EFBIG: return QStringLiteral("ファイルの大きさが上限を超えました");
  case EROFS: return QStringLiteral("読み取り専用の場所です");
  case EIO: return QStringLiteral("ディスクの読み書きでエラーが起きました");
  case EACCES:
  case EPERM: return QStringLiteral("書き込む権限がありません");
  case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます");
  case ENOMEM: return QStringLiteral("メモリが不足しています");
  default: return {};
  }
}

// The group of the file at path when this user does not belong to it (so a file that replaces
// it cannot keep it): its name, or its number where it has none; empty otherwise.
QString foreignGroup(const QString& path) {
  struct stat st {};
  if (::geteuid() == 0 || ::stat(QFile::encodeName(NativePath(path)).constData(), &st) != 0 || st.st_gid == ::getegid())
    return {};
  std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
  groups.resize(std::size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
  if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end()) return {};
  const group* named = ::getgrgid(st.st_gid);
  return named ? QString::fromLocal8Bit(named->gr_name) : QString::number(st.st_gid);
}

} // namespace

QString WriteProblem(const QString& path, int err, const QString& like) {
  // A full or failing disk, or memory, is the system's to tell; what stands at the path tells the
  // rest.
  if (err == ENOSPC || err == EDQUOT || err == EFBIG || err == EROFS || err == EIO || err == ENOMEM) return systemReason(err);
  if (!path.isEmpty()) {
    const QFileInfo file(NativePath(path));
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir()) return QStringLiteral("保存先のフォルダが見つかりません");
    if (file.isDir()) return QStringLiteral("同じ名前のフォルダがあります");
    if (file.exists() && !file.isWritable()) return QStringLiteral("ファイルに書き込む権限がありません（読み取り専用）");
    if (const QString group = err == EPERM ? foreignGroup(path) : QString(); !group.isEmpty())
      return QStringLiteral("ファイルのグループ（%1）に属していないため、グループを保ったまま書き換えられません").arg(group);
    if (const QString group = err == EPERM && !file.exists() && !like.isEmpty() ? foreignGroup(like) : QString(); !group.isEmpty())
      return QStringLiteral("%1 のグループ（%2）に属していないため、そのグループのファイルを作れません").arg(NativePath(like), group);
    if (const QString unkept = UnkeptAttributes(path, err); !unkept.isEmpty()) return unkept;
    if (!folder.isWritable()) return QStringLiteral("保存先のフォルダに書き込む権限がありません");
    // Some file systems refuse a write on a full disk as a forbidden one (FAT through FUSE).
    struct statvfs room {};
    if (::statvfs(QFile::encodeName(folder.absoluteFilePath()).constData(), &room) == 0 && room.f_bavail == 0)
      return systemReason(ENOSPC);
  }
  const QString reason = systemReason(err);
  if (!reason.isEmpty()) return reason;
  return err != 0 ? QStringLiteral("書き込みに失敗しました（エラー番号 %1）").arg(err)
                  : QStringLiteral("書き込みに失敗しました");
}

QString WriteFailure(const QString& path, const QString& why) {
  return QStringLiteral("ファイルに書き込めません。\n") + NativePath(path) + u'\n' + why;
}

std::optional<QString> ReadParamValue(const QString& path, const QString& key) {
  QFile file(NativePath(path));
  if (!FileExists(path) || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
  std::optional<QString> found;
  bool endsInLine = false;
  const bool read = ForEachPiece(file, endsInLine, false, [&](QStringView piece, bool) {
    return ForEachLine(piece, [&](QStringView line) {
      found = valueOf(line, key);
      return !found;
    });
  });
  if (found) return found;
  return read ? std::optional<QString>(QString(kNoParam)) : std::nullopt;
}
