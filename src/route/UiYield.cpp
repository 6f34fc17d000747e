#include "route/UiYield.h"

#include <QCoreApplication>
#include <QElapsedTimer>

void UiYield() {
  static unsigned calls = 0;
  static QElapsedTimer clock;
  if (++calls % 256 != 0) return;
  if (clock.isValid() && clock.elapsed() < 40) return;
  clock.start();
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
