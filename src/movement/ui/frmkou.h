#pragma once
// The movement item window "移動項目": one row per item of the movement order with its volume
// and lateral centroid at the current station (written by the station window).
#include "entry/ui/EntryForm.h"

class QStatusBar;
class SsGrid;

class frmkou : public EntryForm {
  Q_OBJECT
public:
  explicit frmkou(QWidget* parent = nullptr);

  SsGrid* ss;
  QStatusBar* sbar;

  void KouGridHead();
  void Kou_Window_Set();
  void GetKouWindow();
  void SaveKouWindow();
  void ViewCol();
  void ss_DblClick(int col, int row);

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;

protected:
  SsGrid* focusGrid() const override;
};
