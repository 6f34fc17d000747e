#pragma once
// Qt's print dialog answered as a user answers it, while the program waits in it: each print
// dialog gets its choices (printer, file, copies ...), may have its page settings opened (to see
// the paper they show, to choose a paper or more) and is accepted; Qt's questions are answered
// Yes. Each window is answered once, after the timer's call has returned. A print dialog that
// keeps coming back is cancelled the fourth time.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <optional>

// The paper and orientation the page settings show.
struct Paper {
  QString size;
  bool landscape = false;
  bool operator==(const Paper&) const = default;
};

// An item picked in a combo box as the user picks it (the box tells it was activated).
inline void pick(QComboBox* box, const QString& text) {
  const int i = box->findText(text);
  box->setCurrentIndex(i);
  emit box->activated(i);
}

struct PrintDialogScript {
  std::function<void(QPrintDialog*)> fill;   // the print dialog's choices
  bool openSettings = true;                  // its page settings opened before its OK
  std::optional<Paper> choose;               // a paper chosen in the first page settings
  std::function<void(QDialog*)> settings;    // more chosen in the first page settings
  bool cancelSettings = false;               // the first page settings left with Cancel
  std::function<void()> onOk;                // runs as the print dialog's OK is pressed
  QList<Paper> shown;                        // the paper each page settings showed
  int dialogs = 0;                           // print dialogs shown

  static QComboBox* sizeBox(QWidget* dialog) { return dialog->findChild<QComboBox*>("pageSizeCombo"); }

  // Answers the windows while run() runs.
  template <typename Run>
  void during(Run run) {
    shown.clear();
    dialogs = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
    timer.start(20);
    run();
  }

private:
  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->property("answered").toBool()) return;
    modal->setProperty("answered", true);
    if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
      if (++dialogs > 3) {
        QTimer::singleShot(0, print, &QDialog::reject);
        return;
      }
      if (fill) fill(print);
      QTimer::singleShot(0, print, [this, print] {
        if (openSettings) print->findChild<QPushButton*>("properties")->click(); // returns once they are closed
        if (onOk) onOk();
        print->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      });
    } else if (sizeBox(modal)) { // the page settings
      shown << Paper{sizeBox(modal)->currentText(), modal->findChild<QRadioButton*>("landscape")->isChecked()};
      if (shown.size() == 1) {
        if (choose) {
          pick(sizeBox(modal), choose->size);
          modal->findChild<QRadioButton*>(choose->landscape ? "landscape" : "portrait")->click();
        }
        if (settings) settings(static_cast<QDialog*>(modal));
      }
      const auto button = shown.size() == 1 && cancelSettings ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok;
      QTimer::singleShot(0, modal->findChild<QDialogButtonBox*>()->button(button), &QPushButton::click);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      QTimer::singleShot(0, box->button(QMessageBox::Yes), &QAbstractButton::click); // replace the file
    }
  }
};
