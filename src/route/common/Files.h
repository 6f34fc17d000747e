#pragma once
// Path pieces, the file-exists test, the backup copy under another extension, a checked
// write and the key lookup in key=value text files. Paths are read with "/" or "\" as the
// folder mark and given back with "/".
#include <QChar>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

// The path with every "\" turned into "/".
QString NativePath(const QString& path);
// The path with a closing "/"; an empty path gives "/". Blanks are kept: a folder "route "
// is not "route".
QString AddBackslash(const QString& path);
// The folder part of the path (before its last folder mark); empty for a blank path or a
// bare name.
QString GetDirName(const QString& path);
// The part after the last folder mark. With noExt = 1 the name is cut before its last "."
// unless that point is the name's last character (".x" gives an empty text).
QString GetFileName(const QString& path, int noExt = 0);
// True for a regular file the user may read (false for a missing file, a folder, a FIFO or
// a device). The file is never opened, so a FIFO cannot block the test.
bool FileExists(const QString& path);
// Why the path is not such a file, as a line for the user; empty when it is one.
QString FileProblem(const QString& path);
// The stroke file of value set 1 or 2 beside the route file ("r.MOK": "r.DZ1", "r.DZ2").
QString StrokeFile(const QString& rosPath, int set);
// Whether both paths reach one existing file (or folder): the same file of the system, also
// where the file system ignores case and numbers a file by the name it is looked up by (FAT
// through FUSE).
bool SameFile(const QString& a, const QString& b);

// Whether the file or folder open at fd is still the one named name in the folder open at dir
// (AT_FDCWD: name is a path): a sweep may have removed it, and another been made under that
// name since.
bool StillNamed(int fd, int dir, const char* name);

// A copy of a file: where it was made (or was to be made), and why it could not be made
// (empty when it was).
struct FileCopy {
  QString path;
  QString why;
};

// Copies an existing file beside itself (or, with destDir, into that folder) under the name
// with its extension replaced by newExt, replacing an existing copy only once the new one is
// whole. A copy that would be the file itself ("r.Mok" into its own folder as "Mok", or on FAT
// "r.MOK") takes that name marked as a copy ("r.Mok.bak"), cut to fit. Nothing is copied, and
// nothing is wrong, when the file does not exist (no path then). A file name without "." has
// no copy (the path is the folder, and why says so); else why a copy failed is WriteProblem
// of the copy.
FileCopy CopyWithExt(const QString& path, const QString& newExt);
FileCopy CopyWithExt(const QString& path, const QString& newExt, const QString& destDir);

// The name stem + tail, the stem cut from its end (never inside a character) where the whole
// would be longer than a name the folder's file system takes.
QString NameThatFits(const QString& folder, const QString& stem, const QString& tail);

// Copies the file at path to name(1), or name(2), ... the first name that nothing stands at:
// a copy made under a name no file had.
// The copy is written whole before it takes its name (never replacing a file or following a
// link, whoever else writes in that folder; on a file system that can neither link nor rename
// without replacing, FAT through FUSE, the name is looked at just before the rename), so that
// no cut copy ever stands under a name, even when the program is killed midway. Why it failed
// is FileProblem of the file or WriteProblem of the copy.
FileCopy CopyToNewName(const QString& path, const std::function<QString(int)>& name);

// Writes the bytes to the open file: empty, or why the write fell short, as WriteProblem
// words it.
QString WriteWhole(QIODevice& file, const QByteArray& bytes);

// Why a file could not be written, in words for the user: what stands in the way at path (a
// missing folder, a folder of that name, a file or folder that may not be written, a disk with
// no room left), else the system's error number err (0 when none was seen), e.g. a full disk.
// like: the file a new file at path was to take its group from (a stroke file made beside its
// route), when there is one.
QString WriteProblem(const QString& path, int err, const QString& like = {});
// The text of the box of a file that could not be written: "ファイルに書き込めません。", the
// file, and why.
QString WriteFailure(const QString& path, const QString& why);

// What ReadParamValue gives when no line holds the key: a text of this one character.
inline constexpr QChar kNoParam{u'\0'};
// The text after the first "=" of the first line of a code-page-932 text file that holds the
// key (any case) before that "=", unchanged; kNoParam when no line does. Empty (no value)
// when the file is no regular file (FileExists), cannot be read or is empty.
std::optional<QString> ReadParamValue(const QString& path, const QString& key);
