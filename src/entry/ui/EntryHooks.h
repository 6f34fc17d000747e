#pragma once
// Calls from the data-entry windows into the main window, the dialogs of other parts, the
// coordinate monitor and the digitizer reading. The main window and those subsystems fill
// the entries; an empty entry does nothing (a check mark reads as the window's visibility).
// The status text, the monitor's check mark and the hourglass are the route's hooks
// (Hooks().ShowState, MonitorMenuChecked, BusyCursor); the area window's check mark is
// cleared through the shell's hook (Shell().MenchoUncheck).
#include "route/RosData.h"

#include <QPoint>
#include <QString>
#include <functional>

class QSerialPort;
class QWidget;

struct EntryHooks {
  // Main window (mfmMain).
  std::function<void(QWidget*)> Place;          // puts a newly created window into the MDI area
  std::function<void(QWidget*)> FormActivated;  // ActiveFrm = the window, then mnuSoku_change
  std::function<bool()> MenchoChecked;          // mnuWin_Mencho is ticked
  std::function<bool()> PaletteChecked;         // mnuView_SkmPalet is ticked
  std::function<void()> PaletteToggle;          // mnuView_SkmPalet_Click
  std::function<void(bool)> SokuCommands;       // enables the station-dependent commands
  std::function<void(const QPoint&)> PopupSokuMenu; // the station menu at a screen point
  // Dialogs of other parts, shown modally.
  std::function<void(int)> ShowIpset;           // input settings on a tab (0, 1 or 2)
  std::function<void()> ShowKouSet;             // items dialog
  // Coordinate monitor (frmMonitor) and digitizer reading.
  std::function<void(Long)> DigiToStation;      // DigiSokNo = station, redraw, counters and mode reset
  std::function<void(Long, Long, const QString&)> DigiToItem; // station, area row, status text
  std::function<void()> MonStatusSet;           // Mon_StatusSet
  std::function<void(int, int)> MonKeyUp;       // frmMonitor.picmon_KeyUp(key, shift)
  std::function<void()> MonFocus;               // picMon takes the focus
  std::function<void()> MonClear;               // MonPic is cleared
  std::function<void(QSerialPort*)> DigiPortAttach; // the digitizer reads through the station window's port
};

// The hooks of the running program.
EntryHooks& EntryHook();
