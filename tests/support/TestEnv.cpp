#include "support/TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<QTemporaryDir>>& dirs() {
  static std::vector<std::unique_ptr<QTemporaryDir>> all;
  return all;
}
} // namespace

QString makeTempDir() {
  dirs().push_back(std::make_unique<QTemporaryDir>());
  return dirs().back()->path();
}

QString testWinDir() { return qEnvironmentVariable("QXMOK_WINDIR"); }

namespace {
// Each test starts on an empty settings folder; the one before is removed.
class FreshWinDir : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    dir_ = std::make_unique<QTemporaryDir>();
    qputenv("QXMOK_WINDIR", dir_->path().toUtf8());
  }
  std::unique_ptr<QTemporaryDir> dir_;
};
} // namespace

void freshWinDirForEachTest() { ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWinDir); }
