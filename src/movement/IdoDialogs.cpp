/*
 * Holds the logic of the movement dialogs on plain form structures, so the windows only show a
 * form and pass choices back. A Load function fills the form from the route, the user's actions
 * alter just the form, and the OK writes to the route. Each OK that changes the route ends in
 * Ido_FinishEdit, so balances and views follow the edit. Operations entered or changed by hand are
 * also marked as fixed, which lets the clearing that spares fixed operations keep them.
 */
#include "movement/IdoDialogs.h"

#include "movement/IdoAuto.h"
#include "movement/IdoCmd.h"
#include "movement/IdoKouVol.h"
#include "movement/IdoSagyo.h"
#include "movement/IdoText.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"

namespace {

Long actCnt(const RosData& ros, Long s) {
  return s >= 1 && s < Long(ros.SokData.size()) ? ros.SokData[size_t(s)].ACTCNT : 0;
}

} // namespace

SagyoForm SagyoLoad(const RosData& ros, const IdoState& st, Long s, Long h) {
  SagyoForm f;
  f.station = s;
  f.op = h;
  f.list = IdoListStations(ros, st);
  f.label = IdoSokEntry(ros, s);
  // With an operation the partner position stays -1 here; SagyoActivate sets it later from the
  // operation's own partner.
  if (const ActRec* op = Ido_Operation(ros, s, h)) {
    f.volume = IdoVolText(ros, op->RYO);
    f.dir = op->ACT == ActSend ? 0 : 1;
  } else {
    f.sel = IdoListPos(ros, st, s);
  }
  return f;
}

void SagyoActivate(const RosData& ros, const IdoState& st, SagyoForm& f) {
  if (f.caption != kSagyoAdd) {
    if (const ActRec* op = Ido_Operation(ros, f.station, f.op)) f.sel = IdoListPos(ros, st, op->SOK);
  } else if (f.DDMode != -1) {
    f.sel = IdoListPos(ros, st, f.station);
  }
}

// Turns the list position, counted from 0, into a station number; a position outside the list
// gives 0, which SagyoOk treats as no partner.
Long SagyoPartner(const SagyoForm& f) {
  return f.sel >= 0 && f.sel < int(f.list.size()) ? f.list[size_t(f.sel)] : 0;
}

bool SagyoOkEnabled(const SagyoForm& f) { return SagyoPartner(f) != f.station; }

QString SagyoPartnerLabel(int dir) { return dir == 0 ? QStringLiteral("移動元") : QStringLiteral("移動先"); }

QString SagyoArrow(int dir) { return dir == 0 ? QStringLiteral("↑") : QStringLiteral("↓"); }

QString SagyoVolumeKeyUp(const QString& text) {
  return IsNumeric(text) && Val(text) >= 0 ? text : QString();
}

DlgEnd SagyoOk(const SagyoForm& f) {
  RosData& ros = Ros();
  const Long s = f.station, d = SagyoPartner(f);
  if (d == s) {
    CallHook(Hooks().Beep);
    return DlgEnd::Closed;
  }
  const double v = Val(f.volume);
  const bool adding = f.caption == kSagyoAdd;
  // No partner chosen (a partner that does not take part): nothing to pair with.
  if (d == 0 || (adding && v == 0)) {
    CallHook(Hooks().Beep);
    return DlgEnd::StayOpen;
  }
  if (adding) {
    Ido_SagyoAdd(ros, s, f.dir == 0 ? ActReceive : ActSend, d, 0, v);
    // The count is read after the add, because it then serves as the number of the new operation,
    // the last in the list.
    Ido_SagyoKotei(ros, s, actCnt(ros, s), -1);
  } else {
    if (!Ido_Operation(ros, s, f.op)) return DlgEnd::Closed;
    // The kind is passed as 0, so the form's direction has no effect on a change.
    Ido_SagyoChg(ros, s, f.op, 0, d, 0, v);
    Ido_SagyoKotei(ros, s, f.op, -1);
  }
  Ido_FinishEdit();
  return DlgEnd::Done;
}

// Only the minus sign goes, so "-12" becomes "12"; other text stays and is read by Val at OK.
QString JS1VolumeKeyUp(const QString& text) {
  QString t = text;
  return t.remove(QLatin1Char('-'));
}

