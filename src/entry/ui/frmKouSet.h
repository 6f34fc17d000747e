#pragma once
// The items dialog: edits the route's items (names, kind, class, decimals and, through the
// output-order dialog, their orders) in a grid that is the only working copy until OK.
#include "entry/KouSet.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QStatusBar;
class SsGrid;

class frmKouSet : public QDialog {
  Q_OBJECT
public:
  explicit frmKouSet(QWidget* parent = nullptr);

  // -1 opens the output-order dialog as soon as the dialog is shown.
  static inline Integer OutSetFlg = 0;

  SsGrid* ss;    // items, columns as KouCol
  SsGrid* sskub; // the route's classes, read-only
  QGroupBox* fraKub;
  QCheckBox* chkDanKkou;
  std::array<QPushButton*, 2> cmdAddDel;   // 0 add, 1 delete
  QPushButton* cmdKjset;
  std::array<QPushButton*, 2> cmdOkCancel; // 0 OK, 1 Cancel
  QStatusBar* sbar;

  // Fills the grid and the digits box from the route.
  void SetKou();
  void chkDanKkou_Click();
  void cmdAddDel_Click(int index);
  void cmdKjset_Click();
  void cmdOkCancel_Click(int index);
  void ss_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);

  // The grid's rows as the items OK makes of them.
  std::vector<KouRow> Rows() const;

  void done(int result) override; // Form_Unload: the rectangle is kept

protected:
  void showEvent(QShowEvent* event) override;

private:
  void SetKouWin();
  void SaveKouWin();
  void Kub_Sheet_Set();
  void enableRowButtons();
  bool shown_ = false;
};

// Opens the items dialog modally; a request while it is open opens nothing.
void ShowKouSet(QWidget* parent);
