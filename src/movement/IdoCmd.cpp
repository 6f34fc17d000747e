/*
 * Carries out the movement-mode commands on the current route, movement data and program state,
 * touching windows only through the IdoWin hooks. MoveCommand is the entry: it reads the selected
 * station and operation and passes them to the command. Commands that open a dialog only prepare
 * its form; the dialog's OK makes the change. Deleting an operation, like those OKs, ends in
 * Ido_FinishEdit, which recalculates fully or lightly depending on AutoRecalc.
 */
#include "movement/IdoCmd.h"

#include "movement/IdoAuto.h"
#include "movement/IdoRecalc.h"
#include "movement/IdoSagyo.h"
#include "movement/IdoText.h"
#include "movement/IdoZanFus.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"

#include <QVariant>

namespace {

// Without the window hook the row is 0, which lies below the first station number, 1.
Long sokRow() { return IdoWin().SokRow ? IdoWin().SokRow() : 0; }
Long naiRow() { return IdoWin().NaiRow ? IdoWin().NaiRow() : 0; }

// A cell's leading number in general number form.
QString general(const QString& text) { return VTrim(QVariant(Val(text))); }

} // namespace

IdoWinHooks& IdoWin() {
  static IdoWinHooks hooks;
  return hooks;
}

Integer& AutoRecalc() {
  static Integer on = 0;
  return on;
}

void Ido_StationRefresh() {
  CallHook(IdoWin().Set_ZanFusRui);
  CallHook(IdoWin().ss_KeyUp, 13, 0);
}

// A refused recalculation returns before the cursor, the balances or the modified flags are
// touched. The station views are refreshed after Ido_Recalc so that they show its results.
void mnuCalc_Recalc_Click() {
  RosData& ros = Ros();
  if (!Ido_RecalcAllowed(ros, Ido())) return;
  CallHook(Hooks().BusyCursor, true);
  Ido_Recalc(ros, Ido());
  Ido_StationRefresh();
  CallHook(Hooks().BusyCursor, false);
  Prog().RosChanged = -1;
  CallHook(IdoWin().McvRefresh);
  ros.IdoDataFlag = -1;
}

void mnuCalc_Init_Click() {
  // With no dialog hook the answer is the dialog's caption, which equals neither clearing button,
  // so nothing is cleared. The first button clears all operations, the second passes false to
  // spare the fixed ones.
  const QString answer = IdoWin().ShowDelopt ? IdoWin().ShowDelopt() : kDeloptCaption;
  const bool all = answer == kDeloptButtons[0];
  if (all || answer == kDeloptButtons[1]) {
    Ido_SagyoClear(Ros(), all);
    Ido_ZanFusCalc(Ros(), Ido());
    Ido_StationRefresh();
    Prog().RosChanged = -1;
  }
  CallHook(IdoWin().McvRefresh);
}

void mnuCalc_autoRecalc_Click() {
  const IdoWinHooks& w = IdoWin();
  // The menu's tick mark, when it can be read, decides the current state rather than AutoRecalc();
  // the new state is its opposite and is written to both, which brings them back into step.
  // Switching on also recalculates at once.
  const bool on = !(w.AutoRecalcMark ? w.AutoRecalcMark() : AutoRecalc() != 0);
  CallHook(w.SetAutoRecalcMark, on);
  AutoRecalc() = on ? -1 : 0;
  if (on) mnuCalc_Recalc_Click();
  CallHook(w.McvRefresh);
}

void Ido_FinishEdit() {
  // Set before the branch because the recalculation may be refused and return early; the edit
  // still has to count as a modification.
  Prog().RosChanged = -1;
  if (AutoRecalc() != 0) {
    mnuCalc_Recalc_Click();
    return;
  }
  Ido_LightUpdate(Ros(), Ido());
  Ido_StationRefresh();
}

void Ido_IdofunoReset() {
  if (Prog().ModeCode == u"IDO") CallHook(IdoWin().KeisenClear);
  Idofuno_Reset(Ros());
}

void Delete_Row(Long s, Long h) {
  const IdoWinHooks& w = IdoWin();
  if (w.NaiRows && w.NaiRows() < 1) return;
  if (!Ido_Operation(Ros(), s, h)) return;
  if (MsgBox(QStringLiteral("この作業を削除します"), MsgIcon::Exclamation, MsgButtons::OkCancel,
             QStringLiteral("作業の削除"), 2) != MsgAnswer::Ok)
    return;
  // The operation leaves the route before its row leaves the list, and the balances come last so
  // that they are worked out without it.
  Ido_SagyoDel(Ros(), s, h);
  CallHook(w.NaiDeleteRow);
  Ido_FinishEdit();
}

void Ido_AddTenkan(Long s, Long h, std::optional<Long> partner, const QString& amount) {
  const RosData& ros = Ros();
  if (ros.SOKCNT == 0) return;
  SagyoForm f = SagyoLoad(ros, Ido(), s, h);
  f.caption = kSagyoAdd;
  // A given partner means a drag: the direction is sending, and DDMode -1 keeps SagyoActivate from
  // replacing the preset partner with the station itself. Without a partner the form keeps the
  // volume SagyoLoad took from the selected operation.
  if (partner) {
    f.dir = 1;
    f.sel = IdoListPos(ros, Ido(), *partner);
    f.volume = VTrim(amount);
    f.DDMode = -1;
  } else {
    f.DDMode = 0;
    f.help = 302;
    const ActRec* op = Ido_Operation(ros, s, h);
    f.dir = op && op->ACT == ActSend ? 0 : 1;
  }
  CallHook(IdoWin().ShowSagyo, f);
}

