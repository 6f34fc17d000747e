/*
 * Starts a digitizer reading and ties the reading commands to the windows, the port and the
 * monitor's keys. InstallReading must run first, as it installs the grid and fills the hooks.
 * Digi_ReadStart then goes through checks and dialogs, sets the reading position, loads the
 * monitor and reopens the port. A check or dialog that does not succeed ends the start before this
 * function touches the port.
 */
#include "digitizer/reading/ui/DigiReadStart.h"

#include "digitizer/DigiPort.h"
#include "digitizer/DigiState.h"
#include "digitizer/device/DigiSerial.h"
#include "digitizer/monitor/MonScale.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "digitizer/reading/DigiCommand.h"
#include "digitizer/reading/DigiDataIn.h"
#include "digitizer/reading/DigiGrid.h"
#include "digitizer/reading/MonKeys.h"
#include "digitizer/reading/ui/frmCenter.h"
#include "digitizer/reading/ui/frmKmSet.h"
#include "digitizer/reading/ui/frmSkset.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSokKyo.h"
#include "output/ui/frmPrintOut.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/SsCell.h"
#include "route/common/ui/SsGrid.h"
#include "hooks/DigiMainHooks.h"
#include "hooks/MenuHooks.h"

#include <QApplication>
#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("座標読み取り");

// The area window's grid and the station window's change of station.
class AreaGrid : public DigiGrid {
public:
  Long Rows() const override { return MenchoWin().ss->MaxRows(); }
  QString Cell(Long row, int col) const override { return SsGetCell(*MenchoWin().ss, int(row), col).toString(); }
  void SetCell(Long row, int col, const QString& text) override { SsSetText(*MenchoWin().ss, int(row), col, text); }
  // The leading :: picks the free function; without it the method would call itself endlessly.
  void SetActCell(Long station, Long row) override { ::SetActCell(station, row); }
  void Sokcng() override { SokKyoWin().Sokcng(true); }
};

void uncheck() { CallHook(DigiMain().MonitorCheck, false); }

// Stations are tested first, so a route with neither stations nor items gets only the station
// message. Success also guarantees at least one grid row, which the clamp in setPosition relies
// on.
bool stationsAndItems() {
  QStringList text;
  if (Ros().SOKCNT <= 0)
    text = {QStringLiteral("この路線にはまだ測点がありません"), QStringLiteral("測点を入力して下さい")};
  else if (MenchoWin().ss->MaxRows() <= 0)
    text = {QStringLiteral("読み取るための項目が設定されていません"), QStringLiteral("使用する項目を設定して下さい")};
  else
    return true;
  MsgBox(text, MsgIcon::Critical, MsgButtons::Ok, kCaption);
  uncheck();
  CallHook(MenuHook().ShowKouSet);
  MenchoWin().SetFocus();
  return false;
}

// Until the digitizer is switched on and a model chosen; a DIGIUSE other than 1 counts as off.
// False when the user cancels (or the dialog that would change the setting is missing).
bool digitizerChosen() {
  // Both settings are read again on every pass because the dialogs can change them: with the
  // device off and no model chosen, one pass switches it on and a later one can ask for the model.
  for (;;) {
    const bool on = Ros().DIGIUSE == 1;
    if (on && Prog().DigiType != u"なし") return true;
    QStringList question;
    if (!on)
      question = {QStringLiteral("「座標読み取り装置を使用しない」設定になっています"), QString(),
                  QStringLiteral("「使用する」設定に変更します")};
    else
      question = {QStringLiteral("座標読み取り装置が指定されていません"), QString(),
                  QStringLiteral("座標読取り装置を設定して下さい")};
    if (MsgBox(question, MsgIcon::Information, MsgButtons::OkCancel, kCaption) != MsgAnswer::Ok) {
      uncheck();
      return false;
    }
    if (!on) {
      Ros().DIGIUSE = 1;
      if (!EntryHook().ShowIpset) return false;
      EntryHook().ShowIpset(3);
    } else {
      // Without this dialog the model could not change here and the same question would come back
      // forever, so the start ends.
      if (!PrintOutHooks().ShowSystemSet) return false;
      PrintOutHooks().ShowSystemSet(QApplication::activeWindow(), 1);
    }
  }
}

