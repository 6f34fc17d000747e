/*
 * Turns cell texts into rounded numbers and combines them into averages, volumes and sums. A text
 * is looked up with a fallback to the base value set, converted by Val and rounded; the results of
 * Dor_ItemValue then feed either Dor_AverageEndArea or, with Dor_AverageDistance, Dor_ItemVolume.
 * Nothing is kept between calls, so the caller carries the previous value and the running sum.
 */
#include "volume/IntervalRule.h"

#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"


namespace {

constexpr Integer kClean = 48; // half up at 8 decimals: clears the residue of a product

// Packs rounding kind and decimals into one number: code(4, 2) is 42. Decimals must stay within 0
// to 9, or they would spill into the kind.
Integer code(Integer kind, Integer decimals) { return static_cast<Integer>(kind * 10 + decimals); }

QStringView cellText(const RosData& ros, Long s, Long k, Integer j) {
  if (s < 1 || s >= static_cast<Long>(ros.SokData.size()) || j < 1 || j > 2) return {};
  const CellList& cells = ros.SokData[s].MENCHO;
  if (k < 1 || k >= static_cast<Long>(cells.size())) return {};
  return cells[k].SIDE[j].VALUE.view();
}

// The cell's own value when it is a number, otherwise the base value set's.
QStringView itemValueText(const RosData& ros, Long s, Long k, Integer j) {
  const QStringView own = cellText(ros, s, k, j);
  if (IsNumeric(own)) return own;
  const Integer base = GetMenbaType(ros);
  return base == 1 || base == 2 ? cellText(ros, s, k, base) : own;
}

Integer itemShu(const RosData& ros, Long k) {
  return k >= 1 && k < static_cast<Long>(ros.KouData.size()) ? ros.KouData[k].SHU : 0;
}

} // namespace

double Dor_IntervalDistance(const RosData& ros, Long s, Long first) {
  if (s == first || s < 1 || s >= static_cast<Long>(ros.SokData.size())) return 0;
  return RoundByMode(Val(ros.SokData[s].TANKYO), code(4, ros.SOKKETA));
}

QString Dor_ItemValueText(const RosData& ros, Long s, Long k, Integer j) {
  return itemValueText(ros, s, k, j).toString();
}

// Station s is used as an index unchecked here, so it must exist, unlike in the text lookup.
double Dor_ItemValue(const RosData& ros, Long s, Long k, Integer j) {
  if (Dor_IsDeduction(itemShu(ros, k))) return 0;
  if (ros.KEIHOU == 1 && ros.SokData[s].JOGAI != 0) return 0;
  const double x = Val(itemValueText(ros, s, k, j));
  if (ros.DANKKOU != 0) return KouRound(ros, x, k);
  return RoundByMode(x, code(4, ros.DANKETA));
}

DorAverage Dor_AverageEndArea(const RosData& ros, double previous, double value, double d) {
  DorAverage r;
  // With averages and volumes half up at 2 decimals, 10.25 and 11.00 give 10.625, then 10.63; over
  // 20 the volume is 212.60. The volume uses the rounded average, so the printed figures agree.
  r.average = RoundByMode(RoundByMode((previous + value) / 2, kClean), code(ros.HEIRUD, ros.HEIKETA));
  r.volume = RoundByMode(RoundByMode(d * r.average, kClean), code(ros.DORRUD, ros.DORKETA));
  return r;
}

double Dor_AverageDistance(const RosData& ros, double d, double dNext) {
  return RoundByMode((d + dNext) / 2, code(ros.HEIRUD, ros.HEIKETA));
}

double Dor_ItemVolume(const RosData& ros, double value, double averageDistance) {
  return RoundByMode(RoundByMode(averageDistance * value, kClean), code(ros.DORRUD, ros.DORKETA));
}

double Dor_DeductionVolume(const RosData& ros, const QString& text) {
  return RoundByMode(Val(text), code(ros.DORRUD, ros.DORKETA));
}

double Dor_AddToSum(double sum, double value, Integer digits) {
  return RoundByMode(sum + value, code(4, digits));
}
