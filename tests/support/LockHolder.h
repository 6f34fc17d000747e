#pragma once
// Another program holding the instance lock: a child process that locks the file as the
// program does and writes the given text into it, until the holder is released (the child
// killed, as a crash ends a program).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

class LockHolder {
public:
  LockHolder(const QString& path, const QByteArray& text) {
    int ready[2];
    if (pipe(ready) != 0) return;
    const QByteArray name = QFile::encodeName(path);
    child_ = fork();
    if (child_ == 0) {
      const int fd = open(name.constData(), O_RDWR | O_CREAT, 0644);
      const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && ftruncate(fd, 0) == 0 &&
                        write(fd, text.constData(), size_t(text.size())) == text.size();
      const char c = held ? 'y' : 'n';
      (void)!write(ready[1], &c, 1);
      for (;;) pause();
    }
    close(ready[1]);
    char c = 'n';
    held_ = child_ > 0 && read(ready[0], &c, 1) == 1 && c == 'y';
    close(ready[0]);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool held() const { return held_; }
  void release() {
    if (child_ <= 0) return;
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    child_ = -1;
  }

private:
  pid_t child_ = -1;
  bool held_ = false;
};
