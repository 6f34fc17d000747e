#include "digitizer/DigiState.h"
#include "digitizer/MonSurface.h"
#include "digitizer/device/QtDigiLine.h"
#include "digitizer/measure/Jusin.h"
#include "digitizer/monitor/MonRedraw.h"
#include "digitizer/monitor/MonScale.h"
#include "digitizer/monitor/StrokeFile.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "entry/ui/EntryHooks.h"
#include "route/RosHooks.h"
#include "hooks/MenuHooks.h"
#include "hooks/ShellHooks.h"

#include <QStatusBar>

namespace {

// The monitor follows a station or row chosen in the station or area window: counters back
// to the start of the item side, the figure fitted and drawn afresh.
void follow(Long station, std::optional<Long> row) {
  DigiStateRec& digi = Digi();
  digi.DigiSokNo = station;
  if (row) digi.DigiKouRow = *row;
  digi.DigiStrokeNo = 0;
  digi.DigiPtNo = 0;
  digi.DigiPtLeftOut = false;
  Mon_ScaleReset();
  Mon_Redraw(digi.DigiSokNo, digi.DigiKouRow, true);
}

} // namespace

void InstallMonitor() {
  // The port's operations live as long as the station window's port.
  EntryHook().DigiPortAttach = [](QSerialPort* port) { new DigiPortAdapter(port); };
  RosHooks& r = Hooks();
  r.LoadZahyo = [](RosData& ros, const QString& path, int side) { return LoadZahyo(ros, path, Integer(side)); };
  r.StrokesLoaded = StrokesLoaded;
  r.UnloadMonitor = UnloadMonitor;
  // A committed read or import starts without digitized points and with the road centre at
  // the origin, so centroids recomputed from its stroke files use no centre of an earlier reading.
  r.ClearDigiEdited = [] {
    DigiStateRec& digi = Digi();
    digi.DigiEdited = 0;
    digi.CenterX = 0;
    digi.CenterY = 0;
    digi.CenterH = 0;
  };
  // Centroids of a route being loaded, as ClearDigiEdited leaves the centre.
  r.Jusin_Calc = [](RosData& ros) { Jusin_Calc(ros, DigiStateRec{}, 1, nullptr); };

  ShellHooks& s = Shell();
  s.MonitorShow = [] { MonitorWin().showWindow(); };
  s.SaveZahyo = [](const QString& path, int side, FilesTogether& together) {
    return SaveZahyo(Ros(), path, Integer(side), &together);
  };

  MenuHook().SetDigiSetMode = [](const QString& mode) { Digi().DigiSetMode = mode; };

  EntryHooks& e = EntryHook();
  // The status line names the station the reading moved to, whichever window moved it.
  e.DigiToStation = [](Long station) {
    follow(station, std::nullopt);
    Digi().DigiSetMode = QStringLiteral("SET");
    Mon_StatusSet();
  };
  e.DigiToItem = [](Long station, Long row, const QString& status) {
    follow(station, row);
    MonitorWin().sbar->showMessage(status);
  };
  e.MonStatusSet = [] { Mon_StatusSet(); };
  e.MonFocus = [] { MonitorWin().SetFocus(); };
  e.MonClear = [] {
    if (MonSurface* pic = Digi().MonPic) pic->Cls();
  };

  DigiWin().MonStatus = [](const QString& text) { MonitorWin().sbar->showMessage(text); };
}
