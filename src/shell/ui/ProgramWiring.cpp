/*
 * Installs the program's parts in two stages, split by whether the main window must exist. The
 * first stage fills in dialogs, output, sheets and movement hooks without a window. The second
 * takes the built window and joins the entry and movement windows to it, then adds the monitor and
 * the reading.
 */
#include "shell/ui/ProgramWiring.h"

#include "digitizer/monitor/ui/frmMonitor.h"
#include "digitizer/reading/ui/DigiReadStart.h"
#include "entry/ui/frmRosSet.h"
#include "movement/IdoInstall.h"
#include "output/ui/QtPrinting.h"
#include "route/common/ui/QtDialogs.h"
#include "route/common/ui/WinPlace.h"
#include "route/ui/frmPcFile.h"
#include "sheets/accumulation/DskOutput.h"
#include "sheets/centroid/JdorPrint.h"
#include "sheets/centroid/ui/frmJusinSet.h"
#include "sheets/coordinates/ZltJskEntry.h"
#include "sheets/masscurve/McvOutput.h"
#include "sheets/masscurve/ui/frmSetPlot.h"
#include "sheets/movement/IKeiOut.h"
#include "sheets/movement/ISyuOut.h"
#include "sheets/movement/IdoMcvPrev.h"
#include "sheets/movement/IMcvPrn.h"
#include "shell/ui/EntryWiring.h"
#include "shell/ui/IdoWiring.h"
#include "volume/calc_sheet/DorPrintOut.h"
#include "volume/data_list/DatSheet.h"
#include "volume/summary/DrsSheet.h"

// Runs before the main window is constructed, so a part that needs the window belongs in
// InstallMainWindowParts.
void InstallProgramParts() {
  WatchKeys();
  InstallQtDialogs();
  InstallOutputUi();
  Dat_Install();
  Dor_InstallEntry();
  Drs_Install();
  Dsk_Install();
  Mcv_Install();
  SetPlot_Install();
  Jdor_Install();
  JusinSet_Install();
  ZltJsk_Install();
  InstallImportHooks();
  InstallCondDialogs();
  Ido_InstallHooks();
  IKei_Install();
  ISyu_Install();
  IdoMcv_Install();
  IMcv_Install();
}

// Must run before the main window loads or the title window is shown. Entry wiring connects to
// aboutToQuit before movement wiring, and Qt calls slots in connection order, so the entry windows
// unload first.
void InstallMainWindowParts(mfmMain& window) {
  InstallEntryWindows(window);
  InstallIdoWiring(window);
  InstallMonitor();
  InstallReading();
}
