#pragma once
#include <QString>
#include <utility>

// The temporary settings folder the running test uses as its Windows folder.
QString testWinDir();
// Gives each test a settings folder of its own, so that no setting or window rectangle a test
// stores is read by the next.
void freshWinDirForEachTest();
// A fresh empty temporary folder that lives until the process ends.
QString makeTempDir();

// Keeps a copy of a value (a set of hooks, a state) and puts it back when the scope ends, so
// nothing a test installs outlives it.
template <typename T>
class Restore {
public:
  explicit Restore(T& target) : target_(target), saved_(target) {}
  ~Restore() { target_ = std::move(saved_); }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

private:
  T& target_;
  T saved_;
};
