/*
 * Turns one stored cell of the data list into its printed text: the cell is looked up, replaced
 * from another value set when asked and not numeric, read as a number, then rounded and formatted
 * by the item's kind.
 */
#include "volume/data_list/DatValue.h"

#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"

QString Dat_CellText(const RosData& ros, Long st, Long item, Integer side) {
  const auto& cells = ros.SokData[st].MENCHO;
  if (item < 0 || item >= Long(cells.size()) || side < 1 || side > 2) return {};
  return cells[item].SIDE[side].VALUE;
}

QString Dat_AreaText(const RosData& ros, double v, Long item) {
  if (ros.DANKKOU != 0) return KouValFmt(ros, v, item);
  return FmtNum(RoundByMode(v, Integer(40 + ros.DANKETA)), ros.DANKETA);
}

DatValue Dat_ValueText(const RosData& ros, Long st, Long item, Integer side, bool fill, const QString& menbar) {
  QString text = Dat_CellText(ros, st, item, side);
  if (fill && !IsNumeric(text)) {
    if (const Integer m = GetMenbaType(ros); m != 0) text = Dat_CellText(ros, st, item, m);
  }
  const double n = Val(text);
  // Tested before rounding: 0.001 is not zero here even when two decimals are printed, so it gets
  // no bar.
  if (n == 0) return {menbar, 0, true, false};
  const KouRec& k = ros.KouData[item];
  // The mode joins rounding kind and decimals: DORRUD 4 with DORKETA 1 gives 41.
  if (k.SHU == ShuCutDeduct || k.SHU == ShuFillDeduct)
    return {FmtNum(RoundByMode(n, Integer(ros.DORRUD * 10 + ros.DORKETA)), ros.DORKETA), ros.DORKETA, false, false};
  if (ros.DANKKOU != 0) return {KouValFmt(ros, n, item), Integer(k.KETA), false, k.KETA == 0};
  return {Dat_AreaText(ros, n, item), ros.DANKETA, false, false};
}
