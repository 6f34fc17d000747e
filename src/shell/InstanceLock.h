#pragma once
// The one running instance of the program: a lock file in the settings folder, held for the
// whole run. The file is locked by the system (flock), so the lock ends with the process that
// holds it, however it ends; a lock file that no running program holds (left empty by a crash,
// holding other text, copied from another computer, one this user may not write, a link, a
// FIFO or a socket) is taken over. Where the system cannot lock files (some network folders),
// the process number and computer the lock names stand for it.
#include <QString>

// The system's lock of a file, as flock(2): 0, or -1 with errno. Some network folders cannot
// lock a file at all: the call fails there with ENOLCK, EOPNOTSUPP or EINVAL.
using FileLockCall = int (*)(int fd, int operation);
// The call every instance lock makes from now on; none puts flock back.
void SetFileLockCall(FileLockCall call);

class InstanceLock {
public:
  explicit InstanceLock(const QString& dir);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // True when this instance now holds the lock; false while another program holds it or when
  // the lock cannot be written or taken over.
  bool tryLock();
  // Why the last tryLock failed, as the start tells it: "すでに起動しています" while a program
  // of this computer holds the lock, the computer's name when one of another computer holds
  // it (a shared settings folder), that the settings folder cannot be written, the folder and
  // why (a file in its place, no permission, a full disk), or the lock file that cannot be
  // taken over, why, and what to do.
  QString refusal() const { return refusal_; }

private:
  enum class Step { Taken, Refused, Again };
  Step take();
  Step replace();
  bool mayTake(int fd);
  Step own(int fd);
  Step refuse(const QString& why);
  Step refuseFolder(int err);
  Step refuseFile(const QString& why, const QString& todo);

  QString dir_;
  QString path_;
  QString refusal_;
  int fd_ = -1;
};
