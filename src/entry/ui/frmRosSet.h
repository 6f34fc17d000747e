#pragma once
// The route-conditions launcher: reaches every condition of the current route and the print
// settings of each sheet, and saves the conditions as a basic-condition file.
#include "entry/RosSet.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

class frmRosSet : public QDialog {
  Q_OBJECT
public:
  explicit frmRosSet(QWidget* parent = nullptr);

  QLabel* Label1;
  std::array<QPushButton*, kRosSetButtons> cmdJoken;
  std::array<QGroupBox*, 2> Frarosjo;
  std::array<QPushButton*, 2> cmdRosset; // 0 save the basic conditions, 1 close

  void cmdJoken_Click(int index);
  void cmdRosset_Click(int index);

  void done(int result) override; // Form_Unload: the quick menu comes back
};

void ShowRosSet(QWidget* parent);

// Lets the menus, the quick menu, the entry windows and the output dialog open the condition
// dialogs.
void InstallCondDialogs();
