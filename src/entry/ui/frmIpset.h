#pragma once
// The input settings dialog: which station fields are typed, automatic No.-stake names, the
// station-name prefixes, the value set being entered and the digitizer options.
#include "entry/MenSet.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SsGrid;

class frmIpset : public QDialog {
  Q_OBJECT
public:
  explicit frmIpset(QWidget* parent = nullptr);

  QTabWidget* SSTab1;
  // Tab 0
  std::array<QGroupBox*, 2> fraSokInp;
  std::array<QCheckBox*, 3> chkInp; // 点名1,2 / 単距離 / 追加距離
  std::array<QCheckBox*, 3> chkEtc; // automatic calculation, No.-stake names, step by one
  QComboBox* cmbAutoSkm;
  QLabel* lblKuikyo;
  QLineEdit* txtKuikyo;
  QGroupBox* Frame1;
  std::array<QLabel*, 3> lblBSE;
  std::array<QComboBox*, 3> CmbBSE;
  // Tab 1
  SsGrid* ss; // prefixes, columns as SkmCol
  std::array<QPushButton*, 2> cmdAddDel;
  // Tab 2
  QGroupBox* fraMenset;
  std::array<QRadioButton*, 2> optInp;
  // Tab 3
  QCheckBox* chkUseDigi;
  QGroupBox* fraDigi;
  QCheckBox* chkAfterRud;
  QLabel* Label1;
  QLabel* lblJukei;
  QComboBox* cmbJukei;
  QCheckBox* chkDbeep;
  QCheckBox* chkXYLog;
  std::array<QPushButton*, 2> cmdOkCancel;

  void SetSkm();
  void AutoSkmSet();
  void chkInp_MouseUp(int index);
  void txtKuikyo_LostFocus();
  void cmbAutoSkm_GotFocus();
  void cmdAddDel_Click(int index);
  void cmdOkCancel_Click(int index);

  IpForm Form() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void addRow(const SkmRow& row);
};

// Opens the dialog modally at a tab (-1: the first).
void ShowIpset(QWidget* parent, int tab = -1);
