#include "shell/InstanceLock.h"

InstanceLock::InstanceLock(const QString& dir) : lock_(dir + QStringLiteral("/qxmok.lock")) {
  // A run lasts as long as it likes: only a lock whose process is gone is stale.
  lock_.setStaleLockTime(0);
}

bool InstanceLock::tryLock() { return lock_.isLocked() || lock_.tryLock(0); }
