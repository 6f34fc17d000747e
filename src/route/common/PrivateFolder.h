#pragma once
// A private folder of this program in the user's temporary folder (TMPDIR, else /tmp), or in
// another folder of his own given as its base: a prefix ("qxmok-run-" for a run's files) and six
// letters, only the user may enter it. It is
// held while the object lives: the system locks it for the program (flock), so a folder whose
// program was killed is known by its lock being free. Making one first removes the run folders
// of this user that no running program holds, as the start does; the folder and what it holds
// go with the object, which may be handed on (moved) to whoever uses the folder last.
#include <QString>
#include <functional>

class PrivateFolder {
public:
  explicit PrivateFolder(const char* prefix = "qxmok-run-", const QString& base = {});
  ~PrivateFolder();
  PrivateFolder(PrivateFolder&& other) noexcept;
  PrivateFolder& operator=(PrivateFolder&& other) noexcept;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool isValid() const { return fd_ >= 0; }
  // Whether the folder was made and is still there under its name (none removed it).
  bool stillThere() const;
  // The folder's path; empty when it could not be made.
  QString path() const { return path_; }
  // The path of a file in the folder; empty when the folder could not be made.
  QString filePath(const QString& name) const;
  // The box of a folder that could not be made: WriteFailure of the folder it was to be made in
  // (the temporary folder, or the base), and why.
  QString failure() const;
  // The system's error number of a folder that could not be made.
  int error() const { return err_; }
  // Lets the folder go as it is, for a later sweep to take: this run no longer holds it.
  void leave();

private:
  void remove();

  const char* prefix_;
  QString base_;
  QString path_;
  int fd_ = -1;
  int err_ = 0;
};

// Removes the run folders of this user in the temporary folder that no running program holds:
// what killed runs left. A folder being made is never taken, links are never followed.
void SweepPrivateFolders();

// Calls take(path) for each folder of this user with the prefix that no running program holds,
// holding it meanwhile; the folder is removed when take returns true, else left as it is. Those
// in the temporary folder, or in base where given.
void SweepLeftFolders(const char* prefix, const std::function<bool(const QString& path)>& take, const QString& base = {});

// The same for the one folder at path (as ForEachPrivateFolder names it), if it is such a folder.
void TakeLeftFolder(const char* prefix, const QString& path, const std::function<bool(const QString& path)>& take);

// Calls each(path, held) for each folder of this user with the prefix, held or not by a running
// program (this one included); links are never followed.
void ForEachPrivateFolder(const char* prefix, const std::function<void(const QString& path, bool held)>& each);
