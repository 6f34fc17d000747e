/*
 * Checks whether a recalculation may run and strings together the balance, operation and
 * assignment steps that make it up; Ido_Recalc makes no check itself.
 */
#include "movement/IdoRecalc.h"

#include "movement/IdoAuto.h"
#include "movement/IdoZanFus.h"
#include "movement/KubList.h"
#include "route/common/Dialogs.h"

bool Ido_RecalcAllowed(const RosData& ros, const IdoState& st) {
  const QString where = QStringLiteral("[条件]-[路線条件]で設定してください");
  if (ros.IDO_PTNCNT <= 0) {
    MsgBox(QStringList{QStringLiteral("移動方法が設定されていませんん"), where}, MsgIcon::Exclamation);
    return false;
  }
  if (st.IdoKubErr == 0) return true;
  if (st.IdoRituErr > 0 && st.IdoRituErr < Long(ros.KubData.size()))
    MsgBox(Kub_RituErrMsg(ros, st.IdoRituErr), MsgIcon::Exclamation);
  else
    MsgBox(QStringList{QStringLiteral("項目または補正区分が設定されていません"), where}, MsgIcon::Exclamation);
  return false;
}

void Ido_Recalc(RosData& ros, IdoState& st) {
  // The automatic operations must go first, or Ido_SagyoApply would charge them to the fresh
  // balances before Ido_KukanRun assigns again.
  Ido_SagyoClear(ros, false);
  Ido_ZanFusCalc(ros, st);
  Ido_SagyoApply(ros, st);
  Ido_KukanRun(ros, st);
}

void Ido_LightUpdate(const RosData& ros, IdoState& st) {
  Ido_ZanFusReset(ros, st);
  Ido_SagyoApply(ros, st);
}
