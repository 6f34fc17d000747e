#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The print-progress window, shown while a sheet goes to the printer. Its button "中止"
// asks to stop and then sets the cancel flag (PrintOut().ExitPrintOut) that the page
// printers poll.
class frmNwPout : public QDialog {
  Q_OBJECT
public:
  explicit frmNwPout(QWidget* parent = nullptr);

  QLabel* lblNwPout;
  QPushButton* cmdExit;

  void cmdExit_Click();

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override {} // only "中止" reacts; Esc and the close box do nothing
};
