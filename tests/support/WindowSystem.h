#pragma once
// What the window system tells the program, handed to Qt as its platform plugin hands it: another
// program's window takes the keyboard, the user comes back to one of the program's windows, the
// window manager closes a window (its close box). Qt takes these through its platform interface,
// whose header it does not install: the functions it exports for them are named here.
#include <QEventLoop>
#include <Qt>

class QWindow;

class QWindowSystemInterface {
public:
  struct SynchronousDelivery;
  struct AsynchronousDelivery;
  template <typename Delivery>
  static void handleWindowActivated(QWindow* window, Qt::FocusReason reason);
  template <typename Delivery>
  static bool handleCloseEvent(QWindow* window);
  static bool flushWindowSystemEvents(QEventLoop::ProcessEventsFlags flags);
};

// Another program's window takes the keyboard: none of the program's windows is active. What the
// program asked of the window system before (a window activated) is done first, as the X server
// does it in order; the platform plugin may still hold it for the next turn of the event loop.
inline void KeysToAnotherProgram() {
  QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::ExcludeUserInputEvents);
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      nullptr, Qt::ActiveWindowFocusReason);
}

// The user comes back to the window: it is the active one again.
inline void KeysBackTo(QWindow* window) {
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      window, Qt::ActiveWindowFocusReason);
}

// The window manager closes the window: the close waits in the queue with the user's input, as
// the platform hands it on.
inline void CloseAsTheWindowManager(QWindow* window) {
  QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window);
}
