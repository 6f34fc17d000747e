/*
 * Sorts the chosen items into families by setting one bit for each family met, then turns the
 * combined bits into a form or a reason for refusal.
 */
#include "volume/calc_sheet/YoshikiCheck.h"

#include "route/common/Lookups.h"

YosikiChoice Dor_YosikiChoice(const RosData& ros) {
  if (ros.KEIHOU != 1) return YosikiChoice::NotAverageEndArea;
  // Bit 1 stands for slope and base, 2 for cut and fill, 4 for deductions. Cut with slope gives 3,
  // Mixed; cut with a deduction gives 6, Deduction. Other kinds set no bit, so a choice of only
  // those ends as NoItem.
  int flag = 0;
  const Long most = GetMaxPjun(ros, 2);
  for (Long p = 1; p <= most; ++p) {
    const Long k = GetKouByPjun(ros, 2, p);
    if (k < 0) continue;
    switch (ros.KouData[k].SHU) {
    case ShuCut: case ShuFill: flag |= 2; break;
    case ShuSlope: case ShuBase: flag |= 1; break;
    case ShuCutDeduct: case ShuFillDeduct: flag |= 4; break;
    default: break;
    }
    // Leaves the loop at the first conflict: slope, cut, deduction in this order is reported as
    // Mixed, since the deduction is not reached.
    if (flag != 0 && flag != 1 && flag != 2) break;
  }
  switch (flag) {
  case 0: return YosikiChoice::NoItem;
  case 1: return YosikiChoice::Form16;
  case 2: return YosikiChoice::Form14;
  case 3: return YosikiChoice::Mixed;
  default: return YosikiChoice::Deduction;
  }
}

QString Dor_YosikiRefusalMsg(YosikiChoice choice) {
  const QString again = QChar(u'\n') + QStringLiteral("出力項目を再設定して下さい");
  switch (choice) {
  case YosikiChoice::NotAverageEndArea: return QStringLiteral("この計算表様式は平均断面法でのみ使用可能です");
  case YosikiChoice::Mixed: return QStringLiteral("出力項目に面と長が混在している為出力出来ません") + again;
  case YosikiChoice::Deduction: return QStringLiteral("出力項目に控除項目が含まれている為出力出来ません") + again;
  default: return {};
  }
}
