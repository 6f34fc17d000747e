/*
 * Handles events when the weighted count enters another block of 256, unless yields are held or 40
 * ms have not passed.
 */
#include "route/UiYield.h"

#include "route/common/WaitSec.h"

#include <QElapsedTimer>

void UiYield(unsigned weight) {
  static unsigned calls = 0;
  static QElapsedTimer clock;
  const unsigned before = calls;
  calls += weight;
  if (calls / 256 == before / 256 || YieldsHeld::Now()) return;
  if (clock.isValid() && clock.elapsed() < 40) return;
  clock.start();
  HandleEvents();
}
