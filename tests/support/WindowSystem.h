#pragma once
// What the window system tells the program, handed to Qt as its platform plugin hands it: another
// program's window takes the keyboard, the user comes back to one of the program's windows. Qt
// takes these through its platform interface, whose header it does not install: the functions it
// exports for them are named here.
#include <Qt>

class QWindow;

class QWindowSystemInterface {
public:
  struct SynchronousDelivery;
  template <typename Delivery>
  static void handleWindowActivated(QWindow* window, Qt::FocusReason reason);
};

// Another program's window takes the keyboard: none of the program's windows is active.
inline void KeysToAnotherProgram() {
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      nullptr, Qt::ActiveWindowFocusReason);
}

// The user comes back to the window: it is the active one again.
inline void KeysBackTo(QWindow* window) {
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      window, Qt::ActiveWindowFocusReason);
}