// The reading starts at the active cells; on the entry row after the last station it starts
// at station 1, which the area window then shows.
void setPosition(DigiGrid& grid) {
  const RosData& ros = Ros();
  DigiStateRec& digi = Digi();
  const Long active = SokKyoWin().ss->ActiveRow();
  const Long rows = grid.Rows();
  // With 5 stations, active row 6 is the entry row and gives station 1, while row 5 is kept.
  digi.DigiSokNo = active >= 1 && active <= ros.SOKCNT ? active : 1;
  digi.DigiKouRow = std::clamp<Long>(MenchoWin().ss->ActiveRow(), 1, rows);
  digi.DigiStrokeNo = 0;
  digi.DigiPtNo = 0;
  digi.DigiPtLeftOut = false;
  digi.DigiSokMax = ros.SOKCNT;
  KouMap_Set();
  digi.DigiSetMode = QStringLiteral("SET");
  // The grids move only when the station was replaced. SetActCell comes first because Sokcng
  // compares the active station row with the station the area grid shows.
  if (digi.DigiSokNo != active) {
    grid.SetActCell(digi.DigiSokNo, digi.DigiKouRow);
    grid.Sokcng();
  }
}

} // namespace

void Digi_ReadStart() {
  if (!stationsAndItems() || !digitizerChosen()) return;
  const QString scale = ShowSkset();
  if (scale == u"CANCEL") uncheck();
  if (scale != u"OK") return;
  DigiStateRec& digi = Digi();
  // Cosine 1 and sine 0 mean no rotation, so a tilt from an earlier reading does not carry over
  // when the tilt dialog is skipped below.
  digi.DigiCos = 1;
  digi.DigiSin = 0;
  digi.DigiDropped = 0;
  // Areas and lengths do not depend on a rotation; centroids and unequal scales do.
  if (Ros().XSCALE != Ros().YSCALE || Ros().JUKEI != 0) {
    // Equal scales with JUKEI 0 skip this dialog; scales of 100 and 200, or JUKEI 1, bring it up.
    if (ShowKmSet() == u"CANCEL") {
      uncheck();
      CallHook(DigiMain().DigiKeyHide);
      return;
    }
  }
  // The position is set before the monitor loads, because a resize during or after loading draws
  // the station and row held in the reading state.
  if (DigiGrid* grid = ReadingGrid()) setPosition(*grid);
  frmMonitor& monitor = MonitorWin();
  Mon_ScaleReset();
  // Mode 0 sends records to the reading commands. It is set before the port opens, so the first
  // record is not taken for a tilt or centre point.
  digi.DigiMode = 0;
  // A port left open by an earlier reading is released before it is opened again.
  DigiPortRun(DigiPort().DigiClose);
  DigiPortRun(DigiPort().DigiOpen);
  // Only -1 counts as open; otherwise the device is not initialised and the monitor is not shown
  // from here.
  if (digi.DigiPortOK != -1) return;
  DigiPortRun(DigiPort().DigiInit);
  monitor.showWindow();
}

void InstallReading() {
  // Static because ReadingGrid keeps only the address, which must stay valid after this function
  // returns.
  static AreaGrid grid;
  ReadingGrid() = &grid;
  DigiSerialHook().Digi_DataIn = Digi_DataIn;
  // Losing the port cancels a loaded tilt or centre dialog, which would otherwise wait for a point
  // that cannot arrive; with neither loaded the hook is empty and nothing happens.
  DigiSerialHook().Digi_PortLost = [] { CallHook(DigiSetupHook().SetupCancel); };
  MenuHooks& m = MenuHook();
  m.Digi_ReadStart = Digi_ReadStart;
  m.ShowSkset = ShowSkset;
  // The lambda drops the dialog's answer, which only Digi_ReadStart tests.
  m.ShowKmSet = [] { ShowKmSet(); };
  m.ShowCenter = ShowCenter;
  EntryHook().MonKeyUp = [](int key, int shift) {
    const MonKeyAction action = MonKey(key);
    if (action.kind == MonKeyAction::Grid) {
      // MenchoLoaded is used so that a key press does not load the area window; while it is not
      // loaded, the key is dropped.
      if (frmMencho* m = MenchoLoaded()) m->ss_KeyDown(key, shift);
    } else if (action.kind == MonKeyAction::Command) {
      Digi_Command(action.command);
    }
  };
}
