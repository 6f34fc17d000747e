// The tests that print on a print server of their own pass whatever the running user's own print
// settings hold: a default printer their server does not have, named in ~/.cups/lpoptions
// (as `lpoptions -d` keeps it) or by LPDEST, is none of theirs.
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

// A test that prints on its server's queue, run as a test binary of its own by a user whose
// settings name another default printer: it passes as it does with no such settings, instead of
// waiting in the print dialog for a printer its server does not have.
TEST(UsersPrintSettings, APrintOnTheTestsOwnServerFollowsNoneOfTheUsersPrintSettings) {
  const QString home = makeTempDir();
  ASSERT_TRUE(QDir().mkpath(home + "/.cups"));
  QFile lpoptions(home + "/.cups/lpoptions");
  ASSERT_TRUE(lpoptions.open(QIODevice::WriteOnly));
  lpoptions.write("Default env\nDest env\n");
  lpoptions.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("LPDEST", "env");
  env.insert("PRINTER", "env");
  QProcess run;
  run.setProcessEnvironment(env);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=QueuePrint.APrintArrivesWholeAsOneJob"});
  ASSERT_TRUE(run.waitForStarted());
  const bool ended = run.waitForFinished(90000);
  if (!ended) {
    run.kill();
    run.waitForFinished();
  }
  const QString out = QString::fromLocal8Bit(run.readAll());
  ASSERT_TRUE(ended) << "still waiting after 90 s:\n" << out.toStdString();
  EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.") || out.contains("[  SKIPPED ]")) << out.toStdString();
}
