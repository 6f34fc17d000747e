/*
 * Plays keystrokes into a grid's cell editor by sendEvent, which needs no focus and returns once
 * the widget has handled the key.
 */
#include "support/UiKeys.h"

#include "route/common/ui/SsGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

void key(QWidget* target, Qt::Key k, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
}

QLineEdit* editor(SsGrid* grid) {
  // Editors already closed with deleteLater go first, or findChild could return one of them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return grid->isEditing() ? grid->viewport()->findChild<QLineEdit*>() : nullptr;
}

void edit(SsGrid* grid, int row, int col, std::optional<QString> text, Qt::Key end) {
  grid->setActiveCell(row, col);
  key(grid, Qt::Key_F2);
  QLineEdit* e = editor(grid);
  // A failure returns from this function only; the calling test runs on.
  ASSERT_TRUE(e) << "no editor at " << row << "," << col;
  if (text) e->setText(*text);
  key(e, end);
}
