/*
 * Holds the one reading state and the window hooks, and turns the reading position into item
 * lookups, status text and window calls. Functions that take a route and state work on those; the
 * ones without them pass in the running program's.
 */
#include "digitizer/DigiState.h"

#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/Lookups.h"

#include <algorithm>

DigiStateRec& Digi() {
  static DigiStateRec state;
  return state;
}

DigiWinHooks& DigiWin() {
  static DigiWinHooks hooks;
  return hooks;
}

Long KouMapItem(const DigiStateRec& digi, Long row) {
  // Row 0 is refused because element 0 is a filler; an empty map refuses every row.
  if (row < 1 || row >= Long(digi.KouMap.size())) return -1;
  return digi.KouMap[row];
}

void KouMap_Set(const RosData& ros, DigiStateRec& digi, Long rows) {
  if (rows <= 0) {
    MsgBox(QStringLiteral("使用項目が設定されていません「条件(O)」「路線条件(L)」で設定して下さい"), MsgIcon::Critical);
    return;
  }
  rows = std::min<Long>(rows, 32767);
  // One element more than the rows, since rows count from 1: 3 rows give 4 elements.
  digi.KouMap.assign(rows + 1, -1);
  for (Long r = 1; r <= rows; ++r) digi.KouMap[r] = GetKouByPjun(ros, -1, r);
}

std::optional<QString> MonStatusText(const RosData& ros, const DigiStateRec& digi) {
  const Long sok = digi.DigiSokNo;
  const Long kou = KouMapItem(digi, digi.DigiKouRow);
  // Tested against both the count and the vector's size, so a count larger than the vector cannot
  // lead to an index past its end.
  if (sok < 1 || sok > ros.SOKCNT || sok >= Long(ros.SokData.size())) return std::nullopt;
  // A row without an item comes back as -1 and is caught here too.
  if (kou < 1 || kou >= Long(ros.KouData.size())) return std::nullopt;
  const SokRec& s = ros.SokData[sok];
  return SokName_Make(ros, s.NAME1, s.NAME2) + QStringLiteral(" / ") + ros.KouData[kou].KNAME +
         QStringLiteral(" / 断面: ") + QString::number(digi.DigiStrokeNo) + QStringLiteral(" / 座標: ") +
         QString::number(digi.DigiPtNo);
}

void KouMap_Set() {
  // Without a MenchoRows hook the row count is 0, which shows the message and keeps the map.
  KouMap_Set(Ros(), Digi(), DigiWin().MenchoRows ? DigiWin().MenchoRows() : 0);
}

void Mon_StatusSet() {
  if (const auto text = MonStatusText(Ros(), Digi())) CallHook(DigiWin().MonStatus, *text);
}

void SetActCell(Long station, Long row) { CallHook(DigiWin().SetActCell, station, row); }

void DigiPortRun(const std::function<void()>& op) {
  if (op)
    op();
  else
    Digi().DigiPortOK = -1;
}
