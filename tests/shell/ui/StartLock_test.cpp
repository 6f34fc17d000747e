// The program's start, wired as main() wires it, on a settings folder whose lock file is of
// another kind than the program leaves there: another user's, a link, a FIFO, a socket, a
// folder, or one on a file system that cannot lock files.
#include "WiredProgram.h"
#include "shell/InstanceLock.h"
#include "support/AddressSpaceLimit.h"
#include "support/LockHolder.h"
#include "support/LockLeftovers.h"
#include "support/StoppedChild.h"

#include <QSysInfo>
#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray lockText(qint64 pid, const QString& host = QSysInfo::machineHostName()) {
  return QByteArray::number(pid) + "\nqxmok\n" + host.toUtf8() + "\n";
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Whether anything stands at path, a link included.
bool taken(const QString& path) {
  struct stat entry {};
  return lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

// Another process of this program that runs (until it is ended, as a crash ends it) and
// holds no lock.
class RunningCopy {
public:
  RunningCopy() : pid_(fork()) {
    if (pid_ == 0)
      for (;;) pause();
  }
  ~RunningCopy() { end(); }
  pid_t pid() const { return pid_; }
  void end() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

private:
  pid_t pid_;
};

// A file system on which the system cannot lock files, as some network folders: every lock
// call fails with the error given, while this lives.
class NoFileLocks {
public:
  explicit NoFileLocks(int err) {
    error() = err;
    SetFileLockCall([](int, int) {
      errno = error();
      return -1;
    });
  }
  ~NoFileLocks() { SetFileLockCall(nullptr); }
  NoFileLocks(const NoFileLocks&) = delete;
  NoFileLocks& operator=(const NoFileLocks&) = delete;

private:
  static int& error() {
    static int err = 0;
    return err;
  }
};

class StartLock : public WiredProgram {
protected:
  QString lock = testWinDir() + "/qxmok.lock";

  // The program's start on the settings folder as it stands: whether it went on.
  bool load() {
    unload();
    dialogs.messages.clear();
    w = std::make_unique<mfmMain>(prog);
    InstallMainWindowParts(*w);
    return w->MDIForm_Load({true, ""});
  }
  // The start went on with no box, its lock file naming this process; the program then ends
  // and takes its lock away.
  void runsAndEnds() {
    EXPECT_TRUE(load());
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(contents(lock), lockText(getpid()));
    unload();
    EXPECT_FALSE(taken(lock));
  }
  // The start in another process: "runs" when it went on with no box and its lock naming it,
  // else what it said. The program then ends. As root, the process runs as the user nobody,
  // to whom the program's folder and, unless told otherwise, the settings folder are given:
  // the files the test put there are another user's.
  std::string startInAnotherProcess(bool settingsTheirs = true) {
    if (geteuid() == 0) {
      giveToNobody(prog);
      if (settingsTheirs) giveToNobody(testWinDir());
    }
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const std::string ended = InChild([&] {
      close(out[0]);
      (void)w.release(); // the test's own program, whose copy here is not this process's to end
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
      const bool went = load();
      QString said = went && messageTexts().isEmpty() && contents(lock) == lockText(getpid())
                         ? "runs"
                         : (went ? "went on: " : "refused: ") + messageTexts().join(" | ");
      unload();
      if (went && taken(lock)) said += " (its lock left behind)";
      const QByteArray bytes = said.toUtf8();
      (void)!write(out[1], bytes.constData(), size_t(bytes.size()));
      return 0;
    });
    close(out[1]);
    QByteArray said;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, n);
    close(out[0]);
    return ended == "exit 0" ? said.toStdString() : ended;
  }
  static void giveToNobody(const QString& dir) {
    const std::string top = QFile::encodeName(dir).toStdString();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
      if (!entry.is_symlink()) (void)!chown(entry.path().c_str(), 65534, 65534);
    (void)!chown(top.c_str(), 65534, 65534);
  }
  QString lockFileBox(const QString& why, const QString& todo) const {
    return "設定フォルダのロックファイルを使えないため起動できません。\n" + lock + "\n" + why + "\n" + todo;
  }
};

} // namespace

