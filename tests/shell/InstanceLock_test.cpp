#include "shell/InstanceLock.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

TEST(InstanceLock, SecondInstanceIsRefusedUntilTheFirstEnds) {
  const QString dir = makeTempDir();
  {
    InstanceLock first(dir);
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock()); // holding it already
    InstanceLock second(dir);
    EXPECT_FALSE(second.tryLock());
  }
  InstanceLock next(dir);
  EXPECT_TRUE(next.tryLock());
}

TEST(InstanceLock, LockOfAnEndedProcessIsTakenOver) {
  const QString dir = makeTempDir();
  QFile stale(dir + "/qxmok.lock");
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  // process id, program name and host of a process that no longer runs
  stale.write("2147483646\nqxmok\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  stale.close();
  InstanceLock lock(dir);
  EXPECT_TRUE(lock.tryLock());
}
