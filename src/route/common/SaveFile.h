#pragma once
// A file written apart from its target and put in the target's place only once it is whole,
// so that a write that falls short (a full disk) or a kill midway leaves what stood there as
// it was. Every writer of a file the user names (the route and its stroke files, basic
// conditions, text and DXF outputs, backup and kept copies, the settings files) writes through
// it.
//
// The file written has no name where the folder's file system makes such files; elsewhere (FAT)
// it is a hidden one beside the target, named as HiddenName gives with the mark of a file
// written, so a name as long as the file system allows can still be saved. An unnamed file takes
// such a name just before it replaces the target. A kill midway (FAT) or at that moment leaves
// the hidden file; the system locks the file for its writer (flock), so the next write of that
// target that takes its place removes those whose writer has ended, never one still written
// (nor any where the system cannot lock files), nor any file not so named.
//
// A file this user may write in a folder he may not (access given file by file), or where users
// may not replace each other's files (sticky) and it is another's, cannot be written apart: it is
// written in place, as PutInPlace writes it, once whole apart in memory.
//
// A file that replaces another keeps that file's group, modes, access list and its user's
// attributes ("user."), and its owner where this user may give it (root), as a write in place
// keeps them: a file of a group a team shares stays the team's whoever saves it, and the users
// its access list gives it to keep it. A file of a group this user does not belong to, or whose
// access list or attributes the new file cannot take, is not replaced.
#include "route/common/ContentHash.h"
#include "route/common/Files.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class SaveFile : public QFile {
public:
  // How the file written takes its name: replacing the target (commit), or under a name nothing
  // stands at (commitNew) in the target's folder.
  enum class Put { Replacing, New };
  // Replacing, a symbolic link at path is followed: the file it leads to is replaced, the link
  // kept; where nothing stands there, the file made takes the group, modes and access list of
  // the file at like, where there is one. New, path only names the folder.
  explicit SaveFile(const QString& path, Put put = Put::Replacing, const QString& like = {});
  ~SaveFile() override; // a file not put in place is thrown away
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Makes the file to write (WriteOnly, optionally Unbuffered). False, with the system's error
  // number in errno, when it cannot be made, or, replacing, when a folder stands at the target,
  // the target may not be written, its group cannot be kept (EPERM) or its access list or
  // attributes cannot be set (as the system refused them).
  bool open(OpenMode mode) override;
  // The target, as given.
  QString fileName() const override { return path_; }
  // Puts the file written in the target's place, replacing what stood there. False, with errno
  // set, after a write that fell short, after cancelWriting, or when it could not take its
  // place; the file written is then thrown away.
  bool commit();
  // Puts the file written at path, a name in the same folder, only when nothing stands there:
  // false with errno EEXIST when something does (the file stays to be put elsewhere), false
  // with another errno when it could not be put there.
  bool commitNew(const QString& path);
  // Nothing is put in place: commit fails.
  void cancelWriting() { failed_ = true; }
  // Whether the file is written in place when put there (see above).
  bool inPlace() const { return inPlace_; }
  // The file whose group, modes and access list a file made new takes; empty for none.
  const QString& like() const { return like_; }
  // The file the target leads to, once open.
  const QString& target() const { return target_; }
  // The hidden name of the file written beside its target, once named.
  const QByteArray& hiddenPath() const { return temp_; }
  // The steps of commit for a file written apart: the file written (whole, on the disk) takes
  // its hidden name, then replaces the target. False, with errno set, as commit.
  bool name();
  bool place();
  // Whether the file was written whole (on the disk), to be put in place later. False, with
  // errno set, after a write that fell short or after cancelWriting.
  bool finish();
  // The hash of the bytes written (as FileHash gives a file's).
  QByteArray writtenHash() const { return hash_.result(); }

protected:
  qint64 writeData(const char* data, qint64 len) override;

private:
  void discard();

  QString path_;
  Put put_;
  QString like_;
  QString target_;     // the file the target leads to
  QByteArray temp_;    // the hidden file written, empty while the file written has no name
  bool unnamed_ = false;
  bool inPlace_ = false;
  bool failed_ = false; // a write fell short, or writing was given up
  int writeErr_ = 0;    // the system's error number of the write that fell short
  bool synced_ = false;
  ContentHash hash_;
};

// Files written apart that take their places together once every one of them is whole, so a
// save of several files (a route and its stroke files) that stops before they are put in place
// leaves them all as they were.
class RouteLock;

class FilesTogether {
public:
  // A file to write and hold here: made new, it takes the group, modes and access list of the
  // first held (the file the others go with), as a stroke file made beside its route.
  static std::unique_ptr<SaveFile> File(const QString& path, const FilesTogether* together);
  // Puts the file in place now, or, with together, holds it there once written whole. False,
  // with errno set, as SaveFile::commit or SaveFile::finish.
  static bool Commit(std::unique_ptr<SaveFile> file, FilesTogether* together);

  // Puts the files held in place, the last held first: the first held (the file the others go
  // with) takes its place last. Those written apart are named first and a journal beside the
  // first held names them while they are renamed (SaveJournal). False, with errno set, at the
  // first that cannot take its place: failed() names it; it and those after it are thrown away,
  // those before it stay in place. Files written in place are put back as they were where they
  // can be; box() is otherwise the text of the box that says what each holds and where its copies
  // are. lock: the route's, held, which then holds the first held file before it takes its place.
  // ended: what the first held file is to bear as kEnded (the saves in place whose files were
  // written over whole), none where empty; without it, the file bears what the file it replaces
  // bore.
  bool put(RouteLock* lock = nullptr, const std::optional<QByteArray>& ended = std::nullopt);
  // The files put in place, as named when they were written.
  const QStringList& placed() const { return placed_; }
  const QString& failed() const { return failed_; }
  const QString& box() const { return box_; }
  // The hash of the bytes written for the file held as path; empty when none is.
  QByteArray writtenHash(const QString& path) const;

private:
  std::vector<std::unique_ptr<SaveFile>> files_;
  QStringList placed_;
  QString failed_;
  QString box_;
};

// Why a file written to replace the one at path could not take its access list or its user's
// attributes, the system having refused one with err (EOPNOTSUPP, EPERM); empty when that file
// has neither.
QString UnkeptAttributes(const QString& path, int err);
