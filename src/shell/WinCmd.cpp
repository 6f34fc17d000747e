/*
 * Runs route commands that reach the station window and the dialogs through hooks. Recalculation
 * and exclusion first ask ChkIdoChange, and only after its consent set IdoDataBroken and call the
 * station window. The centroid check asks for its own consent and reports by its result whether to
 * go on.
 */
#include "shell/WinCmd.h"

#include "route/RosData.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/RosValue.h"
#include "route/common/Dialogs.h"
#include "hooks/MenuHooks.h"

void ReCalc_Run() {
  if (!ChkIdoChange()) return;
  RosData& ros = Ros();
  ros.IdoDataBroken = -1;
  const Integer saved = ros.AUTOCALKYO;
  // Forced on for the calculation and the refresh, then put back, so the user's setting survives
  // the command.
  ros.AUTOCALKYO = -1;
  // The station grid keeps one entry row after the last station.
  CallHook(MenuHook().CalAuto, ros.SOKCNT);
  CallHook(MenuHook().Refresh_Sheet);
  ros.AUTOCALKYO = saved;
}

void Jogaiset_Run(int index) {
  if (!ChkIdoChange()) return;
  Ros().IdoDataBroken = -1;
  CallHook(MenuHook().JogaiSet, index);
}

bool JusinSet_Check() {
  if (Ros().JUDOR_PRN.JUSIN_TYPE == 0) {
    const QStringList text = {
        QStringLiteral("重心位置のＲを入力する為に、設定を「重心計算を考慮する」に変更します。"),
        QStringLiteral("小数点の桁数設定はメニューの"), QString(),
        QStringLiteral("　　　[条件]-[路線条件]-[計算条件]"), QString(),
        QStringLiteral("で変更して下さい。"),
        QStringLiteral("（変更後、小数点の桁数設定画面を表示します）")};
    // Any answer but OK leaves JUSIN_TYPE at 0 and ends the check before the stations are looked
    // at.
    if (MsgBox(text, MsgIcon::Information, MsgButtons::OkCancel) != MsgAnswer::Ok) return false;
    Ros().JUDOR_PRN.JUSIN_TYPE = 1;
    CallHook(MenuHook().ShowKeiJo, 1);
  }
  const RosData& ros = Ros();
  // Stations count from 1, and the second bound keeps the index inside SokData: with SOKCNT 10 and
  // a size of 8, the loop ends after station 7.
  for (Long i = 1; i <= ros.SOKCNT && i < Long(ros.SokData.size()); ++i) {
    const SokRec& sok = ros.SokData[std::size_t(i)];
    if (!NumericValue(sok.TANKYO) || !NumericValue(sok.TUIKYO)) {
      CallHook(Hooks().Beep);
      MsgBox(QStringLiteral("単距離または追加距離が正しく入力されていません。"), MsgIcon::Critical);
      return false;
    }
  }
  return true;
}
