#include "support/UiKeys.h"

#include "route/common/ui/SsGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

void key(QWidget* target, Qt::Key k, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
}

QLineEdit* editor(SsGrid* grid) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return grid->isEditing() ? grid->viewport()->findChild<QLineEdit*>() : nullptr;
}
