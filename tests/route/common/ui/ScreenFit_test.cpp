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

// A stored value that is no place takes the default's: text without a number, a number that is
// not finite, beyond a double or beyond what a Long of twips holds, a size under one pixel.
TEST(ScreenFit, StoredValuesThatAreNoPlaceTakeTheDefault) {
  const QRect def(8, 8, 60, 60);
  struct Case { const char* value; int position, size; } cases[] = {
      {"1500", 100, 100},          {"1500.4abc", 100, 100}, {"-1500", -100, 60},
      {"300000", 20000, 20000},    {"99999999", 6666667, 6666667},
      {"2147483647", 143165576, 143165576}, {"2147483648", 8, 60},
      {"nan", 8, 60},              {"-inf", 8, 60},         {"1e999", 8, 60},
      {"abc", 8, 60},              {"", 8, 60},             {"0", 0, 60},
      {"7", 0, 60},                {".5e1", 0, 60},
  };
  for (const Case& c : cases) {
    const double v = PlaceValue(QString::fromLatin1(c.value));
    const QRect r = StoredRect({v, v, v, v}, def);
    EXPECT_EQ(r, QRect(c.position, c.position, c.size, c.size)) << c.value;
  }
}
