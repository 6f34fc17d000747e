#include "route/common/SaveJournal.h"

#include "route/common/ContentHash.h"
#include "route/common/Files.h"
#include "route/common/HiddenNames.h"
#include "route/common/InPlace.h"
#include "route/common/RouteLock.h"
#include "route/common/SaveFile.h"

#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A journal names, for each file, its hidden name, its target, what the target held when the save
// began and what the hidden file holds (the hashes of their bytes, in hex; none where the target
// did not exist, kUnreadable where it could not be read). Journals of the first version name only
// the files.
constexpr char kHeader[] = "qxmok-journal 2";
constexpr char kFirstHeader[] = "qxmok-journal 1";
constexpr char kEnd[] = "end"; // a journal cut short (a power failure) names no save
constexpr qint64 kLongest = 1 << 16; // a journal names a few files
constexpr char kUnreadable[] = "?"; // what a file holds that is no regular file or cannot be read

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

// A file descriptor, closed when it goes.
class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

private:
  int fd_;
};

// The hash of what the file name in the folder open at dir holds: empty where there is none,
// kUnreadable where it is no regular file or cannot be read. With follow false, a link is no
// regular file.
QByteArray contentOf(int dir, const char* name, bool follow = true, struct stat* st = nullptr) {
  const Fd fd(::openat(dir, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW)));
  if (fd.get() < 0) return errno == ENOENT ? QByteArray() : QByteArray(kUnreadable);
  struct stat own {};
  if (!st) st = &own;
  if (::fstat(fd.get(), st) != 0 || !S_ISREG(st->st_mode)) return kUnreadable;
  const QByteArray hash = DescriptorHash(fd.get());
  return hash.isEmpty() ? QByteArray(kUnreadable) : hash;
}

// One file of a journal: its hidden name and target, and the hashes of what the target held when
// the save began (empty: no file) and of what the hidden file holds (empty: not told).
struct Entry {
  QByteArray hidden, target, before, after;
};

// A journal left beside the route, open and locked for this program.
struct LeftJournal {
  QByteArray name;
  Fd fd;
  struct stat st {};
  bool hashed = false; // of this version, which tells what each file held
  std::vector<Entry> entries; // in the order they were to be renamed
};

bool isHash(const QByteArray& hex) { return hex.size() == 32 && QByteArray::fromHex(hex).toHex() == hex; }

// The journal's files, where it is one of this program's: its header, and each hidden name one of
// a file written for its target beside it.
bool readJournal(LeftJournal& journal, const QString& folder) {
  QByteArray bytes(kLongest, '\0');
  const ssize_t got = ::pread(journal.fd.get(), bytes.data(), std::size_t(kLongest), 0);
  if (got <= 0 || got == kLongest) return false;
  const QList<QByteArray> parts = bytes.left(got).split('\0');
  journal.hashed = parts.front() == kHeader;
  const qsizetype fields = journal.hashed ? 4 : 2;
  if ((!journal.hashed && parts.front() != kFirstHeader) || parts.size() < 3 || !parts.back().isEmpty() ||
      parts[parts.size() - 2] != kEnd || (parts.size() - 3) % fields != 0)
    return false;
  for (qsizetype i = 1; i + 2 < parts.size(); i += fields) {
    Entry entry{parts[i], parts[i + 1], {}, {}};
    if (entry.target.isEmpty() || entry.target.contains('/') || entry.target == "." || entry.target == ".." ||
        !IsHiddenOf(entry.hidden.constData(), AddBackslash(folder) + QFile::decodeName(entry.target), kWrittenMark))
      return false;
    if (journal.hashed) {
      const QByteArray& before = parts[i + 2];
      if ((!before.isEmpty() && before != kUnreadable && !isHash(before)) || !isHash(parts[i + 3])) return false;
      entry.before = before == kUnreadable ? before : QByteArray::fromHex(before);
      entry.after = QByteArray::fromHex(parts[i + 3]);
    }
    journal.entries.push_back(std::move(entry));
  }
  return true;
}

