#include "shell/InstanceLock.h"

#include "route/common/Files.h"

#include <QFileInfo>
#include <cerrno>

InstanceLock::InstanceLock(const QString& dir) : dir_(dir), lock_(dir + QStringLiteral("/qxmok.lock")) {
  // A run lasts as long as it likes: only a lock whose process is gone is stale.
  lock_.setStaleLockTime(0);
}

bool InstanceLock::tryLock() {
  if (lock_.isLocked()) return true;
  errno = 0;
  const bool locked = lock_.tryLock(0);
  err_ = errno;
  return locked;
}

QString InstanceLock::refusal() const {
  if (lock_.error() == QLockFile::LockFailedError) return QStringLiteral("すでに起動しています");
  const QFileInfo folder(dir_);
  const QString why = folder.exists() && !folder.isDir() ? QStringLiteral("フォルダの場所に同じ名前のファイルがあります")
                                                         : WriteProblem(dir_ + QStringLiteral("/qxmok.lock"), err_);
  return QStringLiteral("設定フォルダに書き込めないため起動できません。\n") + dir_ + u'\n' + why;
}
