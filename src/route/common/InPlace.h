#pragma once
// Files written in place, as a careful editor writes a file it may not replace: a user whom the
// file's access list lets write it, in a folder he may not write (file servers shared with other
// systems grant access file by file), cannot write it apart and rename it.
//
// The bytes each file holds and the bytes to write are first copied whole into a folder of the
// user's own on storage that outlasts a restart (CopiesFolder, a "save-" folder in it for each
// save), with a note naming the files, all synced to the disk. Each file then bears a mark
// (kSaveMark, synced with it) naming the save: who saves, on which computer, where the copies
// are, the file's name, device and inode, its place in the save and the hashes of what it holds
// and is to hold, so that any open that meets the files before the save ends can tell what each
// holds, and whether they are the files the save wrote (also moved with their folder since: the
// same inode; or put back at their names, bearing the mark) or copies of them. Room on the disk for the
// longer files is then taken before any byte of them is written, so a full disk leaves every
// file as it was. The files are then written in turn, the last given last, and once each is
// whole on the disk and still the file at its name (no other save replaced it meanwhile), the
// marks go, and then the copies. A write that fails midway, or a save another replaced
// meanwhile, writes back what the files held; a file that cannot be put back is named with what
// each file holds and where the copies are, which then stay with the marks. A save killed midway
// leaves them: the saver's next open of the route completes that save from them, and anyone
// else's open is told what each file holds (CompleteInPlace); a save that would write over them
// asks first (SavesWrittenOver). The copies go only once every file is seen whole without the
// save's mark, never while one cannot be looked at (a share not mounted yet); where another save
// wrote over the files first, they are kept for the saver, who is told. Files that can bear no
// mark are not written in place.
#include <QString>
#include <vector>

// The attribute a file written in place bears while the save is unfinished. A file that
// replaces it never takes it.
inline constexpr char kSaveMark[] = "user.qxmok.save";
// The attribute a route file bears that names the saves in place a save wrote over while their
// files held them whole (complete, though killed before their marks went), for their users' next
// opens; a file that replaces it takes it, as its other attributes.
inline constexpr char kEnded[] = "user.qxmok.ended";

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

// The folder of this user's own that keeps the copies of his saves in place: XDG_STATE_HOME's
// "qxmok", else ~/.local/state/qxmok.
QString CopiesFolder();

// Completes the saves written in place of the route file at path that this user's killed
// programs left, and tells of those of others (or whose copies are lost, or are of other files)
// that left the route's files holding different saves: empty when each was completed, was
// superseded by a later save, or none was left; else the text of a box that says what each file
// holds and whose the save is or where its copies are. A save of this user's that another save
// wrote over before it was completed, of any route, is kept for him (its new bytes under the
// names of its files, in an "unfinished-" folder beside the copies, which no sweep takes) and the
// box tells him so, once.
QString CompleteInPlace(const QString& path);

// The saves in place not completed that a save of the route file at path would write over, whose
// marks the route file or, where the save writes them (strokes), its stroke files bear: another
// user's, another computer's, or this user's whose copies are lost or are of other files (not his
// own that his open of the route completes); a save whose marked files all hold it whole is
// complete, and is not one. told says whose each is, what each of the route's files holds, which
// stroke files hold its strokes, and what becomes of it when written over; empty when there is
// none. routeFile: the route file holds bytes one of them wrote. ended: the value of kEnded the
// route file written is to bear (none where empty): the names the route file bears, and those of
// others' saves whose files it writes over while they hold them whole, so that their users are not
// told they were not completed; never one of a save it writes over before it was whole, whose user
// is told so.
struct UnfinishedSaves {
  QString told;
  bool routeFile = false;
  QByteArray ended;
};
UnfinishedSaves SavesWrittenOver(const QString& path, bool strokes);

// This user's saves in place of the route file at path not completed, which his save has just
// written over: their copies go, and their marks on the files it did not write.
void EndOwnSaves(const QString& path);

// Whether the stroke file at path holds another save than the route file at route, as the marks
// of a save in place not completed show: it bears a save's mark, and the route file does not
// hold the same of that save (its bytes before, or its new bytes, whole).
bool HeldApart(const QString& path, const QString& route);
