#pragma once
// The running test on a screen of a given size. The offscreen platform takes its screens as the
// application starts, so the test runs again in a child process of this test binary whose one
// screen has that size.
#include "support/FreshProcess.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <string>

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
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
  RunInFreshProcess(env, "on a screen of " + std::to_string(width) + "x" + std::to_string(height));
  return false;
}
