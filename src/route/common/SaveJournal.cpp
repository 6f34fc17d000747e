#include "route/common/SaveJournal.h"

#include "route/common/Files.h"
#include "route/common/HiddenNames.h"
#include "route/common/InPlace.h"
#include "route/common/SaveFile.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kHeader[] = "qxmok-journal 1";
constexpr char kEnd[] = "end"; // a journal cut short (a power failure) names no save
constexpr qint64 kLongest = 1 << 16; // a journal names a few files

QByteArray baseName(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

bool writeAll(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// A journal left beside the route: open and locked for this program, its names (hidden, target)
// in the order they were to be renamed.
struct LeftJournal {
  QByteArray name;
  int fd = -1;
  timespec time{};
  std::vector<std::pair<QByteArray, QByteArray>> renames;
};

// The journal's names, where it is one of this program's: its header, and each hidden name one of
// a file written for its target beside it.
bool readJournal(LeftJournal& journal, const QString& folder) {
  QByteArray bytes(kLongest, '\0');
  const ssize_t got = ::pread(journal.fd, bytes.data(), std::size_t(kLongest), 0);
  if (got <= 0 || got == kLongest) return false;
  QList<QByteArray> parts = bytes.left(got).split('\0');
  if (parts.size() < 3 || parts.front() != kHeader || !parts.back().isEmpty() || parts[parts.size() - 2] != kEnd ||
      parts.size() % 2 != 1)
    return false;
  for (qsizetype i = 1; i + 2 < parts.size(); i += 2) {
    const QByteArray& hidden = parts[i];
    const QByteArray& target = parts[i + 1];
    if (target.isEmpty() || target.contains('/') || target == "." || target == ".." ||
        !IsHiddenOf(hidden.constData(), AddBackslash(folder) + QFile::decodeName(target), kWrittenMark))
      return false;
    journal.renames.emplace_back(hidden, target);
  }
  return true;
}

// Whose file it is, from the folder open at dir; -1 where there is none such.
uid_t ownerOf(int dir, const QByteArray& name) {
  struct stat st {};
  return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) ? st.st_uid : uid_t(-1);
}

// Renames what the journal names into place; empty when it is done, else what each file holds.
QString complete(const LeftJournal& journal, int dir, const QString& folder, uid_t journalOwner) {
  QStringList holds;
  QString why;
  for (const auto& [hidden, target] : journal.renames) {
    const QString path = AddBackslash(folder) + QFile::decodeName(target);
    const uid_t owner = ownerOf(dir, hidden);
    // Gone: renamed before the save was killed. A file is the saver's, or took the owner of the
    // file it replaces (a save by root): another user's file is never taken for his.
    const bool gone = owner == uid_t(-1);
    const bool his = owner == journalOwner || owner == ownerOf(dir, target);
    if (!gone && (!his || ::renameat(dir, hidden.constData(), dir, target.constData()) != 0)) {
      const int err = his ? errno : EPERM;
      if (why.isEmpty())
        why = err == EACCES || err == EPERM ? QStringLiteral("保存先のフォルダに書き込む権限がありません") : WriteProblem(path, err);
      holds << path + QStringLiteral("：前の保存の内容（この保存の内容は ") + AddBackslash(folder) +
                   QFile::decodeName(hidden) + QStringLiteral(" にあります）");
    } else {
      holds << path + QStringLiteral("：この保存の内容");
    }
  }
  ::fsync(dir);
  if (why.isEmpty()) return {};
  return QStringLiteral("前回の保存はファイルを置き換える途中で中断されたため、次のファイルは別々の保存の内容です。\n") +
         holds.join(u'\n') + QStringLiteral("\n保存を完了できません：") + why;
}

} // namespace

bool SaveJournal::write(const std::vector<SaveFile*>& files) {
  const QString route = files.back()->target();
  const QString folder = QFileInfo(route).absolutePath();
  QByteArray bytes = QByteArray(kHeader) + '\0';
  for (const SaveFile* file : files)
    if (QFileInfo(file->target()).absolutePath() == folder)
      bytes += baseName(file->hiddenPath()) + '\0' + QFile::encodeName(QFileInfo(file->target()).fileName()) + '\0';
  bytes += QByteArray(kEnd) + '\0';
  folder_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); // -1: not synced
  for (int tries = 0; fd_ < 0 && tries < 100; ++tries) {
    path_ = HiddenName(route, kJournalMark);
    fd_ = ::open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int err = errno;
    path_.clear();
    remove();
    errno = err;
    return false;
  }
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
  // A folder that cannot be synced at all (some file systems) is let be; one that fails to is not.
  if (!writeAll(fd_, bytes) || ::fsync(fd_) != 0 || (folder_ >= 0 && ::fsync(folder_) != 0 && errno == EIO)) {
    const int err = errno != 0 ? errno : EIO;
    remove();
    errno = err;
    return false;
  }
  // Journals of killed saves of the route: this save supersedes them.
  const QByteArray own = baseName(path_);
  ForEachHidden(route, kJournalMark, [&](int dir, const char* name) {
    if (own == name) return;
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (HeldByNone(fd, false) && StillNamed(fd, dir, name)) ::unlinkat(dir, name, 0);
    ::close(fd);
  });
  return true;
}

void SaveJournal::remove() {
  if (folder_ >= 0) ::fsync(folder_); // the renames first
  if (!path_.isEmpty()) ::unlink(path_.constData());
  path_.clear();
  if (fd_ >= 0) ::close(fd_);
  if (folder_ >= 0) ::close(folder_);
  fd_ = folder_ = -1;
}

QString CompleteLeftSave(const QString& path) {
  const QFileInfo info(NativePath(path));
  const QString route = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
  const QString folder = QFileInfo(route).absolutePath();
  QStringList told;
  std::vector<LeftJournal> left;
  int dirFd = -1;
  ForEachHidden(route, kJournalMark, [&](int dir, const char* name) {
    LeftJournal journal{name, ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat st {};
    // One a running program holds is its save under way; where nothing can be locked, none is
    // known to be left.
    if (journal.fd >= 0 && ::fstat(journal.fd, &st) == 0 && S_ISREG(st.st_mode) && HeldByNone(journal.fd, false) &&
        readJournal(journal, folder)) {
      journal.time = st.st_mtim;
      left.push_back(std::move(journal));
    } else if (journal.fd >= 0) {
      ::close(journal.fd);
    }
  });
  if (!left.empty()) dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The oldest first: a later save's files are the ones that stay.
  std::sort(left.begin(), left.end(), [](const LeftJournal& a, const LeftJournal& b) {
    return a.time.tv_sec != b.time.tv_sec ? a.time.tv_sec < b.time.tv_sec : a.time.tv_nsec < b.time.tv_nsec;
  });
  struct stat folderStat {};
  const bool sticky = dirFd >= 0 && ::fstat(dirFd, &folderStat) == 0 && (folderStat.st_mode & S_ISVTX);
  for (const LeftJournal& journal : left) {
    struct stat st {};
    ::fstat(journal.fd, &st);
    // In a folder where users may not replace each other's files, only the user's own journal.
    if (dirFd >= 0 && (!sticky || st.st_uid == ::geteuid())) {
      const QString text = complete(journal, dirFd, folder, st.st_uid);
      if (text.isEmpty()) ::unlinkat(dirFd, journal.name.constData(), 0);
      else told << text;
    }
    ::close(journal.fd);
  }
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  if (const QString inPlace = CompleteInPlace(route); !inPlace.isEmpty()) told << inPlace;
  return told.join(QStringLiteral("\n\n"));
}
