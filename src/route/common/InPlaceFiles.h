#pragma once
// The files of a save in place as it leaves them (see InPlace.h): the mark each bears while the
// save is unfinished, what each holds of it, the names of ended saves the route file bears, and
// the steps that write them in place. The save, the completion of saves left and the look at
// saves not completed share them.
#include "route/common/InPlace.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>
#include <sys/stat.h>

namespace inplace {

// The most a copy holds where its note (of a version before) names no size, as the most a file a
// mark names is read for: well past any route the program writes.
inline constexpr qint64 kCopyLimit = qint64(1) << 30;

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

// What a file holds of a save.
enum class Held { Now, Old, Part, Unread };

// The hash of the bytes, as marks and notes name it (hex).
QByteArray hashOf(const QByteArray& bytes);

// The bytes of the file open at fd, from its start, where it holds at most most; false with errno
// (EFBIG where it holds more).
bool readAll(int fd, QByteArray& bytes, qint64 most = std::numeric_limits<qint64>::max());

// The regular file at path open for reading, never waited on (a FIFO, a device: not opened) nor,
// where link is false, followed (a link): its descriptor, st its status; else -1 with errno
// (EINVAL for what is no regular file).
int openRegular(const QString& path, bool link, struct stat& st);

// The hash of what the regular file at path holds, never waited on; none where it cannot be read,
// empty where it holds more than most bytes (none of a save's).
std::optional<QByteArray> hashIn(const QString& path, qint64 most);

// What the file at path holds of the save whose hashes are given, which writes at most most bytes.
Held heldIn(const QString& path, const QByteArray& old, const QByteArray& now, qint64 most = kCopyLimit);

// What a file holds, in the words of the boxes.
QString heldText(Held held);

// The file holds the bytes, whole and on the disk; false with errno.
bool rewrite(int fd, const QByteArray& bytes);

// Takes the room the longer bytes need before any is written, past each file's end so that what
// it holds stays as it is: the file that found no room (errno set, a full disk), or none. A file
// system that cannot take room ahead is let be.
const Written* reserve(const std::vector<Written>& files);

// Closes the files open for writing.
void closeAll(std::vector<Written>& files);

// The name of this computer, as marks name it.
QString hostName();

// The mark the file at path bears; none where it bears none of this program's, or where it cannot
// be looked at (seen, where given, false then: its folder out of reach, as a share not mounted
// yet or a folder above it this user may not enter).
std::optional<Mark> markOf(const QString& path, bool* seen = nullptr);

// Whether the file at path is the one the mark was set on by its device and inode, which a folder
// moved or renamed keeps and a copy (cp -a keeps the attribute, not the inode) does not; never for
// a mark set on another computer, or before the third version.
bool sameInode(const Mark& m, const QString& path);

// Whether the file at path, on the computer the mark was set on, is the one it was set on: the
// file its saver named, or the same inode; a mark of the first version names none, and is taken
// for it.
bool markedHere(const Mark& m, const QString& path);

// The marks of the save whose copies are in the folder save, for its files open for writing (the
// bytes each held and is to hold at hand), each made before any is set: from the first mark to the
// last file whole or put back, nothing takes memory.
std::vector<QByteArray> marksOf(const std::vector<Written>& files, const QString& save);

// Sets the marks on the files, the last (the route file) first, but on those that bear it already
// (borne): the file it could not set one on, with errno (those after it bear theirs), or none.
const Written* markFiles(const std::vector<Written>& files, const std::vector<QByteArray>& marks, const std::vector<bool>& borne = {});

// The file open at fd bears no mark, on the disk.
void unmark(int fd);

// None of the files open for writing bears a mark.
void unmarkAll(const std::vector<Written>& files);

// The saves in place that a save wrote over while the files held them whole, which the route file
// names to their users (kEnded): each the computer it was made on and the folder of its copies,
// a NUL between them. The latest kEndedKept are kept.
inline constexpr qsizetype kEndedKept = 32;
QList<QByteArray> endedOn(const QString& path);
QByteArray endedEntry(const QString& host, const QString& save);

// Whether the route file names the save of this computer whose copies are in the folder at dir.
bool endedWhole(const QString& path, const QString& dir);

// The route file no longer names that save: its user knows.
void dropEnded(const QString& path, const QString& dir);

// The route's own files: the route file and its stroke files.
QStringList routeFiles(const QString& route);

// Tells of the saves in place whose marks the route's files still bear and that left them holding
// different saves.
QString toldByMarks(const QString& route);

} // namespace inplace