// A link (to a file elsewhere or to nothing), a FIFO or a socket at the lock's name is none of
// the program's: the start takes it over without a word, never following the link, and the
// next start after the program's end runs too.
TEST_F(StartLock, ALockOfAnotherKindIsTakenOver) {
  const QString elsewhere = makeTempDir() + "/target";
  const QByteArray kept = "a file of the user's\n";
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a link to a file elsewhere", [&] { QFile::link(elsewhere, lock); }},
      {"a dangling link", [&] { QFile::link(elsewhere + ".none", lock); }},
      {"a FIFO", [&] { mkfifo(QFile::encodeName(lock).constData(), 0644); }},
      {"a socket", [&] { LeaveSocket(lock); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(elsewhere, kept);
    c.make();
    ASSERT_TRUE(taken(lock));
    runsAndEnds();
    EXPECT_EQ(contents(elsewhere), kept);
    EXPECT_FALSE(taken(elsewhere + ".none"));
    runsAndEnds(); // the next start
  }
}

// A lock file of another user that this user may only read, in a settings folder this user
// may write: taken over when it names a program that has ended, refused while a program
// holds it. The next start, as the test's user, runs either way once nothing holds it.
TEST_F(StartLock, AnotherUsersReadOnlyLockIsTakenOverWhenNoProgramHoldsIt) {
  const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  writeFile(lock, lockText(EndedPid()));
  ASSERT_TRUE(QFile::setPermissions(lock, readOnly));
  EXPECT_EQ(startInAnotherProcess(), "runs");
  EXPECT_FALSE(taken(lock));
  runsAndEnds();

  {
    LockHolder running(lock, lockText(4242));
    ASSERT_TRUE(running.held());
    ASSERT_TRUE(QFile::setPermissions(lock, readOnly));
    EXPECT_EQ(startInAnotherProcess(), "refused: すでに起動しています");
    EXPECT_EQ(contents(lock), lockText(4242));
  }
  runsAndEnds(); // the holder has ended: its lock is left as a crash leaves it
}

// What stands at the lock's name and cannot be taken over is named in the box, with why and
// what to do; the start after it is done runs.
TEST_F(StartLock, ALockFileThatCannotBeTakenOverIsNamedWithWhatToDo) {
  ASSERT_TRUE(QDir().mkdir(lock));
  writeFile(lock + "/kept", "a file of the user's");
  const QString box = lockFileBox("同じ名前のフォルダがあります", "このフォルダを削除するか別の場所に移してから起動してください");
  for (int start = 0; start < 2; ++start) {
    EXPECT_FALSE(load());
    EXPECT_EQ(messageTexts(), QStringList{box});
    EXPECT_EQ(contents(lock + "/kept"), "a file of the user's");
  }
  ASSERT_TRUE(QDir(lock).removeRecursively());
  runsAndEnds();

  // A link in a settings folder its user may not write (as root: the user nobody, the folder
  // root's): removed, the start runs.
  const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
  ASSERT_TRUE(QFile::link(makeTempDir() + "/none", lock));
  ASSERT_TRUE(QFile::setPermissions(testWinDir(), readable));
  EXPECT_EQ(startInAnotherProcess(false),
            "refused: " + lockFileBox("保存先のフォルダに書き込む権限がありません", "このファイルを削除してから起動してください").toStdString());
  ASSERT_TRUE(QFile::setPermissions(testWinDir(), readable | QFile::WriteOwner));
  EXPECT_TRUE(taken(lock));
  ASSERT_TRUE(QFile::remove(lock));
  runsAndEnds();
}

// Where the system cannot lock files (some network folders), the process number and computer
// a lock names stand for the lock: a second program of this computer is refused while the
// first runs, a lock naming a running copy of the program or another computer is refused
// until that copy ends or the lock is removed as the box says, and one naming an ended
// program (or a number another program runs under since) is taken over.
TEST_F(StartLock, WhereFilesCannotBeLockedTheProgramTheLockNamesTells) {
  for (const int err : {ENOLCK, EOPNOTSUPP, EINVAL}) {
    SCOPED_TRACE(err);
    NoFileLocks noLocks(err);
    ASSERT_TRUE(load());
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(startInAnotherProcess(), "refused: すでに起動しています");
    EXPECT_EQ(contents(lock), lockText(getpid()));
    unload();
    EXPECT_FALSE(taken(lock));
    EXPECT_EQ(startInAnotherProcess(), "runs");
  }

  NoFileLocks noLocks(ENOLCK);
  RunningCopy copy;
  const struct {
    const char* what;
    QByteArray text;
    QString refusal; // none: taken over
    std::function<void()> then;
  } cases[] = {
      {"a running copy of the program", lockText(copy.pid()), "すでに起動しています", [&] { copy.end(); }},
      {"another computer", lockText(4242, "other-pc"),
       "すでに別のコンピュータ other-pc で起動しています\n設定フォルダ: " + testWinDir() +
           "\nそのコンピュータで起動していなければ、ロックファイル qxmok.lock を削除してから起動してください",
       [&] { QFile::remove(lock); }},
      {"an ended program", lockText(EndedPid()), "", {}},
      {"a number another program runs under", lockText(getppid()), "", {}},
      {"garbage", "\x81\xff garbage", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(lock, c.text);
    if (!c.refusal.isEmpty()) {
      for (int start = 0; start < 2; ++start) {
        EXPECT_FALSE(load());
        EXPECT_EQ(messageTexts(), QStringList{c.refusal});
        EXPECT_EQ(contents(lock), c.text);
      }
      c.then();
    }
    runsAndEnds();
  }
}

// Starts killed while they take over an odd lock (a link at its name), each as its new lock
// is written apart, leave that file in the settings folder: the next start takes the lock
// over, runs, and removes them, while a file a start still holds stays until that start has
// ended.
TEST_F(StartLock, WhatKilledStartsLeftGoesWithTheNextStart) {
  const QString none = makeTempDir() + "/none";
  const auto takingOver = [&] {
    (void)w.release(); // the test's own program, whose copy here is not this process's to end
    SetFileLockCall([](int fd, int operation) {
      const int locked = flock(fd, operation);
      char name[PATH_MAX] = {};
      const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
      if (readlink(link.constData(), name, sizeof name - 1) > 0 && strstr(name, "/.qxmok.lock.")) StoppedChild::Stop();
      return locked;
    });
    load();
  };
  const auto lockTemps = [&] {
    return QDir(testWinDir()).entryList({".qxmok.lock.*"}, QDir::Files | QDir::Hidden | QDir::System);
  };
  for (int kill = 0; kill < 3; ++kill) {
    ASSERT_TRUE(QFile::link(none, lock) || QFileInfo(lock).isSymLink());
    StoppedChild start(takingOver);
    ASSERT_TRUE(start.reached());
  }
  EXPECT_EQ(lockTemps().size(), 3);

  const QString heldName = ".qxmok.lock.5eed";
  LockHolder holding(testWinDir() + "/" + heldName, lockText(4242)); // a start that takes over meanwhile
  ASSERT_TRUE(holding.held());
  runsAndEnds();
  EXPECT_EQ(lockTemps(), QStringList{heldName});
  EXPECT_FALSE(taken(none));

  holding.release();
  runsAndEnds();
  EXPECT_EQ(lockTemps(), QStringList());
}
