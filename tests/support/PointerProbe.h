#pragma once
// The override-pointer stack as the tests read it, and a probe that notes it while each modal
// box or dialog of a call is shown.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QTimer>
#include <vector>

// The shapes of the override-pointer stack, top first; the stack is left as it was.
inline std::vector<Qt::CursorShape> pointerStack() {
  std::vector<Qt::CursorShape> shapes;
  while (const QCursor* top = QApplication::overrideCursor()) {
    shapes.push_back(top->shape());
    QApplication::restoreOverrideCursor();
  }
  for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) QApplication::setOverrideCursor(*it);
  return shapes;
}

inline void clearPointer() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// Closes each box or dialog the call opens, noting the pointer stack while it was shown.
class PointerProbe {
public:
  PointerProbe() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      seen.push_back(pointerStack());
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    timer_.start(5);
  }
  std::vector<std::vector<Qt::CursorShape>> seen;

private:
  QTimer timer_;
};

