#pragma once
#include "route/RosData.h"
#include "route/common/ui/ElidedLabel.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class SsGrid;

// Services of other windows the output dialog uses, each filled by the window that provides
// it; an empty one does nothing.
struct PrintOutUiHooks {
  std::function<bool()> QuickMenuShown;          // the quick menu is shown (its menu item ticked)
  std::function<void(bool active)> SetQuickMenuActive; // enabled and topmost, or disabled and not
  std::function<void(QWidget* owner, int tab)> ShowSystemSet; // system settings, tab 2 or 3 in front
};
PrintOutUiHooks& PrintOutHooks();

// The output dialog: chooses one sheet of the current mode, its stations, items, classes,
// initial values and text-output counts, and runs it to the printer, the preview, a text
// file or DXF files. Modeless and on top; the main window stays disabled while it is open.
class frmPrintOut : public QDialog {
  Q_OBJECT
public:
  explicit frmPrintOut(QWidget* mainWindow);

  Integer CurSheetNo = 0;

  QTabWidget* SSTab1;
  QListWidget* lstPrintout;
  QGroupBox* fraPout;
  std::array<QComboBox*, 2> cmbPout;
  QGroupBox* FraDsk;
  std::array<QLineEdit*, 2> txtdkset;
  QPushButton* cmdoptKeiset;
  QCheckBox* chkJusin_Type;
  SsGrid* ssorg;
  SsGrid* ssud;
  std::array<QPushButton*, 3> cmdAddDel;
  std::array<QPushButton*, 2> cmdUpDown;
  SsGrid* sskub;
  QGroupBox* Frame1;
  SsGrid* ssKub_l;
  std::array<QLabel*, 2> Label1;
  std::array<QLineEdit*, 2> txtCnt;
  ElidedLabel* lblOuttxt; // the text file last written, shortened in its middle
  QLabel* lblMessage;
  QCheckBox* chkOpenfile;
  QGroupBox* fraPrFnTx;
  std::array<QLabel*, 4> lblPfx;
  std::array<ElidedLabel*, 4> PrFnTx;
  QPushButton* cmdOpt;
  std::array<QPushButton*, 4> cmdOkCancel;

  // The station of each entry of the station lists.
  const std::vector<Long>& listedStations() const { return listed_; }

  void savePno(Integer sheet);
  void lstPrintout_Click();
  void SSTab1_Click();
  void cmdAddDel_Click(int index);
  void cmdUpDown_Click(int index);
  void cmdOpt_Click();
  void cmdoptKeiset_Click();
  void cmdOkCancel_Click(int index);

protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

private:
  void Form_Load();
  void OutKou_Sheet_Set(Integer sheet);
  void OutTab_Set(Integer sheet);
  void OutKub_Sheet_Set();
  void TxtOpt_Disp();
  void showSettingRows(bool printer);
  QString printerText(Integer sheet) const;
  void askPrinter();
  void showPrinter();
  std::vector<Long> chosenItems() const;
  void appendRow(Long item);
  void runSheet(int index, Integer sheet);

  QPointer<QWidget> main_;
  std::vector<Long> listed_;
  QString printer_;      // the program's printer, as the print system last said
  bool asking_ = false;  // the print system is being asked about its printers
};

// The print command of the main window: refuses a route without stations, otherwise
// disables the main window and shows the output dialog (one at a time).
frmPrintOut* OpenPrintOut(QWidget* mainWindow);
