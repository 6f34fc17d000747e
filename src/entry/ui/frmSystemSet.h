#pragma once
// The system settings dialog: folders, the digitizer model and its port, the program's
// printer, the mass-curve printer, the sheets' font and the form of text output.
#include "entry/SystemSet.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmSystemSet : public QDialog {
  Q_OBJECT
public:
  explicit frmSystemSet(QWidget* parent = nullptr);

  QTabWidget* SSTab1;
  std::array<QLabel*, 4> lblPathSet;
  std::array<QLineEdit*, 6> txtPathSet;
  std::array<QPushButton*, 6> cmdPathSet;
  std::array<QLabel*, 7> lblcomm;
  std::array<QComboBox*, 7> CmbComm;
  QPushButton* cmdStdset;
  std::array<QLineEdit*, 4> txtDigiPath; // device path of each port
  std::array<QGroupBox*, 2> fraPrnset;
  QLabel* lblPrinter;
  QPushButton* cmdPrinterDEFSET;
  QLabel* lblMSGDEFPrinter;
  QCheckBox* chkUsePlotter;
  QComboBox* cmbPrns;
  QComboBox* cmbFonts;
  QLabel* lblFontsmp;
  QLineEdit* txtFontsSmp;
  QGroupBox* FraKugiri;
  std::array<QRadioButton*, 2> OptDatakugiri;
  QGroupBox* FraStrDquo;
  std::array<QRadioButton*, 2> OptStrDquo;
  QGroupBox* fraFileDirDefault;
  std::array<QLabel*, 2> lblFileOutDefault;
  std::array<QPushButton*, 2> cmdOkcansel;

  // The printer dialog "変更" opens (the print set-up form): true when a printer was chosen;
  // tests put their own here.
  std::function<bool(QWidget* owner)> PrinterDialog;

  void CmbComm_Click();
  void cmdStdset_Click();
  void cmbFonts_Click();
  void cmdPrinterDEFSET_Click();
  void cmdPathSet_Click(int index);
  void cmdOkcansel_Click(int index);

  SysForm Form() const;

private:
  // Tells why OK cannot store the path and puts the cursor on its box.
  void refusePath(const SysPathRefusal& refused);
};

// Opens the dialog modally at a tab (-1: the first).
void ShowSystemSet(QWidget* parent, int tab = -1);
