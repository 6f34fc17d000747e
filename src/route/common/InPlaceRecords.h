#pragma once
// The folder of a save in place's copies (see InPlace.h): the note that names its files, the
// copies of what each held and is to hold, and the records of the save's end, each read back only
// as the save wrote it.
#include "route/common/InPlaceFiles.h"

namespace inplace {

inline constexpr char kPrefix[] = "save-";
inline constexpr char kNote[] = "note";
inline constexpr char kHeader[] = "qxmok-in-place 4";
inline constexpr char kThirdHeader[] = "qxmok-in-place 3";  // names no copy's size
inline constexpr char kSecondHeader[] = "qxmok-in-place 2"; // names no device and inode either
inline constexpr char kKeptPrefix[] = "unfinished-";         // a save another wrote over, kept for its user
// A save another wrote over, kept for its user in the folder of its copies where that could not be
// renamed: no sweep takes it.
inline constexpr char kKept[] = "kept";
// The folder in a kept save's that holds what its files held before it.
inline constexpr char kBefore[] = "before";
// The most a note holds: it names at most three files.
inline constexpr qint64 kNoteLimit = 64 * 1024;
// What the folder of a save's copies records of its end, before the marks go: the files held the
// save whole (it is complete), or were put back as they were (it was not made).
inline constexpr char kWhole[] = "whole";
inline constexpr char kUndone[] = "undone";

// What the folder of a save's copies tells of the save: its files as its note names them, and the
// route's folder by its device and inode (none, 0, in a note of the second version). unread: its
// records that cannot be read as such (no regular file, of a size the save did not write, or a
// note not in the form a save writes it); missing: its note, where the folder holds none.
struct Noted {
  std::vector<Written> files;
  dev_t dirDev = 0;
  ino_t dirIno = 0;
  QStringList unread;
  QString missing;
};

// What a record of a save's folder is.
enum class Record { Read, Missing, Unreadable };

// The name of copy n of a save's folder, of what its file held ("old") or is to hold ("new").
QString copyName(int n, const char* kind);

// The record at path of a save's folder, as one: a regular file (not a link) of least to most bytes,
// read into bytes where given; Missing where nothing stands at it, Unreadable for anything else.
Record record(const QString& path, qint64 least, qint64 most, QByteArray* bytes = nullptr);

// Syncs the entries of the folder at path; false with errno where it fails to (a folder that
// cannot be synced at all is let be).
bool syncFolder(const QString& path);

// Records in the folder of the save's copies how it ended (kWhole, kUndone; kKept), on the disk,
// before its marks go: a save killed after that is known for what it was, whatever became of its
// files.
void recordEnd(const QString& dir, const char* how);

// How the save whose copies are in the folder ended, as it recorded it: kWhole, kUndone, or none.
const char* endOf(const QString& dir);

// Where the copies of file n of the save in the folder are.
QString copiesOf(const QString& folder, int n);

// What each file holds, and where the copies of what it held and what it was to hold are. hashed:
// the files give the hashes of those bytes (as a note names them), not the bytes.
QString holdings(const std::vector<Written>& files, const QString& folder, bool hashed = false);

// Where copy n of the save in the folder at dir is, of what its file held or is to hold.
QString copyPath(const QString& dir, int n, bool old);

// Copy n of the save in the folder at dir, of the file f (what it held, or is to hold), as a record:
// of the size its note names, else within kCopyLimit.
Record copyIn(const QString& dir, int n, const Written& f, bool old, QByteArray* bytes = nullptr);

// Reads copy n of the save in the folder at dir, of the file f (what it held, or is to hold), into
// bytes, where it is the copy the save wrote: of the size its note names and of its hash. Where the
// note (of a version before) names no size, its hash is taken in pieces first, so that a copy that
// is not the save's is never taken into memory whole.
bool readCopy(const QString& dir, int n, const Written& f, bool old, QByteArray& bytes);

// The copies of the save's count files in the folder at dir go, then its note: a folder left
// without its note holds nothing of the save but the records of its end.
void dropCopies(const QString& dir, std::size_t count);

// The files a save in place left in the folder at dir names, with the hashes of what each held
// and was to hold; none when the folder holds no note a save wrote. Its records are read only
// as such (see record), never waited on: the note, the copies (of the sizes it names, or within
// kCopyLimit) and the records of its end; those that cannot be are named in unread.
Noted noted(const QString& dir);

// The files of the save left in the folder at dir as its note names them, or, where the route's
// files are its files under other names (their folder moved or renamed since), those: each the
// very file its note names, by device and inode (in a note of the version before, the file its
// mark was set on), so that a copy of the folder is never taken for them. None when the folder
// holds no note.
Noted notedFiles(const QString& dir, const QString& route);

} // namespace inplace
