#pragma once
// The correction classes dialog: edits the route's classes and the cut and fill correction
// switches in a grid that is the only working copy until OK.
#include "entry/KubSet.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class SsGrid;

class frmKubset : public QDialog {
  Q_OBJECT
public:
  explicit frmKubset(QWidget* parent = nullptr);

  SsGrid* ss; // classes, columns as KubCol
  QGroupBox* fraHosShu;
  std::array<QCheckBox*, 2> chkHosShu; // 0 cut correction, 1 fill correction
  QLabel* lblcaption;
  std::array<QPushButton*, 2> cmdAddDel;
  std::array<QPushButton*, 2> cmdOkCancel;

  void chkHosShu_MouseUp(int index);
  void cmdAddDel_Click(int index);
  void cmdOkCancel_Click(int index);
  // Backfill cells: a check box on cut rows, a blank grey read-only cell on fill rows.
  void ss_Change();

  std::vector<KubRow> Rows() const;

private:
  Long filled_ = 0;         // classes when the grid was filled
  bool hadBackfill_ = false; // a class carried the backfill mark then
};

void ShowKubset(QWidget* parent);
