#include "route/common/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect FitToScreen(const QRect& rect, const QRect& available) {
  const int w = std::clamp(rect.width(), 1, std::max(available.width(), 1));
  const int h = std::clamp(rect.height(), 1, std::max(available.height(), 1));
  const int left = std::max(available.left(), 0);
  const int top = std::max(available.top(), 0);
  const int x = std::max(std::min(rect.x(), available.right() + 1 - w), left);
  const int y = std::max(std::min(rect.y(), available.bottom() + 1 - h), top);
  return {x, y, w, h};
}

QRect FirstPlace(const QRect& available) {
  const QSize size(available.width() * 4 / 5, available.height() * 4 / 5);
  QRect rect(QPoint(), size);
  rect.moveCenter(available.center());
  return rect;
}

QRect AvailableFor(const QRect& rect) {
  QScreen* best = QGuiApplication::primaryScreen();
  qint64 bestArea = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->geometry() & rect;
    const qint64 area = qint64(common.width()) * common.height();
    if (area > bestArea) best = screen, bestArea = area;
  }
  return best ? best->availableGeometry() : rect;
}

void RestorePlace(QWidget* window, const QRect& rect) {
  window->setGeometry(FitToScreen(rect, AvailableFor(rect)));
}

void KeepFrameOnScreen(QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect available = AvailableFor(frame);
  const int dx = std::max(available.left() - frame.left(), 0);
  const int dy = std::max(available.top() - frame.top(), 0);
  if (dx || dy) window->move(window->pos() + QPoint(dx, dy));
}
