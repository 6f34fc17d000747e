#pragma once
// The lock of a route that every save of it takes, whether it renames its files into place or
// writes them in place, and the open that completes a save killed midway: one program writes a
// route's files at a time, from its look at whether the route changed since it was read to its
// last file in place. It is the system's lock (flock) of the route file, so it ends with the
// program that holds it, also when that program is killed; a save that renames takes the lock
// of the file at the route's name, and takes it anew when another save replaced that file while
// it waited. Where nothing stands at the name yet, or the file system cannot lock files, there
// is nothing to hold and saves go on as before.
#include <QString>

class RouteLock {
public:
  RouteLock() = default;
  ~RouteLock() { release(); }
  RouteLock(const RouteLock&) = delete;
  RouteLock& operator=(const RouteLock&) = delete;

  // Tries once to take the lock of the route file at path: false while another program holds
  // it; true when held, or when there is nothing to hold.
  bool tryTake(const QString& path);
  void release();

private:
  int fd_ = -1;
};

// Takes the lock of the route file at path, waiting a few seconds for another program's save to
// end; past them, the user is told that another program saves the route and chooses to wait
// longer (再試行) or not to go on (キャンセル): false then, the lock not held.
bool TakeRouteLock(RouteLock& lock, const QString& path);
