#include "output/ui/WaitAlone.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QTimer>
#include <QWindow>

WaitAlone::WaitAlone(QWidget* wait, std::function<void()> closed) : wait_(wait), closed_(std::move(closed)) {
  qApp->installEventFilter(this);
}

WaitAlone::~WaitAlone() {
  qApp->removeEventFilter(this);
  // Closed as the window manager closes it, once the wait is over and its caller went back to the
  // event loop.
  if (closing_) QTimer::singleShot(0, closing_, [window = closing_] { window->close(); });
}

bool WaitAlone::eventFilter(QObject* watched, QEvent* event) {
  // The window system's close reaches a window as such first; the program's own closes reach
  // its widgets.
  const bool close = event->type() == QEvent::Close && watched->isWindowType();
  if (!close && !event->isInputEvent() && event->type() != QEvent::Shortcut) return false;
  if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == wait_) return false;
  if (watched == wait_->windowHandle()) return false;
  if (close && !noted_) {
    noted_ = true;
    closing_ = static_cast<QWindow*>(watched);
    closed_();
  }
  return true;
}
