#include "support/TestEnv.h"

#include <QTemporaryDir>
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
