#pragma once
// The station-name palette "測点名ﾊﾟﾚｯﾄ": the function keys and the prefix assigned to each.
// A click writes the prefix into the name-prefix column of the station window's current row.
#include "entry/ui/EntryForm.h"

class SsGrid;

class frmSkmPalet : public EntryForm {
  Q_OBJECT
public:
  explicit frmSkmPalet(QWidget* parent = nullptr);

  SsGrid* ss;

  // Rebuilds the rows from the route's prefixes.
  void palstrset();
  void SaveSkmPalWin();
  void SetSkmPalWin();
  // A click on a row (also function key n in the station window: column 1, row n).
  void SS_Click(int col, int row);

  void Form_Load() override;
  void Form_Unload() override;

protected:
  SsGrid* focusGrid() const override;
  void closeEvent(QCloseEvent* event) override;
};
