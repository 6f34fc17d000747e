#include "shell/InstanceLock.h"

#include "support/LockHolder.h"
#include "support/LockLeftovers.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray lockText(qint64 pid, const QString& host) {
  return QByteArray::number(pid) + "\nqxmok\n" + host.toUtf8() + "\n";
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeLock(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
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

// Programs started at the same moment on one settings folder, whatever stands at the lock's
// name (as root they start as the user nobody, for whom the files the test made are another
// user's): exactly one of them runs, no link is followed, and the lock is gone when it ends.
TEST(InstanceLock, ProgramsStartedAtTheSameMomentLeaveOneRunning) {
  const QString elsewhere = makeTempDir() + "/target";
  const QByteArray kept = "a file the link names\n";
  const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  const struct {
    const char* what;
    std::function<void(const QString& lock)> make;
  } cases[] = {
      {"nothing", [](const QString&) {}},
      {"an ended program's lock", [](const QString& lock) { writeLock(lock, lockText(EndedPid(), QSysInfo::machineHostName())); }},
      {"a read-only lock", [&](const QString& lock) {
         writeLock(lock, lockText(EndedPid(), QSysInfo::machineHostName()));
         QFile::setPermissions(lock, readOnly);
       }},
      {"a link to a file elsewhere", [&](const QString& lock) { QFile::link(elsewhere, lock); }},
      {"a dangling link", [&](const QString& lock) { QFile::link(elsewhere + ".none", lock); }},
      {"a FIFO", [](const QString& lock) { mkfifo(QFile::encodeName(lock).constData(), 0644); }},
      {"a socket", [](const QString& lock) { LeaveSocket(lock); }},
  };
  constexpr int kPrograms = 20;
  for (const auto& c : cases) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
      writeLock(elsewhere, kept);
      const QString dir = makeTempDir();
      const QString lock = dir + "/qxmok.lock";
      c.make(lock);
      if (geteuid() == 0) {
        ASSERT_EQ(chown(QFile::encodeName(dir).constData(), 65534, 65534), 0);
      }
      int go[2], told[2], end[2];
      ASSERT_TRUE(pipe(go) == 0 && pipe(told) == 0 && pipe(end) == 0);
      std::vector<pid_t> programs;
      for (int i = 0; i < kPrograms; ++i) {
        const pid_t child = fork();
        if (child == 0) {
          close(go[1]);
          close(end[1]);
          if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
          char c = 0;
          (void)!read(go[0], &c, 1); // every program waits for the same moment
          {
            InstanceLock program(dir);
            c = program.tryLock() ? 'y' : 'n';
            (void)!write(told[1], &c, 1);
            (void)!read(end[0], &c, 1); // runs until the test ends it
          }
          _exit(0);
        }
        programs.push_back(child);
      }
      close(go[0]);
      close(told[1]);
      close(end[0]);
      close(go[1]);
      int running = 0, refused = 0;
      for (char c; running + refused < kPrograms && read(told[0], &c, 1) == 1;) (c == 'y' ? running : refused)++;
      close(told[0]);
      close(end[1]);
      for (const pid_t child : programs) waitpid(child, nullptr, 0);
      EXPECT_EQ(running, 1);
      EXPECT_EQ(refused, kPrograms - 1);
      EXPECT_EQ(contents(elsewhere), kept);
      EXPECT_FALSE(QFile::exists(elsewhere + ".none"));
      EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
    }
  }
}
