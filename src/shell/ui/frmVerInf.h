#pragma once
// The about box: program name and version, and two hidden shortcuts for support work on its
// icon (Alt with the left button opens the settings file, Shift with it the data folder).
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

class frmVerInf : public QDialog {
  Q_OBJECT
public:
  explicit frmVerInf(QWidget* owner);

  std::array<QLabel*, 5> lblVerinf{}; // 0 name, 1 version, 3 platform, 4 system name; 2 unused
  QLabel* imgIcon;
  QPushButton* cmdOk;

  void cmdOk_Click();
  void imgIcon_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