DlgEnd JS1Ok(const JS1Form& f) {
  RosData& ros = Ros();
  const Long s = f.station;
  const double v = Val(f.volume);
  // The kind's column count decides: with kind 0 and KIRIKJCNT 0 the dialog closes, while with
  // KIRIKJCNT 2 it stays open for another volume.
  if (v == 0) {
    if ((f.kind == 0 && ros.KIRIKJCNT == 0) || (f.kind == 1 && ros.MORIKJCNT == 0)) {
      CallHook(IdoWin().Naiyo_Hyoji, s);
      return DlgEnd::Closed;
    }
    return DlgEnd::StayOpen;
  }
  const Integer k = f.kind == 0 ? ActNetFill : ActWaste;
  Long n = 0;
  if (f.caption == kJS1Chg) {
    if (!Ido_Operation(ros, s, f.op)) return DlgEnd::Closed;
    Ido_SagyoChg(ros, s, f.op, k, 0, 0, v, QStringLiteral("0"));
    n = f.op;
  } else {
    Ido_SagyoAdd(ros, s, k, 0, 0, v, QStringLiteral("0"));
    n = actCnt(ros, s);
  }
  // n is the edited operation for a change and the last one for an addition, so one call marks
  // either as fixed.
  Ido_SagyoKotei(ros, s, n, -1);
  CallHook(IdoWin().Naiyo_Hyoji, s);
  Ido_FinishEdit();
  return DlgEnd::Done;
}

HunoForm HunoLoad(const RosData& ros, const IdoState& st, Long current) {
  HunoForm f;
  f.list = IdoListStations(ros, st);
  for (Long i : f.list) f.entries << IdoSokEntry(ros, i);
  // The row's id follows PLSOUT, and HunoOk must decode it the same way. With a usable list of 3,
  // 7, 12, station 7 is stored as 2 unless PLSOUT is 1, when it is stored as 7.
  for (Long i = 1; i <= ros.SOKCNT && i < Long(ros.SokData.size()); ++i)
    if (ros.SokData[size_t(i)].IDOFUNO == -1)
      f.rows.push_back({IdoSokEntry(ros, i), ros.DSK_PRN.PLSOUT == 1 ? i : Ido_NoKuiIndex(st, i)});
  f.sel = IdoListPos(ros, st, current);
  f.active = f.rows.empty() ? 0 : 1;
  return f;
}

bool HunoAdd(HunoForm& f) {
  if (f.sel < 0 || f.sel >= int(f.list.size())) {
    MsgBox(QStringLiteral("移動不能境界の前点を指示して下さい"), MsgIcon::Exclamation, MsgButtons::Ok,
           QStringLiteral("移動不能境界"));
    return false;
  }
  // The position counts from 0 and ids from 1, so the first entry gets id 1.
  f.rows.push_back({f.entries[f.sel], f.sel + 1});
  f.active = int(f.rows.size());
  return true;
}

bool HunoDelete(HunoForm& f) {
  if (f.rows.empty()) return false;
  // The active row counts from 1 and may be out of range, so it is clamped before it indexes the
  // list. Afterwards the last row becomes active even if the user declined, or 0 when the list is
  // empty.
  const int r = std::clamp(f.active, 1, int(f.rows.size()));
  const QString t = f.rows[size_t(r - 1)].text.trimmed();
  const QString text = t.isEmpty() ? QStringLiteral("移動不能境界 No.%1を削除します").arg(r)
                                   : QStringLiteral("移動不能境界 「%1」を削除します").arg(t);
  const bool ok = MsgBox(text, MsgIcon::Exclamation, MsgButtons::OkCancel, QStringLiteral("移動不能境界"), 2) ==
                  MsgAnswer::Ok;
  if (ok) f.rows.erase(f.rows.begin() + (r - 1));
  f.active = int(f.rows.size());
  return ok;
}

void HunoOk(const HunoForm& f) {
  RosData& ros = Ros();
  const IdoState& st = Ido();
  // Old boundaries must go first, since the loop only sets flags; a boundary deleted in the dialog
  // would otherwise survive.
  Ido_IdofunoReset();
  for (const HunoRow& row : f.rows) {
    Long s = row.id;
    if (ros.DSK_PRN.PLSOUT != 1) s = row.id >= 1 && row.id < Long(st.NoKuiList.size()) ? st.NoKuiList[size_t(row.id)] : 0;
    // An id that leads to no station, such as 0, is skipped.
    if (s < 1 || s >= Long(ros.SokData.size())) continue;
    ros.SokData[size_t(s)].IDOFUNO = -1;
    CallHook(IdoWin().IdoKeisen, s);
  }
  Ido_FinishEdit();
}