// Whose file it is, from the folder open at dir; -1 where there is none such.
uid_t ownerOf(int dir, const QByteArray& name) {
  struct stat st {};
  return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) ? st.st_uid : uid_t(-1);
}

// What a target holds, and what its hidden file is.
enum class Holds { ThisSave, SaveBefore, Changed, Missing, Unchecked, NotTheRoutes };
enum class Hidden { Gone, ThisSave, Other, Unchecked };

struct Look {
  Holds target;
  Hidden hidden;
};

QString holdsText(Holds holds) {
  switch (holds) {
  case Holds::ThisSave: return QStringLiteral("この保存の内容");
  case Holds::SaveBefore: return QStringLiteral("前の保存の内容");
  case Holds::Changed: return QStringLiteral("保存が中断された後に変更されています");
  case Holds::Missing: return QStringLiteral("ファイルがありません");
  case Holds::Unchecked: return QStringLiteral("内容を確かめられません");
  case Holds::NotTheRoutes: return QStringLiteral("この路線のファイルではありません");
  }
  return {};
}

// "file：what it holds（where the save's bytes are）".
QString line(const QString& folder, const Entry& entry, const Look& look) {
  const QString hidden = AddBackslash(folder) + QFile::decodeName(entry.hidden);
  QString text = AddBackslash(folder) + QFile::decodeName(entry.target) + u'：' + holdsText(look.target);
  switch (look.hidden) {
  case Hidden::Gone: break;
  case Hidden::ThisSave: text += QStringLiteral("（この保存の内容は ") + hidden + QStringLiteral(" にあります）"); break;
  case Hidden::Other: text += QStringLiteral("（") + hidden + QStringLiteral(" はこの保存が書いたファイルではありません）"); break;
  case Hidden::Unchecked: text += QStringLiteral("（中断された保存のファイル ") + hidden + QStringLiteral(" があります）"); break;
  }
  return text;
}

// The saves of one route left beside it, completed or told in turn.
class Completion {
public:
  Completion(int dir, const QString& route, RouteLock& lock) : dir_(dir), folder_(QFileInfo(route).absolutePath()), lock_(lock) {
    for (const QString& file : {StrokeFile(route, 1), StrokeFile(route, 2), route})
      own_ << QFile::encodeName(QFileInfo(file).fileName());
  }

