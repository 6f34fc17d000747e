/*
 * Turns stored rectangles into pixels and keeps windows inside a screen or a parent. The placing
 * functions all end in FitToScreen, which is plain arithmetic; AvailableFor picks the area to fit
 * into. A top-level window is corrected again once it is shown, when its frame is known, while a
 * child window can have a ChildPlace that remembers the rectangle it was given. The watchers are
 * QObject children of the windows they watch and are deleted with them, and their event filters
 * let each event through.
 */
#include "route/common/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace {

// A stored value in pixels, or nothing when it is no place.
std::optional<int> pixels(double twips) {
  // Tested before rounding, since lround gives no usable result for NaN, infinity or a value out
  // of range.
  if (!std::isfinite(twips) || std::abs(twips) > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return int(std::lround(twips / kTwipsPerPixel));
}

int position(double twips, int def) { return pixels(twips).value_or(def); }

int size(double twips, int def) {
  const std::optional<int> v = pixels(twips);
  // A width that rounds to 0 pixels takes the default; a position may be 0 or negative.
  return v && *v >= 1 ? *v : def;
}

// The place a child window was given, kept apart from the fitted one it shows at.
class ChildPlace final : public QObject {
public:
  // The child must have its parent by now, since the parent of this moment is the one watched.
  explicit ChildPlace(QWidget* child) : QObject(child), child_(child), given_(child->geometry()) {
    child->installEventFilter(this);
    if (QWidget* parent = child->parentWidget()) parent->installEventFilter(this);
  }
  void fit() {
    // A hidden child is fitted as it shows: a move made now would reach it then, as a place given.
    const QWidget* parent = child_->parentWidget();
    if (!parent || !child_->isVisible() || fitting_) return;
    // setGeometry sends Move and Resize to the child at once; without the flag the filter would
    // record the fitted rectangle as the given one.
    fitting_ = true;
    child_->setGeometry(FitToScreen(given_, parent->rect()));
    fitting_ = false;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == child_) {
      // A move or resize of a hidden child reaches here as it shows, before its Show event.
      if ((type == QEvent::Move || type == QEvent::Resize) && !fitting_) given_ = child_->geometry();
      if (type == QEvent::Show) fit();
    } else if (type == QEvent::Resize && watched == child_->parentWidget() && child_->isVisible() &&
               child_->geometry() != given_) {
      const auto* resize = static_cast<QResizeEvent*>(event);
      // A shrinking parent leaves the child alone. A child given x 300 and width 200 sits at 200
      // in a parent 400 wide, and goes back to 300 when the parent grows to 600.
      if (resize->size().width() >= resize->oldSize().width() && resize->size().height() >= resize->oldSize().height())
        fit();
    }
    return false;
  }

private:
  QWidget* child_;
  QRect given_;
  bool fitting_ = false;
};

} // namespace

QRect FitToScreen(const QRect& rect, const QRect& available) {
  // The size is settled first because the limits of the position depend on it. The inner max keeps
  // the upper bound at 1 or more, as clamp requires for an empty area.
  const int w = std::clamp(rect.width(), 1, std::max(available.width(), 1));
  const int h = std::clamp(rect.height(), 1, std::max(available.height(), 1));
  const int left = std::max(available.left(), 0);
  const int top = std::max(available.top(), 0);
  // The left limit is applied last and so wins. QRect::right() is the last pixel inside, hence the
  // + 1: width 300 at x 1800 in an area from 0 to 1919 moves to 1620.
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

QRect StoredRect(const TwipsRect& stored, const QRect& def) {
  return {position(stored.Left, def.x()), position(stored.Top, def.y()), size(stored.Width, def.width()),
          size(stored.Height, def.height())};
}

QRect ScreenPlace(const TwipsRect& stored, const QRect& def) {
  const QRect rect = StoredRect(stored, def);
  return FitToScreen(rect, AvailableFor(rect));
}

QRect AvailableFor(const QRect& rect) {
  QScreen* best = QGuiApplication::primaryScreen();
  qint64 bestArea = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    // Without overlap the common rectangle is empty and its area 0, so the primary screen stays.
    // On equal areas the earlier screen in the list wins.
    const QRect common = screen->geometry() & rect;
    const qint64 area = qint64(common.width()) * common.height();
    if (area > bestArea) best = screen, bestArea = area;
  }
  return best ? best->availableGeometry() : rect;
}

void RestorePlace(QWidget* window, const QRect& rect) {
  window->setGeometry(FitToScreen(rect, AvailableFor(rect)));
  if (window->isVisible()) KeepFrameOnScreen(window);
}

void KeepFrameOnScreen(QWidget* window) {
  if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
  const QRect frame = window->frameGeometry();
  const QRect fitted = FitToScreen(frame, AvailableFor(frame));
  // The frame's borders keep their size, so the client area gives up what the frame has too much:
  // a frame 1100 high in an area of 1040 takes 60 off the window's height.
  if (fitted.size() != frame.size()) window->resize(window->size() - (frame.size() - fitted.size()));
  if (fitted.topLeft() != frame.topLeft()) window->move(window->pos() + fitted.topLeft() - frame.topLeft());
}

// The window is the context of both timers, so one destroyed in the meantime cancels its pending
// calls.
void KeepShownFrameOnScreen(QWidget* window, const std::function<void()>& then) {
  // Once the window is up (a move while it shows is undone by the show); an X11 window manager
  // tells the frame only some time later.
  for (int ms : {0, 200})
    QTimer::singleShot(ms, window, [window, then] {
      KeepFrameOnScreen(window);
      if (then) then();
    });
}

void KeepInsideParent(QWidget* child) {
  // A watched child is fitted from its given place, any other from where it is now.
  for (QObject* watcher : child->children())
    if (auto* place = dynamic_cast<ChildPlace*>(watcher)) return place->fit();
  if (const QWidget* parent = child->parentWidget()) child->setGeometry(FitToScreen(child->geometry(), parent->rect()));
}

void KeepInsideParentAtShow(QWidget* child) { new ChildPlace(child); }

void AtEachShow(QWidget* window, std::function<void(QWidget*)> run) {
  class AtShow final : public QObject {
  public:
    AtShow(QWidget* window, std::function<void(QWidget*)> run) : QObject(window), run_(std::move(run)) {
      window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show) run_(static_cast<QWidget*>(watched));
      return false;
    }

  private:
    std::function<void(QWidget*)> run_;
  };
  // Each call adds another watcher, so functions registered by several calls all run.
  new AtShow(window, std::move(run));
}

void KeepFrameOnScreenAtShow(QWidget* window) {
  AtEachShow(window, [](QWidget* shown) { KeepShownFrameOnScreen(shown); });
}
