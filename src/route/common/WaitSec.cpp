/*
 * Runs Qt's events from inside a caller that waits or works long. WaitSec sleeps between events
 * until its time is up. DoEvents drops calls that come too often and passes the others to
 * HandleEvents, which decides whether events run and whether user input is among them.
 */
#include "route/common/WaitSec.h"

#include "route/common/MemorySpare.h"
#include "route/common/RouteLock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace {

bool uiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

} // namespace

void WaitSec(std::int32_t seconds) {
  if (seconds <= 0) return;
  const qint64 total = qint64(seconds) * 1000;
  QElapsedTimer clock;
  clock.start();
  // The timer only wakes the event loop when the time is up; events in between are handled
  // as they come.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  for (qint64 left = total; left > 0; left = total - clock.elapsed()) {
    // The timer takes an int of milliseconds, so 3,000,000 seconds wakes first after 2,147,483,647
    // ms, then loops for the rest.
    wake.start(int(std::min<qint64>(left, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void DoEvents() {
  if (!uiThread() || YieldsHeld::Now()) return;
  static QElapsedTimer last;
  if (last.isValid() && last.elapsed() < 50) return;
  // Restarted before the events run, so a handler that calls DoEvents within 50 ms returns at
  // once.
  last.start();
  HandleEvents();
}

void HandleEvents(bool userInput) {
  if (!uiThread() || !MemorySpareHeld()) return;
  QCoreApplication::processEvents(userInput && !RouteLock::AnyHeld() ? QEventLoop::AllEvents
                                                                     : QEventLoop::ExcludeUserInputEvents);
}
