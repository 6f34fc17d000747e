#pragma once
// The coordinate monitor "読み取りﾓﾆﾀｰ": the strokes of the station and item side being read,
// drawn on picMon, and the reading position in its status bar. While it is loaded the monitor
// command of the main window carries its check mark, station insert and delete are off and
// the digitizer menu is on; closing it closes the digitizer's port, which ends the reading.
#include "entry/ui/EntryForm.h"

class MonPicture;
class QStatusBar;

class frmMonitor : public EntryForm {
  Q_OBJECT
public:
  explicit frmMonitor(QWidget* parent = nullptr);

  MonPicture* picMon;
  QStatusBar* sbar;

  // The caption from the drawing scales: "座標モニター (X:1/" & XSCALE & " Y:1/" & YSCALE & ")".
  void ShowState();
  // The rectangle kept in "QxWinMok", section "MonitWin".
  void SetMonitorWin();
  void SaveMonitorWin();

  void Form_Load() override;
  void Form_Unload() override;
  // Every close: pending station edits are saved and the port is closed.
  void Form_QueryUnload();
  // Keeps the window at least 1000 twips high and draws the current figure afresh.
  void Form_Resize();
  void picMon_MouseDown(int button, int shift, double x, double y);
  void picMon_MouseMove(int buttons, int shift, double x, double y);

protected:
  SsGrid* focusGrid() const override { return nullptr; }
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

// The monitor window, loaded on first use.
frmMonitor& MonitorWin();
// The monitor window when it is loaded, else null.
frmMonitor* MonitorLoaded();
// Closes the monitor when it is loaded (Form_QueryUnload, then Form_Unload).
void UnloadMonitor();

// Fills the hooks through which the route loading, the File menu, the main window's menus
// and the station and area windows reach the monitor, the stroke files, the figure
// measurement and the reading state.
void InstallMonitor();
