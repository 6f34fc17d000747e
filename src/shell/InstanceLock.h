#pragma once
// The one running instance of the program: a lock file in the settings folder, held for the
// whole run. A lock left behind by a process that no longer runs counts as free.
#include <QLockFile>
#include <QString>

class InstanceLock {
public:
  explicit InstanceLock(const QString& dir);
  // True when this instance now holds the lock; false while another instance runs.
  bool tryLock();

private:
  QLockFile lock_;
};
