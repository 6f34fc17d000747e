#pragma once
// The one running instance of the program: a lock file in the settings folder, held for the
// whole run. The file is locked by the system (flock), so the lock ends with the process that
// holds it, however it ends; a lock file that no running program holds (left empty by a crash,
// holding other text, copied from another computer) is simply taken over.
#include <QString>

class InstanceLock {
public:
  explicit InstanceLock(const QString& dir);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // True when this instance now holds the lock; false while another program holds it or when
  // the lock file cannot be written.
  bool tryLock();
  // Why the last tryLock failed, as the start tells it: "すでに起動しています" while a program
  // of this computer holds the lock, the computer's name when one of another computer holds
  // it (a shared settings folder), otherwise that the settings folder cannot be written, the
  // folder and why (a file in its place, no permission, a full disk).
  QString refusal() const;

private:
  QString dir_;
  QString path_;
  int fd_ = -1;
  bool held_ = false; // another program holds the lock
  QString holder_;    // the computer named by the lock another program holds
  int err_ = 0;       // the system's error number of the last failed attempt
};
