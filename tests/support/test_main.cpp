// Runs every test binary with an offscreen QApplication and a private settings folder, a
// fresh one for each test.
#include "support/TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QXMOK_WINDIR", makeTempDir().toUtf8());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  freshWinDirForEachTest();
  return RUN_ALL_TESTS();
}
