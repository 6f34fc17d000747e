#include "route/common/WaitSec.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

TEST(WaitSec, WaitsTheSecondsWhileEventsRun) {
  int fired = 0;
  QTimer::singleShot(100, [&] { ++fired; });
  QTimer::singleShot(500, [&] { ++fired; });
  QElapsedTimer clock;
  clock.start();
  WaitSec(1);
  EXPECT_GE(clock.elapsed(), 1000);
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_EQ(fired, 2);
}

TEST(WaitSec, ReturnsAtOnceForNoTime) {
  QElapsedTimer clock;
  clock.start();
  WaitSec(0);
  WaitSec(-5);
  // Far below a second, however busy the machine is.
  EXPECT_LT(clock.elapsed(), 900);
}
