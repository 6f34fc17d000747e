#pragma once
// The calculation conditions dialog: the volume method, digits and roundings, the centroid
// option, the value set and haul methods of the movement calculation.
#include "entry/CalcSet.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SsGrid;

class frmKeiJo : public QDialog {
  Q_OBJECT
public:
  explicit frmKeiJo(QWidget* parent = nullptr);

  QTabWidget* SSTab2;
  // Tab 0
  QLabel* lblKeiho;
  QComboBox* cmbKeihou;
  QGroupBox* fraKeijo;
  std::array<QComboBox*, kCalcKetas> cmbketa;
  std::array<QLabel*, 11> lblketa;
  QLabel* lblkyomirror;
  QCheckBox* chkDanKkou;
  QGroupBox* fraRud;
  std::array<QComboBox*, 2> cmbRud;
  std::array<QLabel*, 2> lblRud;
  QCheckBox* chkHCalc2;
  // Tab 1
  QCheckBox* chkJusin_Type;
  QGroupBox* fraketa;
  // Tab 2
  QGroupBox* fraMenset;
  std::array<QRadioButton*, 2> optInp;
  QCheckBox* chkPlsOut;
  QGroupBox* fraIdoopt;
  SsGrid* ss;
  std::array<QPushButton*, 2> cmd_j;
  QLabel* Label1;
  QCheckBox* chkIdoMvMax;
  std::array<QPushButton*, 2> cmdOkCancel;

  void cmbKeihou_Click();
  void cmbketa_Click(int index);
  void chkDanKkou_Click();
  void chkJusin_Type_Click();
  void SSTab2_Click();
  void cmd_j_Click(int index);
  void cmdOkCancel_Click(int index);

  // What the controls hold.
  CalcForm Form() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override; // lblKeiho_MouseDown

private:
  void IdoGridHead();
  void IdoRowHead();
  void lockLast(const char* text);
  bool loading_ = false;
};

// Opens the dialog modally at a tab (-1: the first).
void ShowKeiJo(QWidget* parent, int tab = -1);
