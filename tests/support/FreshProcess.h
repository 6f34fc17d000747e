#pragma once
// The running test run again in a child process of this test binary, started afresh with an
// environment of the test's: what a process holds from its start (the platform's screens, where
// the print system is, Qt's print support) is then as the test sets it.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <string>

// Whether this process is such a child.
inline bool InFreshProcess() { return qEnvironmentVariableIsSet("QXMOK_TEST_FRESH"); }

// Runs the current test in a child process started with env, and reports what failed there,
// told as where.
inline void RunInFreshProcess(QProcessEnvironment env, const std::string& where) {
  env.insert("QXMOK_TEST_FRESH", "1");
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
  const bool ended = child.waitForFinished(100000);
  const QByteArray output = child.readAll();
  EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
              output.contains("[  PASSED  ] 1 test."))
      << where << ":\n" << output.toStdString();
}
