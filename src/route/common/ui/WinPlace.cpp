#include "route/common/ui/WinPlace.h"

#include "route/common/ui/X11Keys.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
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

void centreOnScreen(QWidget* window) {
  const QRect screen = screenOf(window);
  const QRect frame = window->frameGeometry();
  window->move(screen.left() + std::max((screen.width() - frame.width()) / 2, 0),
               screen.top() + std::max((screen.height() - frame.height()) / 2, 0));
}

void centreOnOwner(QWidget* window, QWidget* owner) {
  centreOnScreen(window);
  if (!owner) return;
  const QRect screen = screenOf(owner);
  const QRect frame = window->frameGeometry();
  const QRect over = owner->frameGeometry();
  const int top = (over.height() - frame.height()) / 2 + over.top();
  const int left = (over.width() - frame.width()) / 2 + over.left();
  window->move(std::min(std::max(left, screen.left()), screen.left() + screen.width() - frame.width()),
               std::min(std::max(top, screen.top()), screen.top() + screen.height() - frame.height()));
}

// A window not shown yet has no size of its own until it shows (its layout sets it then): it
// is placed again as it shows, unless something moved it in between.
class PlaceAtShow final : public QObject {
public:
  PlaceAtShow(QWidget* window, QWidget* owner) : QObject(window), owner_(owner), placed_(window->pos()) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (window->pos() == placed_) centreOnOwner(window, owner_);
    window->removeEventFilter(this);
    deleteLater();
    return false;
  }

private:
  QPointer<QWidget> owner_;
  QPoint placed_;
};

void place(QWidget* window, QWidget* owner) {
  centreOnOwner(window, owner);
  if (!window->isVisible()) new PlaceAtShow(window, owner);
}

} // namespace

void CenterOnScreen(QWidget* window) { place(window, nullptr); }

void CenterOnOwner(QWidget* window, QWidget* owner) { place(window, owner); }

void SetTopmost(QWidget* window) { setTopmostState(window, true); }

void SetNotTopmost(QWidget* window) { setTopmostState(window, false); }

QWidget* DialogOwner() {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = QApplication::activeWindow();
  while (owner && owner->windowType() == Qt::Tool && owner->parentWidget()) owner = owner->parentWidget()->window();
  return owner && owner->isEnabled() ? owner : nullptr;
}

namespace {

// Off X11, where the keyboard went as the program's window that had it lost it: to another program where
// that window was still shown; nowhere yet where the program hid or closed it (a dialog that
// closes), as the window system gives it to another of the program's windows.
struct KeysGone final : QObject {
  QPointer<QWindow> last;
  bool toAnotherProgram = false;
};
QPointer<KeysGone> keysGone;

} // namespace

void WatchKeys() {
  if (keysGone) return;
  keysGone = new KeysGone;
  keysGone->setParent(qApp);
  keysGone->last = QGuiApplication::focusWindow();
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, keysGone, [gone = keysGone.data()](QWindow* now) {
    if (now)
      gone->toAnotherProgram = false;
    else if (gone->last && gone->last->isVisible())
      gone->toAnotherProgram = true;
    gone->last = now;
  });
}

bool KeysInProgram() {
  if (!keysGone) return true;
  if (const std::optional<bool> elsewhere = X11KeysInAnotherProgram()) return !*elsewhere;
  return !keysGone->toAnotherProgram;
}

void ActivateInProgram(QWidget* window) {
  if (KeysInProgram()) window->activateWindow();
}

namespace {

// Whether the window takes the keyboard as it shows. Qt reads the attribute as it makes the window
// system's window; one made before is told through the property Qt keeps the attribute in.
void showQuietly(QWidget* window, bool on) {
  window->setAttribute(Qt::WA_ShowWithoutActivating, on);
  if (QWindow* handle = window->windowHandle()) handle->setProperty("_q_showWithoutActivating", on);
}

// Decides now, and again each time the window shows, before the window system is told of it (Qt
// sends the event first).
class ModalAtShow final : public QObject {
public:
  explicit ModalAtShow(QWidget* window) : QObject(window) {
    decide(window);
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !event->spontaneous()) decide(static_cast<QWidget*>(watched));
    return false;
  }

private:
  static void decide(QWidget* window) {
    const bool here = KeysInProgram();
    window->setWindowModality(here ? Qt::WindowModal : Qt::NonModal);
    showQuietly(window, !here);
  }
};

// Without a window manager nothing gives a window the keys as it shows: it takes them where the X
// server tells that they are in the program as it shows (Qt activates a window only once it hears
// that it shows, maybe after the user went to another program meanwhile). Off X11 the platform
// activates a window as it shows.
void activateAsShownOnX11(QWidget* window) {
  const std::optional<bool> elsewhere = X11KeysInAnotherProgram();
  if (elsewhere && !*elsewhere) window->activateWindow();
}

// Does so once the window system shows the window; not once it hid first.
class ActivateAtExpose final : public QObject {
public:
  explicit ActivateAtExpose(QWidget* window) : QObject(window), window_(window) {
    window->windowHandle()->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool shown = event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed();
    if (!shown && event->type() != QEvent::Hide) return false;
    watched->removeEventFilter(this);
    deleteLater();
    if (shown) activateAsShownOnX11(window_);
    return false;
  }

private:
  QWidget* window_;
};

} // namespace

void ShowInProgram(QWidget* window, bool keysInProgram) {
  if (keysInProgram) {
    window->show();
    if (window->windowHandle()->isExposed())
      activateAsShownOnX11(window);
    else
      new ActivateAtExpose(window);
    return;
  }
  const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
  showQuietly(window, true);
  window->show();
  showQuietly(window, quiet);
}

void ModalWhereKeysInProgram(QWidget* window) { new ModalAtShow(window); }