  // Completes the journal's save, or leaves it: empty when it is done or nothing is mixed, else the
  // text of the box. whyNot: why this user may not replace the saver's files, empty when he may.
  QString complete(const LeftJournal& journal, const QString& whyNot) {
    std::vector<Look> looks;
    bool whole = journal.hashed, noneRenamed = true;
    for (const Entry& entry : journal.entries) {
      looks.push_back(look(journal, entry));
      const Look& seen = looks.back();
      // Each file is to be renamed and holds the save before (or this one), or was renamed.
      const bool toRename = seen.hidden == Hidden::ThisSave && (seen.target == Holds::SaveBefore || seen.target == Holds::ThisSave);
      whole = whole && (toRename || (seen.hidden == Hidden::Gone && seen.target == Holds::ThisSave));
      noneRenamed = noneRenamed && seen.hidden == Hidden::ThisSave;
    }
    QStringList lines;
    for (std::size_t i = 0; i < looks.size(); ++i) lines << line(folder_, journal.entries[i], looks[i]);
    // The route's files the journal leaves out.
    QList<QByteArray> named;
    for (const Entry& entry : journal.entries) named << entry.target;
    for (const QByteArray& file : own_)
      if (!named.contains(file)) {
        whole = false;
        lines << AddBackslash(folder_) + QFile::decodeName(file) + QStringLiteral("：保存の記録にありません");
      }
    whole = whole && named.size() == own_.size() && named.back() == own_.back();
    if (!whole)
      return QStringLiteral("前回の保存はファイルを置き換える途中で中断されましたが、") +
             (journal.hashed ? QStringLiteral("その記録とファイルの内容が合わないため")
                             : QStringLiteral("以前の版の記録のため内容を確かめられず")) +
             QStringLiteral("、保存を完了していません（どのファイルも置き換えていません）。\n") + lines.join(u'\n');

    // What is to be renamed, taken before the first rename, so that nothing between the renames
    // can fail for memory.
    std::vector<const Entry*> pending;
    for (std::size_t i = 0; i < looks.size(); ++i)
      if (looks[i].hidden == Hidden::ThisSave) pending.push_back(&journal.entries[i]);
    std::size_t done = 0;
    int err = EPERM;
    // The route's lock holds the file that is to take the route file's name.
    const Entry* route = !pending.empty() && pending.back()->target == own_.back() ? pending.back() : nullptr;
    const bool followed = !whyNot.isEmpty() || !route || lock_.follow(dir_, route->hidden.constData());
    if (!followed) err = EWOULDBLOCK;
    if (whyNot.isEmpty() && followed)
      for (; done < pending.size(); ++done)
        if (::renameat(dir_, pending[done]->hidden.constData(), dir_, pending[done]->target.constData()) != 0) {
          err = errno;
          break;
        }
    renamed_ = renamed_ || done > 0;
    for (std::size_t i = 0; i < done; ++i) held_[pending[i]->target] = pending[i]->after;
    if (done == pending.size()) {
      completed_ << journal.name;
      return {};
    }
    // Files that all hold the save before are one save: the route opens as it was.
    if (done == 0 && noneRenamed) return {};
    const auto renamedNow = [&](const Entry* entry) {
      return std::find(pending.begin(), pending.begin() + std::ptrdiff_t(done), entry) != pending.begin() + std::ptrdiff_t(done);
    };
    lines.clear();
    for (std::size_t i = 0; i < looks.size(); ++i) {
      const Entry& entry = journal.entries[i];
      const bool put = looks[i].hidden == Hidden::Gone || renamedNow(&entry);
      lines << line(folder_, entry, put ? Look{Holds::ThisSave, Hidden::Gone} : Look{Holds::SaveBefore, Hidden::ThisSave});
    }
    const QString why = !whyNot.isEmpty() ? whyNot
                        : err == EACCES || err == EPERM
                            ? QStringLiteral("保存先のフォルダに書き込む権限がありません")
                            : WriteProblem(AddBackslash(folder_) + QFile::decodeName(pending[done]->target), err);
    return QStringLiteral("前回の保存はファイルを置き換える途中で中断されたため、次のファイルは別々の保存の内容です。\n") +
           lines.join(u'\n') + QStringLiteral("\n保存を完了できません：") + why;
  }

  // Makes the renames last and removes the journals of the saves completed.
  void finish() {
    if (renamed_) ::fsync(dir_); // once for all
    for (const QByteArray& name : completed_) ::unlinkat(dir_, name.constData(), 0);
  }

private:
  Look look(const LeftJournal& journal, const Entry& entry) {
    if (!own_.contains(entry.target)) return {Holds::NotTheRoutes, hiddenLook(journal, entry)};
    if (!journal.hashed) return {Holds::Unchecked, hiddenLook(journal, entry)};
    if (!held_.contains(entry.target)) held_[entry.target] = contentOf(dir_, entry.target.constData());
    const QByteArray& now = held_[entry.target];
    // A file that could not be read when the save began is not known to hold it still.
    const Holds holds = now == entry.after                               ? Holds::ThisSave
                        : now == entry.before && now != kUnreadable ? Holds::SaveBefore
                        : now.isEmpty()       ? Holds::Missing
                                              : Holds::Changed;
    return {holds, hiddenLook(journal, entry)};
  }
  // The hidden file is the save's: a regular file (never a link, nor another name of a file that
  // has more), of the saver or of the owner of the file it replaces (a save by root), holding the
  // bytes the save wrote.
  Hidden hiddenLook(const LeftJournal& journal, const Entry& entry) const {
    struct stat st {};
    const QByteArray holds = contentOf(dir_, entry.hidden.constData(), false, &st);
    if (holds.isEmpty()) return Hidden::Gone;
    if (holds == kUnreadable || st.st_nlink > 1 ||
        (st.st_uid != journal.st.st_uid && st.st_uid != ownerOf(dir_, entry.target)))
      return Hidden::Other;
    if (!journal.hashed) return Hidden::Unchecked;
    return holds == entry.after ? Hidden::ThisSave : Hidden::Other;
  }

