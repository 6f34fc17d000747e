#pragma once
// The movement station window "測点・土量": one row per station with its names, single
// distance, radius, class volumes, surplus and shortage. Its active row is the current
// station of movement mode; moving it refreshes the item window, the operations list and the
// surplus and shortage window. No-move boundaries are red lines; dragging a surplus cell
// onto another station proposes a move.
#include "entry/ui/EntryForm.h"

#include <optional>

class QStatusBar;
class SsGrid;

class frmsok : public EntryForm {
  Q_OBJECT
public:
  explicit frmsok(QWidget* parent = nullptr);

  SsGrid* ss;
  QStatusBar* sbar;

  void ss3_settei();
  void GetSokWindow();
  void SaveSokWindow();
  // Empties the grid and writes the station rows; true.
  bool setsok();
  void Refresh_Sheet(std::optional<Long> first = std::nullopt, std::optional<Long> last = std::nullopt);
  void JogaiView();
  // Rows of stations that take no part hidden (the rows beyond the last station too).
  void RowHeights();
  // Class columns, one per class-list position (a position without a named class keeps a
  // blank, hidden column), then the balance columns.
  void Sok_Window_Set();
  void Kub_Data_set();
  void Set_ZanFusRui();
  void ViewCol();
  // No-move boundary lines.
  void Keisen_Set();
  void IdoKeisen(Long s);
  void KeisenClear();
  // The views of the current station.
  void Kou_Data_set();
  void SelRowShow(bool flag);
  void Naiyo_Hyoji(Long s);
  void ss_KeyUp(int keyCode = 13, int shift = 0);
  void ss_MouseUp(int button);
  void ss_DblClick(int col, int row);
  void ss_MouseDown(int button, int x, int y);
  void ss_DragDropBlock(int col, int row, int newCol, int newRow);

  // The surplus and shortage columns.
  int zanCol() const;
  int fusCol() const;

  void Form_Load() override;
  void Form_Unload() override;

protected:
  SsGrid* focusGrid() const override;
};
