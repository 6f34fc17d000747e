#include "route/common/ui/WinPlace.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

QRect screenOf(QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}

void setTopmostState(QWidget* window, bool topmost) {
  Qt::WindowFlags flags = window->windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
  if (QWindow* handle = window->windowHandle()) {
    // Tell the window system directly: changing the widget's flags would recreate,
    // hide and move the window.
    window->overrideWindowFlags(flags);
    handle->setFlags(flags);
  } else {
    window->setWindowFlags(flags);
  }
  if (window->isVisible()) return;
  const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
  window->setAttribute(Qt::WA_ShowWithoutActivating, true);
  window->show();
  window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

} // namespace

void CenterOnScreen(QWidget* window) {
  const QRect screen = screenOf(window);
  const QRect frame = window->frameGeometry();
  window->move(screen.left() + std::max((screen.width() - frame.width()) / 2, 0),
               screen.top() + std::max((screen.height() - frame.height()) / 2, 0));
}

void CenterOnOwner(QWidget* window, QWidget* owner) {
  CenterOnScreen(window);
  if (!owner) return;
  const QRect screen = screenOf(owner);
  const QRect frame = window->frameGeometry();
  const QRect over = owner->frameGeometry();
  const int top = (over.height() - frame.height()) / 2 + over.top();
  const int left = (over.width() - frame.width()) / 2 + over.left();
  window->move(std::min(std::max(left, screen.left()), screen.left() + screen.width() - frame.width()),
               std::min(std::max(top, screen.top()), screen.top() + screen.height() - frame.height()));
}

void SetTopmost(QWidget* window) { setTopmostState(window, true); }

void SetNotTopmost(QWidget* window) { setTopmostState(window, false); }

QWidget* DialogOwner() {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = QApplication::activeWindow();
  while (owner && owner->windowType() == Qt::Tool && owner->parentWidget()) owner = owner->parentWidget()->window();
  return owner && owner->isEnabled() ? owner : nullptr;
}
