#pragma once
// Acts on the modal dialogs a call opens: `act` sees each new one once, from the dialog's
// own event loop.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

class ModalActor {
public:
  explicit ModalActor(std::function<void(QDialog*)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || d == last_) return;
      last_ = d;
      ++count;
      act_(d);
    });
    timer_.start(5);
  }
  int count = 0;

private:
  std::function<void(QDialog*)> act_;
  QTimer timer_;
  QPointer<QDialog> last_;
};
