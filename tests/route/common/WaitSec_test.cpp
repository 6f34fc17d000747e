#include "route/common/WaitSec.h"
#include "support/AddressSpaceLimit.h"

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

// While memory is short (the spare given up and not to be had again), a command that lets events
// run lets none: a repaint or a key waits for the command's end, not run short inside Qt. Once
// memory is back, they run.
TEST(HandleEvents, NoEventRunsWhileMemoryIsShort) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  EXPECT_EQ(InChild([] {
              bool ran = false;
              QTimer::singleShot(0, [&] { ran = true; });
              {
                TakeFreeHeap();
                const SpareGoneLimit none(0);
                HandleEvents();
                if (ran) return 1;
              }
              HandleEvents();
              return ran ? 0 : 2;
            }),
            "exit 0");
#endif
}
