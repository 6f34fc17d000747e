#include "route/common/ui/CommandApplication.h"

#include "route/common/MemoryShort.h"

#include <QThread>

CommandApplication::CommandApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CommandApplication::notify(QObject* receiver, QEvent* event) {
  // The threads that run work apart have events of their own, none of them the user's.
  if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
  bool handled = false;
  RunAsCommand([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}
