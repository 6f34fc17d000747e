#include "shell/InstanceLock.h"

#include "support/LockHolder.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray lockText(qint64 pid, const QString& host) {
  return QByteArray::number(pid) + "\nqxmok\n" + host.toUtf8() + "\n";
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(InstanceLock, SecondInstanceIsRefusedUntilTheFirstEnds) {
  const QString dir = makeTempDir();
  {
    InstanceLock first(dir);
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock()); // holding it already
    EXPECT_EQ(contents(dir + "/qxmok.lock"), lockText(getpid(), QSysInfo::machineHostName()));
    InstanceLock second(dir);
    EXPECT_FALSE(second.tryLock());
    EXPECT_EQ(second.refusal(), "すでに起動しています");
  }
  EXPECT_FALSE(QFile::exists(dir + "/qxmok.lock")); // the program that ends takes its lock away
  InstanceLock next(dir);
  EXPECT_TRUE(next.tryLock());
}

// What a crash, a power loss or another computer leaves in the settings folder: a lock file
// no running program holds, whatever it says, is taken over.
TEST(InstanceLock, ALockNoRunningProgramHoldsIsTakenOver) {
  const struct {
    const char* what;
    QByteArray text;
  } cases[] = {
      {"empty (a crash before it was written)", ""},
      {"garbage", "\x81\xff\xfe\0lock\r\n"},
      {"a process that no longer runs", lockText(2147483646, QSysInfo::machineHostName())},
      {"a running process that holds no lock", lockText(getppid(), QSysInfo::machineHostName())},
      {"another computer", lockText(4242, "other-pc")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString dir = makeTempDir();
    QFile stale(dir + "/qxmok.lock");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(c.text);
    stale.close();
    InstanceLock lock(dir);
    EXPECT_TRUE(lock.tryLock());
    EXPECT_EQ(contents(dir + "/qxmok.lock"), lockText(getpid(), QSysInfo::machineHostName()));
  }
}

// A lock a running program holds is refused until that program ends, however it ends; one a
// program of another computer holds (a shared settings folder) is refused naming that computer.
TEST(InstanceLock, ALockARunningProgramHoldsIsRefusedUntilItEnds) {
  const QString dir = makeTempDir();
  const QString path = dir + "/qxmok.lock";
  const struct {
    QString host, refusal;
  } cases[] = {
      {QSysInfo::machineHostName(), "すでに起動しています"},
      {"", "すでに起動しています"},
      {"other-pc", "すでに別のコンピュータ other-pc で起動しています\n設定フォルダ: " + dir},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host.toStdString());
    LockHolder running(path, c.host.isEmpty() ? QByteArray() : lockText(4242, c.host));
    ASSERT_TRUE(running.held());
    InstanceLock lock(dir);
    EXPECT_FALSE(lock.tryLock());
    EXPECT_EQ(lock.refusal(), c.refusal);
    running.release(); // killed, as a crash ends it
    EXPECT_TRUE(lock.tryLock());
  }
}
