#pragma once
// Helpers of the dialog tests: a user's edit of a grid cell, and a look at the modal dialogs a
// call opens.
#include "route/common/ui/SsGrid.h"

#include <QApplication>
#include <QPointer>
#include <QDialog>
#include <QTimer>
#include <functional>

// The cell's text as the user's edit commits it.
inline void TypeCell(SsGrid* grid, int row, int col, const QString& text) {
  grid->cells()->setData(grid->cells()->index(row - 1, col - 1), text, Qt::EditRole);
}

// Rejects each modal dialog the call opens after `inspect` has seen it, so that the call returns.
class ModalProbe {
public:
  explicit ModalProbe(std::function<void(QDialog*)> inspect) : inspect_(std::move(inspect)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || d == last_) return;
      last_ = d;
      ++count;
      inspect_(d);
      if (d->isVisible()) d->reject();
    });
    timer_.start(5);
  }
  int count = 0;

private:
  std::function<void(QDialog*)> inspect_;
  QTimer timer_;
  QPointer<QDialog> last_;
};
