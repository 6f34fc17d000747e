#pragma once
// The lock of a route, the one way to its files: every program that writes them takes it (a save,
// whether it renames its files into place or writes them in place, and the open that completes a
// save killed midway) and looks at what they hold only while it holds it (the look at changes made
// elsewhere, the backup, the open's reading of the route and its stroke files). It is the system's
// lock (flock) of the route file, so it ends with the program that holds it, also when that
// program is killed. A holder that puts a new file at the route's name holds that file before it
// takes the name (follow), so the file at the route's name is held from the moment it stands
// there; a program that waited for the lock takes it anew when the file it waited on was replaced
// meanwhile. Where nothing stands at the name yet, or the file system cannot lock files, there is
// nothing to hold and the programs go on as before.
//
// No question waits for the user while the lock is held: a holder lets it go before it asks, and
// makes its looks again once it has taken the lock back. The user's input waits while it is held.
#include <QString>
#include <vector>

class RouteLock {
public:
  // What the lock is taken for, as the box that says another program holds the route names it.
  enum class For { Save, Open };

  RouteLock() = default;
  ~RouteLock() { release(); }
  RouteLock(const RouteLock&) = delete;
  RouteLock& operator=(const RouteLock&) = delete;

  // Takes the lock of the route file at path, waiting a few seconds for another program; past
  // them, the user is told that another program saves the route and chooses to wait longer
  // (再試行) or not to go on (キャンセル): false then, the lock not held.
  bool take(const QString& path, For use);
  // Tries once: false while another program holds it; true when held, or when there is nothing
  // to hold.
  bool tryTake(const QString& path);
  // Holds besides a file that is to take the route file's name: the one open at fd, which this
  // program holds already, or name in the folder open at dir (false while another program holds
  // it).
  void follow(int fd);
  bool follow(int dir, const char* name);
  void release();

  // Whether this program holds a route now.
  static bool AnyHeld();

private:
  void hold(int fd);

  std::vector<int> fds_;
};
