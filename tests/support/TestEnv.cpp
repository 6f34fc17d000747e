#include "support/TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {
// A temporary folder removed as it goes, only by the process that made it: a child of the test
// that ends as the program ends (std::exit) leaves the folders the test process still uses.
class TempDir {
public:
  TempDir() { dir_.setAutoRemove(false); }
  ~TempDir() {
    if (getpid() == owner_) dir_.remove();
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  QString path() const { return dir_.path(); }

private:
  QTemporaryDir dir_;
  const pid_t owner_ = getpid();
};

std::vector<std::unique_ptr<TempDir>>& dirs() {
  static std::vector<std::unique_ptr<TempDir>> all;
  return all;
}
} // namespace

QString makeTempDir() {
  dirs().push_back(std::make_unique<TempDir>());
  return dirs().back()->path();
}

QString testWinDir() { return qEnvironmentVariable("QXMOK_WINDIR"); }

namespace {
// Each test starts on an empty settings folder; the one before is removed.
class FreshWinDir : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    dir_ = std::make_unique<TempDir>();
    qputenv("QXMOK_WINDIR", dir_->path().toUtf8());
  }
  std::unique_ptr<TempDir> dir_;
};
} // namespace

void freshWinDirForEachTest() { ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWinDir); }
