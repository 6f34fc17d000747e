#include "route/common/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ScreenFit, StoredRectanglesAreKeptWithinReach) {
  const QRect screen(0, 0, 1920, 1050);
  struct Case { QRect stored, placed; } cases[] = {
      {{100, 80, 800, 600}, {100, 80, 800, 600}},        // inside: unchanged
      {{100, -60, 800, 600}, {100, 0, 800, 600}},        // title bar above the screen
      {{-900, 80, 800, 600}, {0, 80, 800, 600}},         // left of the screen
      {{3000, 2000, 800, 600}, {1120, 450, 800, 600}},   // on a screen no longer there
      {{10, 10, 4000, 3000}, {0, 0, 1920, 1050}},        // larger than the screen
      {{10, 10, 0, 0}, {10, 10, 1, 1}},                  // no size at all
  };
  for (const auto& c : cases) EXPECT_EQ(FitToScreen(c.stored, screen), c.placed) << c.stored.y();
  // A second screen to the right keeps its own coordinates; top and left never below 0.
  EXPECT_EQ(FitToScreen({2000, 10, 300, 200}, {1920, 0, 1280, 1024}), QRect(2000, 10, 300, 200));
  EXPECT_EQ(FitToScreen({-50, -50, 300, 200}, {-1280, -20, 1280, 1024}), QRect(0, 0, 300, 200));
}

TEST(ScreenFit, FirstPlaceIsEightyPercentCentred) {
  EXPECT_EQ(FirstPlace({0, 0, 1000, 800}), QRect(100, 80, 800, 640));
  EXPECT_EQ(FirstPlace({0, 30, 1920, 1050}).center(), QRect(0, 30, 1920, 1050).center());
}

TEST(ScreenFit, RestoredWindowsLandOnTheScreen) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget w;
  RestorePlace(&w, {available.left() + 10, -900, 300, 200});
  EXPECT_EQ(w.geometry(), QRect(available.left() + 10, std::max(available.top(), 0), 300, 200));
}
