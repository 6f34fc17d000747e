#pragma once
// The operations list "移動内容": the movement operations of the current station, one per
// row. Double click fixes or changes, Delete deletes, Page Up / Page Down step the station.
#include "entry/ui/EntryForm.h"

class QStatusBar;
class SsGrid;

class frmnaiyo : public EntryForm {
  Q_OBJECT
public:
  explicit frmnaiyo(QWidget* parent = nullptr);

  SsGrid* ss;
  QStatusBar* sbar;

  void NaiSheetSet();
  void GetNaiWindow();
  void SaveNaiWindow();
  void ss_DblClick(int col, int row);
  void ss_KeyUp(int keyCode, int shift);
  void ss_MouseDown(int button, int x, int y);

  void Form_Load() override;
  void Form_Unload() override;

protected:
  SsGrid* focusGrid() const override;
};
