#pragma once
// The one running instance of the program: a lock file in the settings folder, held for the
// whole run. A lock left behind by a process that no longer runs counts as free.
#include <QLockFile>
#include <QString>

class InstanceLock {
public:
  explicit InstanceLock(const QString& dir);
  // True when this instance now holds the lock; false while another instance runs or when the
  // lock file cannot be written.
  bool tryLock();
  // Why the last tryLock failed, as the start tells it: "すでに起動しています" while another
  // instance holds the lock, otherwise that the settings folder cannot be written, the folder
  // and why (a file in its place, no permission, a full disk).
  QString refusal() const;

private:
  QString dir_;
  QLockFile lock_;
  int err_ = 0; // the system's error number of the last failed attempt
};
