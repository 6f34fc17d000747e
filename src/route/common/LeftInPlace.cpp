#include "route/common/InPlace.h"

#include "route/common/Files.h"
#include "route/common/InPlaceRecords.h"
#include "route/common/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

using namespace inplace;

namespace {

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
    if (!readCopy(dir, int(i), files[i], true, old) || !readCopy(dir, int(i), files[i], false, now))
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

// The marks of the save the files given (ours) bear go.
void unmarkOurs(const std::vector<Written>& files, const std::vector<bool>& ours) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    const int fd = ours[i] ? ::open(QFile::encodeName(files[i].path).constData(), O_WRONLY | O_CLOEXEC) : -1;
    if (fd < 0) continue;
    unmark(fd);
    ::close(fd);
  }
}

// The save left in the folder at dir ended, whole or given up: recorded so (whole, where it
// recorded nothing), its marks the files bear (ours) go, and the route file names it no more
// (kEnded); true, for its folder to go.
bool endSave(const QString& dir, const std::vector<Written>& files, const std::vector<bool>& ours) {
  if (!endOf(dir)) recordEnd(dir, kWhole);
  unmarkOurs(files, ours);
  dropEnded(files.back().path, dir);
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
// ...), so that the route opens from there, and what the files held before it under the same names
// in kBefore (strokes of the save before, which the other save may have written over unread), in a
// folder no sweep takes ("unfinished-" and the same letters, numbered where that name is taken,
// and past the numbers six letters more); its marks left on files the other save did not write
// go. Where no rename can be made (the folder of the copies may not be written), it stays in the
// folder of the copies, recorded kept there (kKept) for no sweep or save to take. The text that
// tells him, once.
QString keepUnfinished(const QString& dir, const std::vector<Written>& files, const std::vector<bool>& ours) {
  unmarkOurs(files, ours);
  const QString before = dir + u'/' + QLatin1String(kBefore);
  ::mkdir(QFile::encodeName(before).constData(), 0700);
  const auto keep = [](const QString& copy, const QString& as) {
    const QByteArray named = QFile::encodeName(as);
    struct stat st {};
    if (::lstat(named.constData(), &st) != 0) ::rename(QFile::encodeName(copy).constData(), named.constData());
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const QString name = QFileInfo(files[i].path).fileName();
    keep(copyPath(dir, int(i), false), dir + u'/' + name);
    keep(copyPath(dir, int(i), true), before + u'/' + name);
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
         at + QStringLiteral(" に残しました（") + at + u'/' + QFileInfo(route).fileName() + QStringLiteral(" を開くと読み込めます。前の保存の内容は ") +
         at + u'/' + QLatin1String(kBefore) + QStringLiteral(" にあります）。このフォルダは削除されないため、不要になったら削除して下さい。");
}

// The box's text of records of saves' folders that cannot be read as such, or the note missing
// from one, left as they are.
QString unreadText(const Noted& note) {
  QStringList lines;
  for (const QString& path : note.unread) lines << path + QStringLiteral(" は保存の記録として読み込めないため、そのままにしました。");
  if (!note.missing.isEmpty()) lines << QStringLiteral("保存の記録 ") + note.missing + QStringLiteral(" がないため、そのままにしました。");
  return lines.join(u'\n');
}

// What the folder of a save's copies gets at an open of a route.
enum class Gets {
  Left,      // left as it is, nothing said
  Told,      // left as it is, and its user told why
  Removed,   // nothing of his is in it: it goes
  Ended,     // the save ended, whole or put back: its marks go, then its folder
  Completed, // completed from its copies, then its folder goes
  Kept       // written over by another save first: kept for him, and he is told
};

// What was seen of the folder of a save's copies and of the files its note names.
struct Seen {
  bool kept = false;        // recorded kept there (kKept)
  bool unread = false;      // a record of it that cannot be read as the save wrote it
  bool noted = false;       // its note read
  bool bare = false;        // nothing in the folder but records of the save's end
  bool endHeld = false;     // it recorded its end, and each file that bears its mark holds what that says
  Stands at = Stands::Here; // where the route file stands
  bool allSeen = false;     // each file read whole and its mark looked at
  bool allNow = false;      // each file holds what the save was to write
  bool named = false;       // the route file names it ended whole, and bears no mark of it
  bool writtenOver = false; // another save replaced the route file, or wrote it in place, since the save began
  bool theRoute = false;    // its route file is the route opened
  bool fromStart = false;   // no file written yet
  bool inTurn = false;      // written in turn up to the file being written, each bearing its mark
};

// What the folder gets: the first rule that holds.
Gets gets(const Seen& s) {
  if (s.kept) return Gets::Left;                            // kept for him there; he was told
  if (s.unread) return Gets::Told;                          // named, never taken for what it is not
  if (!s.noted) return s.bare ? Gets::Removed : Gets::Told; // only a save that ended takes its note away
  if (s.endHeld) return Gets::Ended;                        // killed once it had ended
  if (s.at == Stands::Away) return Gets::Left;              // completed, or told, where its files are
  if (s.allNow || s.named) return Gets::Ended;              // its files held it whole
  if (s.writtenOver) return Gets::Kept;
  if (!s.allSeen || !s.theRoute) return Gets::Left;         // out of sight now, or another route's: for its open
  if (s.fromStart || s.inTurn) return Gets::Completed;
  return Gets::Told;                                        // its files changed since it was killed
}

// A save's folder and its files as an open of the route finds them.
struct Look {
  Noted note;
  std::vector<bool> ours;  // each file at its name the save's, bearing its mark
  std::size_t first = 0;   // the file to complete the save from
  Seen seen;
};

// Whether the folder at dir holds nothing but records of a save's end.
bool onlyEnds(const QString& dir) {
  const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  return std::all_of(entries.begin(), entries.end(), [](const QString& e) { return e == QLatin1String(kWhole) || e == QLatin1String(kUndone); });
}

Look lookAt(const QString& dir, const QString& route) {
  Look l;
  Seen& s = l.seen;
  struct stat st {};
  s.kept = ::lstat(QFile::encodeName(dir + u'/' + QLatin1String(kKept)).constData(), &st) == 0;
  if (s.kept) return l;
  l.note = notedFiles(dir, route);
  const std::vector<Written>& files = l.note.files;
  s.unread = !l.note.unread.isEmpty();
  s.noted = !files.empty();
  if (!s.noted) {
    s.bare = onlyEnds(dir);
    return l;
  }
  std::vector<QByteArray> hashes; // empty for a file not read, or that holds more than the save writes
  s.allSeen = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Written& f = files[i];
    s.at = standing(f, l.note);
    const std::optional<QByteArray> hash = hashIn(f.path, f.most());
    hashes.push_back(hash.value_or(QByteArray()));
    bool seen = false;
    const std::optional<Mark> m = markOf(f.path, &seen);
    s.allSeen = s.allSeen && hash && seen;
    const bool bears = m && m->save == dir;
    // Another file at its name in the route's folder (one put back there since, as rsync -aX puts
    // a folder back) that bears its own mark in its place no other save wrote over (one in place
    // replaces the mark, one by rename the file): it is the save's file.
    if (s.at == Stands::Gone && bears && m->place == int(i)) s.at = Stands::Here;
    l.ours.push_back(s.at == Stands::Here && bears);
  }
  const auto all = [&](auto holds) {
    for (std::size_t i = 0; i < files.size(); ++i)
      if (!holds(i)) return false;
    return true;
  };
  s.allNow = s.allSeen && all([&](std::size_t i) { return hashes[i] == files[i].now; });
  const bool allOld = s.allSeen && all([&](std::size_t i) { return hashes[i] == files[i].old; });
  const bool noneOurs = all([&](std::size_t i) { return !l.ours[i]; });
  // A name of it the route file bears (kEnded) tells that another save wrote over its files whole;
  // while the route file bears its mark none did: the name is not true, and goes.
  s.named = !l.ours.back() && endedWhole(files.back().path, dir);
  const char* end = endOf(dir);
  s.endHeld = end && all([&](std::size_t i) { return !l.ours[i] || hashes[i] == (end == kWhole ? files[i].now : files[i].old); });
  // The route file, marked first and unmarked last, bears the mark no more though the save had begun.
  s.writtenOver = s.at == Stands::Gone || (s.allSeen && !l.ours.back() && !(allOld && noneOurs));
  s.theRoute = SameFile(files.back().path, route);
  s.fromStart = allOld;
  // The files were written in turn: those before the one being written hold the new bytes, those
  // after it the old, and each still bears the save's mark.
  std::size_t next = 0;
  while (next < files.size() && hashes[next] == files[next].now) ++next;
  s.inTurn = all([&](std::size_t i) { return l.ours[i]; });
  for (std::size_t i = next + 1; i < files.size(); ++i) s.inTurn = s.inTurn && hashes[i] == files[i].old;
  l.first = allOld ? 0 : next;
  return l;
}

// The save left in the folder at dir, as gets says: false to leave the folder (told, or lost where
// it was kept for its user, says why where he is to know), true for it to go.
bool completeNoted(const QString& dir, const QString& route, QString& told, QString& lost) {
  Look l = lookAt(dir, route);
  std::vector<Written>& files = l.note.files;
  if (!l.ours.empty() && l.ours.back()) dropEnded(files.back().path, dir); // a name that is not true goes
  bool ended = false;
  switch (gets(l.seen)) {
  case Gets::Left: break;
  case Gets::Removed: return true;
  case Gets::Ended: ended = endSave(dir, files, l.ours); break;
  case Gets::Kept: lost = keepUnfinished(dir, files, l.ours); break;
  case Gets::Completed:
    told = complete(files, l.first, dir, l.ours);
    ended = told.isEmpty();
    break;
  case Gets::Told:
    told = !l.seen.noted || l.seen.unread ? unreadText(l.note)
                                          : QStringLiteral("前回の保存はファイルを書き換える途中で中断され、その後ファイルが他で書き換えられたため、保存を完了できません。\n") +
                                                holdings(files, dir, true);
    break;
  }
  // Its copies go before its note: a kill as the folder goes leaves nothing to tell.
  if (ended) dropCopies(dir, files.size());
  return ended;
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
