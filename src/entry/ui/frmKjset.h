#pragma once
// The output-order dialog: the items' order in the area window, on each sheet and in the
// movement calculation, edited on the items dialog's grid (columns 2, 4 and 8 to 17).
#include "entry/Kjset.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;
class SsGrid;

class frmKjset : public QDialog {
  Q_OBJECT
public:
  // kouGrid is the items dialog's grid; OK writes its order columns.
  frmKjset(SsGrid* kouGrid, QWidget* parent = nullptr);
  ~frmKjset() override;

  std::array<SsGrid*, 2> ss;          // 0 item list, 1 order grid
  std::array<QLabel*, 2> lblkjset;
  std::array<QPushButton*, 5> cmdFunc; // blank, clear all, up, down, delete
  QCheckBox* chkSync_Mencho;
  std::array<QPushButton*, 2> cmdOkCancel;
  QStatusBar* sbar;

  int KjCurSheet = 0;
  const KjOrder& order() const { return *order_; }

  void ss_Click(int index, int col, int row);
  void cmdFunc_Click(int index);
  void chkSync_Mencho_Click();
  void cmdOkCancel_Click(int index);

  void done(int result) override; // Form_Unload: the rectangle is kept

private:
  void KjSheetSet();
  void KjUsedMark();
  void render();
  void activate(int row);

  SsGrid* kou_;
  std::unique_ptr<KjOrder> order_;
};
