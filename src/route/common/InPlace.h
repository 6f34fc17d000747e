#pragma once
// Files written in place, as a careful editor writes a file it may not replace: a user whom the
// file's access list lets write it, in a folder he may not write (file servers shared with other
// systems grant access file by file), cannot write it apart and rename it.
//
// The bytes each file holds and the bytes to write are first copied whole into a folder of the
// user's own (PrivateFolder, "qxmok-save-"), with a note naming the files; room on the disk for
// the longer files is then taken before any byte of them is written, so a full disk leaves every
// file as it was. The files are then written in turn, the last given last. A write that fails
// midway writes back what the files held; a file that cannot be put back is named with what each
// file holds and where the copies are, which then stay. A save killed midway leaves the folder:
// the next open of the route completes that save from it (CompleteInPlace).
#include <QString>
#include <vector>

struct InPlaceFile {
  QString target; // the file written in place
  int fd = -1;    // the bytes to write, from its start (its position is not used)
};

struct InPlaceResult {
  bool ok = false;
  int err = 0;    // the system's error number of the step that failed
  QString failed; // the file it failed at
  QString box;    // where the files are not as they were: the whole text of the box that says so
};

InPlaceResult PutInPlace(const std::vector<InPlaceFile>& files);

// Completes the saves written in place of the route file at path that this user's killed
// programs left: empty when each was completed, was superseded by a later save, or none was
// left; else the text of a box that says what each file holds and where the copies are.
QString CompleteInPlace(const QString& path);
