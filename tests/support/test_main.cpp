// Runs every test binary as the program runs (its process set up and ended as main() sets it up
// and ends it), with an offscreen QApplication and a private settings folder, a fresh one for
// each test.
#include "shell/ProcessSetup.h"
#include "support/TestEnv.h"

#include "route/common/ui/CommandApplication.h"
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  SetUpProcess();
  // The offscreen platform, with the options a test gave its child process (ScreenSize.h).
  if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QXMOK_WINDIR", makeTempDir().toUtf8());
  // libcups reads its settings (the instances of queues among them) from a folder of the test
  // binary's own, never the machine's; it takes the folder at its first use. The user's own
  // print settings (~/.cups/lpoptions and client.conf, a default printer named by LPDEST or
  // PRINTER) are none of the tests': a home of the binary's own holds none.
  qputenv("CUPS_SERVERROOT", makeTempDir().toUtf8());
  qputenv("HOME", makeTempDir().toUtf8());
  qunsetenv("LPDEST");
  qunsetenv("PRINTER");
  CommandApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  freshWinDirForEachTest();
  return EndProcess(RUN_ALL_TESTS());
}
