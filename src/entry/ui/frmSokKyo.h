#pragma once
// The station window "測点･距離": one grid row per station with its two name parts and its
// two distances, and an entry row below the last station. Every closed cell editor is
// stored into the route at once; the area window follows the station under the cursor.
#include "entry/ui/EntryForm.h"

#include <optional>

class QSerialPort;
class QStatusBar;
class SsGrid;

class frmSokKyo : public EntryForm {
  Q_OBJECT
public:
  explicit frmSokKyo(QWidget* parent = nullptr);

  SsGrid* ss;
  QStatusBar* sbar;
  QSerialPort* Commdigi; // the digitizer's port, driven by the digitizer reading

  Long EditRow = 0;       // row of the cell whose editor last opened or closed
  Integer LastKeyCode = 0; // last key pressed in the grid

  // Counts the entry row as a station when the cursor is on it and it is complete.
  bool AddRow();
  // Locks and greys the column groups that the input switches close.
  void IpProtect();
  // Clears, greys and disables the area window's grid, its caption naming no station; this
  // window takes the focus.
  void mencho_Gray();
  // Rewrites station rows from the route (never the entry row).
  void Refresh_Sheet(std::optional<Long> r1 = std::nullopt, std::optional<Long> r2 = std::nullopt);
  // The grid holds no pending edit: nothing to do, false.
  bool SaveSok();
  void Sdset(Long row, int col, const QString& text);
  QString Sdget(Long row, int col) const;
  // Enables the station-dependent commands of the main window when there are stations.
  void sokudflg();
  // Refills the whole grid from the route; false.
  bool setsok();
  void SaveSokWin();
  void SetSokWin();
  // Inserting and deleting or blanking the selected stations (the station menu).
  void Insert_AddLine();
  void Insert_DelLine();
  // Recomputes the distances that are not typed for the stations 1 to lastRow.
  void CalAuto(Long lastRow);
  void ss_KeyDown(int& keyCode, int shift);
  void ss_KeyUp(int& keyCode, int shift);
  // Puts the area window on the station under the cursor, and the monitor with it unless the
  // reading itself moved the cursor (byReading).
  void Sokcng(bool byReading = false);
  // Marks (mode 0) or clears (mode 1) the exclusion of the selected stations.
  void JogaiSet(Integer mode);
  // Writes every station's row header: "(n)" when excluded, else n.
  void Jogai_Disp();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;

protected:
  SsGrid* focusGrid() const override;
  void closeEvent(QCloseEvent* event) override;

private:
  void ss_Change();
  void ss_Click(int col, int row);
  void ss_DblClick(int col, int row);
  void ss_ColWidthChange(int col1, int col2);
  void ss_EditMode(int col, int row, int mode, bool changeMade, int endKey);
  void ss_MouseDown(int button, int shift, int x, int y);
  void editOpened(int col, int row);
  void editClosed(int col, int row, int endKey);
  void putBack(Long row, int col);
  void enterMove(Long row, int col, bool signSplit);
  void showCells(const QList<std::pair<Long, int>>& cells);
  void commitMencho();
  // The area window's caption follows a station renamed or counted here.
  void menchoCaption();
  void menchoEnable();
  void menchoToStation(bool gray);
  std::pair<Long, Long> selectedRows() const;
  struct LinesAsked {
    Long first, last, n;
    Integer opt;
  };
  std::optional<LinesAsked> askLines(Integer mode);
  void showLines(Long from, const QStringList& entry);
  void linesDone();
  QStringList entryTexts() const;
  void setEntryTexts(const QStringList& texts);

  std::optional<std::pair<Long, int>> defaultStored_; // the cell whose opening stored a default
};
