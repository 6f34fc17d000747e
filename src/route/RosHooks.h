#pragma once
// Calls from the route's file and loading code into the windows and subsystems that own the
// screen (main window, station and area windows, monitor, digitizer, movement calculation,
// imports). Each window fills its entries when it is created; an empty entry does nothing,
// so the route code runs unchanged without windows.
#include <QString>
#include <functional>

struct RosData;

// What the stroke file reader gives for a file read to its end with lines in it that went
// nowhere (before any station, past the route's stations or items, an X part without its Y
// part): the strokes read are in the route, but the route does not hold the whole file.
inline constexpr int kStrokesPassedOver = -2;
// What it gives for a file over its budget, with nothing read: the route's load names it in a
// warning, its strokes left out.
inline constexpr int kStrokesOverBudget = -1;

struct RosHooks {
  // Main window (mfmMain).
  std::function<void(const QString&)> ShowState;   // status-bar text; "" clears it
  std::function<void(bool)> EnableMainWindow;      // enabled state
  std::function<void(const QString&)> SetCaption;  // window caption
  std::function<bool()> MonitorMenuChecked;        // mnuWin_Monitor is ticked
  std::function<bool()> SaveCommand;               // mnuFile_Save_Click: true when written
  std::function<bool(const QString&)> LoadDefFile; // a basic-condition file as a new route; false when not read
  std::function<void(bool)> BusyCursor;            // hourglass pointer on/off
  std::function<void()> Beep;
  // The windows show the current route afresh (station and area windows, caption): the route
  // put back after a refill that ran out of memory.
  std::function<void()> ShowRoute;
  // Title window of start-up (frmTitle).
  std::function<void()> TitleNotTopmost;
  std::function<void()> UnloadTitle;
  // Station window (frmSokKyo), area window (frmMencho), station-name palette (frmSkmPalet).
  std::function<void(bool)> StationGridVisible;    // frmSokKyo.ss
  std::function<void()> SokSetsok;                 // frmSokKyo.setsok
  std::function<void()> SokSokudflg;               // frmSokKyo.sokudflg
  std::function<void(int)> SokCalAuto;             // frmSokKyo.CalAuto up to the given station
  std::function<void()> SokIpProtect;              // frmSokKyo.IpProtect
  std::function<void()> MenchoIpProtect;           // frmMencho.IpProtect
  std::function<void()> SkmPalstrset;              // frmSkmPalet.palstrset
  // Coordinate monitor and stroke files, figure measurement, digitizer.
  std::function<void()> UnloadMonitor;             // frmMonitor
  // A stroke file read into a route being loaded, value set 1 or 2: 0 when read whole,
  // kStrokesPassedOver when read to its end past lines that went nowhere, kStrokesOverBudget
  // when not read; throws
  // std::bad_alloc when memory runs short.
  std::function<int(RosData&, const QString&, int)> LoadZahyo;
  std::function<void()> StrokesLoaded;             // the loaded route's strokes are in
  // Recomputes every centroid of a route being loaded; throws std::bad_alloc when memory
  // runs short.
  std::function<void(RosData&)> Jusin_Calc;
  std::function<void()> ClearDigiEdited;           // DigiEdited = false
  // Movement calculation.
  std::function<void()> Ido_SagyoClearAll;         // Ido_SagyoClear with every operation
  std::function<void()> Idofuno_Reset;             // frmHuno.Idofuno_Reset
  // Imports.
  std::function<void(const QString&)> OpenPcChooser; // frmPcFile over ListPcRos of a ROSPARA.INI
  std::function<void(const QString&)> ReadSimaFile;
  std::function<void(const QString&)> ReadCsvFile;
};

// The hooks of the running program.
RosHooks& Hooks();

// Calls a hook when it is set.
template <typename F, typename... Args>
void CallHook(const F& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}
