#pragma once
// The running test on a screen of a given size. The offscreen platform takes its screens as the
// application starts, so the test runs again in a child process of this test binary whose one
// screen has that size.
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

// True in a process whose screen is width x height: the test goes on there. Elsewhere runs the
// test in a child process on such a screen, reports what failed there, and gives false.
inline bool OnScreenOf(int width, int height) {
  if (QGuiApplication::primaryScreen()->geometry() == QRect(0, 0, width, height)) return true;
  const QString config = makeTempDir() + "/screen.json";
  QFile file(config);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly) &&
              file.write(QString(R"({"screens": [{"name": "screen", "width": %1, "height": %2}]})")
                             .arg(width)
                             .arg(height)
                             .toUtf8()) > 0);
  file.close();
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
  const bool ended = child.waitForFinished(100000);
  const QByteArray output = child.readAll();
  EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
              output.contains("[  PASSED  ] 1 test."))
      << "on a screen of " << width << "x" << height << ":\n" << output.toStdString();
  return false;
}
