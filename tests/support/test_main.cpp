// Runs every test binary with an offscreen QApplication and a private settings folder, a
// fresh one for each test.
#include "support/TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <malloc.h>

int main(int argc, char** argv) {
  // One heap for every thread: a thread's own heap reserves address space it has not used, and
  // a read that tests running out of memory (AddressSpaceLimit) would find room there once an
  // earlier test of the same binary had started threads.
  mallopt(M_ARENA_MAX, 1);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QXMOK_WINDIR", makeTempDir().toUtf8());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  freshWinDirForEachTest();
  return RUN_ALL_TESTS();
}
