/*
 * Empties Qt's application-wide stack of override cursors when constructed and pushes them back in
 * their old order when destroyed.
 */
#include "route/common/ui/NormalPointer.h"

#include <QGuiApplication>

NormalPointer::NormalPointer() {
  while (const QCursor* top = QGuiApplication::overrideCursor()) {
    lifted_.prepend(*top);
    QGuiApplication::restoreOverrideCursor();
  }
}

NormalPointer::~NormalPointer() {
  for (const QCursor& cursor : lifted_) QGuiApplication::setOverrideCursor(cursor);
}