  int dir_;
  QString folder_;
  QList<QByteArray> own_; // the route's stroke files and the route file, by name
  QMap<QByteArray, QByteArray> held_; // what each target holds now (contentOf)
  QList<QByteArray> completed_; // the journals of the saves completed
  bool renamed_ = false;
  RouteLock& lock_;
};

} // namespace

bool SaveJournal::write(const std::vector<SaveFile*>& files) {
  const QString route = files.back()->target();
  const QString folder = QFileInfo(route).absolutePath();
  QByteArray bytes = QByteArray(kHeader) + '\0';
  for (const SaveFile* file : files)
    if (QFileInfo(file->target()).absolutePath() == folder) {
      const QByteArray target = QFile::encodeName(file->target());
      const QByteArray held = contentOf(AT_FDCWD, target.constData());
      bytes += baseName(file->hiddenPath()) + '\0' + baseName(target) + '\0' + (held == kUnreadable ? held : held.toHex()) +
               '\0' + file->writtenHash().toHex() + '\0';
    }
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
  // Journals of killed saves of the route: this save supersedes them. Only files: a pipe or a
  // folder so named is none of this program's.
  const QByteArray own = baseName(path_);
  ForEachHidden(route, kJournalMark, [&](int dir, const char* name) {
    if (own == name) return;
    const Fd fd(::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && HeldByNone(fd.get(), false) &&
        StillNamed(fd.get(), dir, name))
      ::unlinkat(dir, name, 0);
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

QString CompleteLeftSave(const QString& path, RouteLock& lock) {
  const QFileInfo info(NativePath(path));
  const QString route = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
  const QString folder = QFileInfo(route).absolutePath();
  QStringList told;
  std::vector<LeftJournal> left;
  ForEachHidden(route, kJournalMark, [&](int dir, const char* name) {
    LeftJournal journal;
    journal.name = name;
    journal.fd = Fd(::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // One a running program holds is its save under way; where nothing can be locked, none is
    // known to be left.
    if (journal.fd.get() >= 0 && ::fstat(journal.fd.get(), &journal.st) == 0 && S_ISREG(journal.st.st_mode) &&
        HeldByNone(journal.fd.get(), false) && readJournal(journal, folder))
      left.push_back(std::move(journal));
  });
  if (!left.empty()) {
    const Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The oldest first: a later save's files are the ones that stay.
    std::sort(left.begin(), left.end(), [](const LeftJournal& a, const LeftJournal& b) {
      const timespec &ta = a.st.st_mtim, &tb = b.st.st_mtim;
      return ta.tv_sec != tb.tv_sec ? ta.tv_sec < tb.tv_sec : ta.tv_nsec < tb.tv_nsec;
    });
    struct stat folderStat {};
    const bool sticky = dir.get() >= 0 && ::fstat(dir.get(), &folderStat) == 0 && (folderStat.st_mode & S_ISVTX);
    if (dir.get() >= 0) {
      Completion completion(dir.get(), route, lock);
      for (const LeftJournal& journal : left) {
        // In a folder where users may not replace each other's files, only the user's own save.
        const QString whyNot = sticky && journal.st.st_uid != ::geteuid()
                                   ? QStringLiteral("保存先のフォルダでは、ほかのユーザーのファイルを置き換えられません")
                                   : QString();
        if (const QString text = completion.complete(journal, whyNot); !text.isEmpty()) told << text;
      }
      completion.finish();
    }
  }
  if (const QString inPlace = CompleteInPlace(route); !inPlace.isEmpty()) told << inPlace;
  return told.join(QStringLiteral("\n\n"));
}
