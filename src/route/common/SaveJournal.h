#pragma once
// The journal of a save of several files written apart (a route and its stroke files): while
// they are renamed into place, a hidden file beside the file the others go with (the route
// file, renamed last) names each file's hidden name, the file it replaces, and the hashes of what
// that file held when the save began and of the bytes written for it; the system locks it for the
// program saving. A save killed between its renames leaves it, and the next open of the route
// completes that save from it, so the route and its stroke files it reads are those of one save.
// Journals of killed saves that a later save supersedes go with that save.
#include <QByteArray>
#include <QString>
#include <vector>

class RouteLock;
class SaveFile;

class SaveJournal {
public:
  SaveJournal() = default;
  ~SaveJournal() { remove(); }
  SaveJournal(const SaveJournal&) = delete;
  SaveJournal& operator=(const SaveJournal&) = delete;

  // Writes the journal of the files, each named (SaveFile::name), in the order they take their
  // places, beside the last, and holds it; those in another folder (a link's) it does not name.
  // Then the journals of killed saves of that file go. False, with errno, when it could not be
  // written whole: nothing has been renamed then.
  bool write(const std::vector<SaveFile*>& files);
  // Removes the journal once the files it names are in place.
  void remove();

private:
  QByteArray path_;
  int fd_ = -1;
  int folder_ = -1;
};

// Completes the saves of the route file at path that were killed between their renames, as its
// open reads it, and those written in place (CompleteInPlace), while the route's lock is held
// (the lock then holds the file it puts at the route's name): empty when every one was, or
// none was left, or every file still holds the save before; else the text of a box that says the
// last save was interrupted, what each file holds and where the rest is. A save is completed
// only where its journal names the route file, last, and its own stroke files, every file still
// holds what it held when the save began or what the save wrote, and each hidden file is a file
// (no link, nor one name of a file that has others) of the saver's holding what the save wrote;
// nothing is renamed otherwise, nor by another user in a folder where users may not replace each
// other's files. Memory that runs short throws std::bad_alloc, never between the renames of one
// save.
QString CompleteLeftSave(const QString& path, RouteLock& lock);
