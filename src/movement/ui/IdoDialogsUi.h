#pragma once
// The modal dialogs of the movement commands: the point-to-point move dialog, the net-fill
// and waste dialog, the initialise-moves choice and the no-move boundaries dialog. Each shows
// its form (movement/IdoDialogs.h), takes the user's choices into it and runs its OK there.
#include "movement/IdoDialogs.h"

#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SsGrid;

class frmsagyo : public QDialog {
  Q_OBJECT
public:
  frmsagyo(const SagyoForm& form, QWidget* parent = nullptr);

  SagyoForm f;
  QLabel* lbl_s;
  std::array<QLabel*, 4> lbl1;
  QComboBox* cmb1;
  QLineEdit* txt1;
  QGroupBox* fra;
  std::array<QRadioButton*, 2> opt1;
  std::array<QPushButton*, 2> cmd;

  void Form_Activate();
  void cmb1_Click();
  void opt1_Click(int index);
  void txt1_KeyUp();
  void cmd_Click(int index);
};

class frmJS1 : public QDialog {
  Q_OBJECT
public:
  frmJS1(const JS1Form& form, QWidget* parent = nullptr);

  JS1Form f;
  std::array<QRadioButton*, 2> opt;
  QLineEdit* txt;
  std::array<QPushButton*, 2> cmd;

  void txt_KeyUp();
  void cmd_Click(int index);
};

class dlgDelopt : public QDialog {
  Q_OBJECT
public:
  explicit dlgDelopt(QWidget* parent = nullptr);

  std::array<QPushButton*, 3> cmddelopt;
  // The caption becomes the button's, then the dialog hides.
  void cmddelopt_Click(int index);
};

class frmHuno : public QDialog {
  Q_OBJECT
public:
  frmHuno(const HunoForm& form, QWidget* parent = nullptr);

  HunoForm f;
  QComboBox* cmb1;
  SsGrid* ss;
  std::array<QPushButton*, 2> cmd1; // OK, Cancel
  std::array<QPushButton*, 2> cmd2; // 追加, 削除

  void cmd1_Click(int index);
  void cmd2_Click(int index);

private:
  void showRows();
};

// Each shows its dialog modally over the main window.
void ShowSagyo(SagyoForm& form);
void ShowJS1(JS1Form& form);
QString ShowDelopt();
void ShowHuno();
