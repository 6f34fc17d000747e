#pragma once
// Calls from the coordinate monitor and the digitizer devices into the main window: the
// digitizer menu, the station insert and delete commands, the check mark of the monitor
// command and the key-legend strip. The main window fills them; an empty entry does nothing.
#include <QString>
#include <functional>

struct DigiMainHooks {
  std::function<void(bool)> DigiMenuEnabled;        // mnuDigi
  std::function<void(bool)> SokuLineCommands;       // mnuSoku_Addline and mnuSoku_DelLine enabled
  std::function<void(bool)> MonitorCheck;           // check mark of mnuWin_Monitor
  std::function<void(const QString&)> DigiKeyShow;  // picDigiKey shown, lblDigiKey's caption
  std::function<void()> DigiKeyHide;                // picDigiKey hidden
};

// The hooks of the running program.
DigiMainHooks& DigiMain();
