#pragma once
// The hidden files a save keeps beside the file it replaces: the file written, under a name of
// its own until it takes the target's, and the journal of a save of several files. Their names
// are ".", the target's name (cut from its end where the whole would be longer than the folder
// takes, and then ending with "~" and eight letters of a hash of the whole name, so that long
// names alike but for their ends never share them), ".", six letters, and the program's mark
// (".qxmok-save", ".qxmok-journal"), which no user gives a file of his own: a sweep of what
// killed saves left takes only files so named, and only those no running program holds (the
// system's lock, flock), so never a file a user keeps beside the route, such as ".r.MOK.backup".
#include <QByteArray>
#include <QString>

// The mark of a file being written for its target, and of a save's journal.
inline constexpr char kWrittenMark[] = ".qxmok-save";
inline constexpr char kJournalMark[] = ".qxmok-journal";

// A new hidden name beside target, with the mark: the path, in the file system's encoding.
QByteArray HiddenName(const QString& target, const char* mark);
// Whether name (a file name in target's folder) is a hidden name of target with the mark.
bool IsHiddenOf(const char* name, const QString& target, const char* mark);

// Calls each(dir, name) for each file in target's folder named as a hidden file of target with
// the mark; dir is the folder, open. Nothing when the folder cannot be read.
template <typename Each>
void ForEachHidden(const QString& target, const char* mark, Each each);

// Whether the file open at fd is held by no running program: its lock is free (taken here,
// shared, where shared; exclusive otherwise). False where the system cannot lock files.
bool HeldByNone(int fd, bool shared = true);

// Removes the hidden files with the mark beside target that no running program holds: what
// writes of it killed midway left. Where the system cannot lock files, none is.
void RemoveLeftovers(const QString& target, const char* mark);

#include <QFile>
#include <QFileInfo>
#include <dirent.h>

template <typename Each>
void ForEachHidden(const QString& target, const char* mark, Each each) {
  DIR* list = ::opendir(QFile::encodeName(QFileInfo(target).absolutePath()).constData());
  if (!list) return;
  const int dir = ::dirfd(list);
  while (const dirent* entry = ::readdir(list))
    if (IsHiddenOf(entry->d_name, target, mark)) each(dir, entry->d_name);
  ::closedir(list);
}