void Ido_AddJunmori() {
  const IdoWinHooks& w = IdoWin();
  const Long s = sokRow();
  JS1Form f{kJS1Add, s, naiRow(), 0, QStringLiteral("0")};
  const QString zan = general(w.SokCell ? w.SokCell(s, 3) : QString());
  const QString fus = general(w.SokCell ? w.SokCell(s, 2) : QString());
  // A shortage takes precedence and proposes net fill; only without one does a surplus propose
  // waste. With shortage 12.5 the form opens as net fill of 12.5; with shortage 0 and surplus 8 it
  // opens as waste of 8; with neither it stays at net fill and 0.
  if (Val(fus) > 0) {
    f.volume = fus;
  } else if (Val(zan) > 0) {
    f.volume = zan;
    f.kind = 1;
  }
  CallHook(w.ShowJS1, f);
}

void Ido_ChgSagyo(Long s, Long h) {
  const RosData& ros = Ros();
  const ActRec* op = Ido_Operation(ros, s, h);
  if (ros.SOKCNT < 1 || !op) return;
  // Waste and net fill have no partner station, so they go to the other dialog. For a move the
  // direction is locked, since SagyoOk does not use it when changing an operation.
  if (op->ACT != ActWaste && op->ACT != ActNetFill) {
    SagyoForm f = SagyoLoad(ros, Ido(), s, h);
    f.caption = kSagyoChg;
    f.help = 304;
    f.dirEnabled = false;
    f.dir = op->ACT == ActReceive ? 0 : 1;
    CallHook(IdoWin().ShowSagyo, f);
    return;
  }
  JS1Form f{kJS1Chg, s, h, op->ACT == ActNetFill ? 0 : 1, FmtNumR(op->RYO, 0, ros.DORKETA)};
  CallHook(IdoWin().ShowJS1, f);
}

void Ido_ZanShusekiCmd() {
  if (Ros().SOKCNT == 0) return;
  CallHook(IdoWin().SokFocus);
  if (MsgBox(QStringLiteral("この測点に残土を集めます"), MsgIcon::Information, MsgButtons::OkCancel,
             QStringLiteral("残土集積指定")) != MsgAnswer::Ok)
    return;
  // Ido_FinishEdit is not called here: the collection recomputes the balances itself, so only the
  // views and the modified flag remain to be updated.
  Ido_AutoRun(Ros(), Ido(), sokRow());
  Ido_StationRefresh();
  Prog().RosChanged = -1;
}

void Ido_DragDropBlock(int fromEnd, Long row, Long target) {
  const IdoWinHooks& w = IdoWin();
  if (fromEnd != 3 || !w.SokCell) {
    CallHook(Hooks().Beep);
    return;
  }
  const double zan = Val(w.SokCell(row, 3));
  if (zan == 0) {
    CallHook(Hooks().Beep);
  } else {
    const double fus = Val(w.SokCell(target, 2));
    // Moves no more than the target lacks: surplus 30 onto a shortage of 12 proposes 12. When the
    // target has no shortage the whole surplus, 30, is proposed.
    Ido_AddTenkan(row, naiRow(), target, VTrim(QVariant(fus > 0 ? std::min(zan, fus) : zan)));
  }
  CallHook(w.McvRefresh);
}

void MoveCommand(Cmd cmd) {
  const IdoWinHooks& w = IdoWin();
  // These three need no selection, so they return before the rows are read and the focus is moved.
  switch (cmd) {
  case Cmd::Recalc: mnuCalc_Recalc_Click(); return;
  case Cmd::CalcInit: mnuCalc_Init_Click(); return;
  case Cmd::AutoRecalc: mnuCalc_autoRecalc_Click(); return;
  default: break;
  }
  const Long s = sokRow(), h = naiRow();
  const bool onStation = cmd == Cmd::MoveCollect || cmd == Cmd::MoveNomove;
  CallHook(onStation ? w.SokFocus : w.NaiFocus);
  switch (cmd) {
  case Cmd::MoveLock:
    if (Ido_KoteiToggle(Ros(), Prog(), s, h)) CallHook(w.ss_KeyUp, 13, 0);
    break;
  case Cmd::MoveAddMove: Ido_AddTenkan(s, h); break;
  case Cmd::MoveAdddoryo: Ido_AddJunmori(); break;
  case Cmd::MoveChange: Ido_ChgSagyo(s, h); break;
  case Cmd::MoveDelete: Delete_Row(s, h); break;
  case Cmd::MoveCollect: Ido_ZanShusekiCmd(); break;
  case Cmd::MoveNomove: CallHook(w.ShowHuno); break;
  default: break;
  }
  CallHook(w.MainFocus);
  CallHook(w.McvRefresh);
}
