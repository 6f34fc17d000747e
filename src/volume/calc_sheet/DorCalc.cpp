/*
 * Computes the volume sheet station by station for one group of item positions at a time.
 * beginGroup clears the carried values and sums and loads the group's items; station then works
 * out distances and names and has position fill each column's cell. Stations must be passed in
 * ascending order from the first, because each cell's average builds on the previous value left by
 * the station before. Readers take the cells and sums between calls, and clearPage restarts the
 * page sums alone.
 */
#include "volume/calc_sheet/DorCalc.h"

#include "route/UiYield.h"
#include "route/common/Dialogs.h"
#include "route/common/Lookups.h"
#include "volume/IntervalRule.h"

#include <algorithm>

namespace {

constexpr Integer kSheet = 2; // SheetNo of the volume calculation sheet

// Printing only value set 2 gives true, since equal values would otherwise have no set 1 beside
// them; both sets need PrnUdType 1, and set 1 alone gives false.
bool printAllOf(const RosData& ros) {
  const bool one = ros.DOR_PRN.KOUPRN[1] != 0, two = ros.DOR_PRN.KOUPRN[2] != 0;
  if (!one && two) return true;
  return one && two && Prog().PrnUdType == 1;
}

// An index below 1 or past the list gives an empty prefix instead of reading outside SkmData.
QString autoPrefixOf(const RosData& ros) {
  const Long i = ros.AUTOSKMIDX;
  return i >= 1 && i < static_cast<Long>(ros.SkmData.size()) ? ros.SkmData[i].SNAME.toUpper() : QString();
}

} // namespace

// The vectors get one element more than their count, so positions and columns index them directly
// from 1 and element 0 stays unused.
DorCalc::DorCalc(const RosData& r, Long f, Long l, Integer g)
    : ros(r), first(f), last(l), count(l - f + 1), perGroup(std::max<Integer>(g, 1)),
      highest(GetMaxPjun(r, kSheet)), printAll(printAllOf(r)), autoPrefix_(autoPrefixOf(r)),
      cells_(perGroup + 1), previous_(perGroup + 1), pageSum_(perGroup + 1), groupSum_(perGroup + 1) {
  items_.assign(highest + 1, -1);
  for (Long pos = 1; pos <= highest; ++pos) items_[pos] = GetKouByPjun(ros, kSheet, pos);
  for (Integer j = 1; j <= 2; ++j) base_[j] = IsMenba(ros, j) != 0;
}

void DorCalc::beginGroup(Long start) {
  groupStart = start;
  numbered = GetLastAutoSok(ros, first);
  pageDistance = groupDistance = 0;
  std::fill(previous_.begin(), previous_.end(), Arr1<double, 2>{});
  std::fill(pageSum_.begin(), pageSum_.end(), Arr1<double, 2>{});
  std::fill(groupSum_.begin(), groupSum_.end(), Arr1<double, 2>{});
  for (Integer col = 1; col <= perGroup; ++col) {
    const Long pos = groupStart + col - 1;
    DorCell& c = cells_[col];
    c = DorCell{};
    // Columns past the highest position keep item -1, which position and forPrinted skip.
    if (pos > highest) continue;
    c.item = items_[pos];
    if (c.item < 1) continue;
    c.shu = ros.KouData[c.item].SHU;
    c.deduct = Dor_IsDeduction(c.shu);
  }
}

// With highest 23 and 10 per group, the group starting at 21 has min(3, 10) = 3 columns.
Integer DorCalc::columns() const {
  return static_cast<Integer>(std::min<Long>(highest - groupStart + 1, perGroup));
}

void DorCalc::station(Long st) {
  s = st;
  const SokRec& rec = ros.SokData[s];
  d = Dor_IntervalDistance(ros, s, first);
  if (ros.KEIHOU == 2) {
    // The last station of the range has no interval after it, so 0 goes into its average distance.
    const double next = s < last ? Dor_IntervalDistance(ros, s + 1, first) : 0;
    averageDistance = Dor_AverageDistance(ros, d, next);
  }
  excluded = rec.JOGAI != 0;
  // The predecessor is the route's, even when it lies before the range; station 1 has none, and
  // testing that first avoids reading element 0.
  excludedInterval = excluded && (s == 1 || ros.SokData[s - 1].JOGAI != 0);
  name = SokName_Make(ros, rec.NAME1, rec.NAME2);
  if (rec.NAME1.toUpper() == autoPrefix_) numbered = name;
  // The interval into the first station lies outside the range, so it is left out of the sums.
  if (s > first) {
    pageDistance = Dor_AddToSum(pageDistance, d, ros.SOKKETA);
    groupDistance = Dor_AddToSum(groupDistance, d, ros.SOKKETA);
  }
  const Integer n = columns();
  for (Integer col = 1; col <= n; ++col) position(col);
}

// Fills one column's cell for both value sets and then adds to the sums. It reads d,
// averageDistance and excluded, so station must have set them first.
void DorCalc::position(Integer col) {
  DorCell& c = cells_[col];
  if (c.item < 1) return; // an empty position keeps its zeros
  Arr1<double, 2>& previous = previous_[col];
  // Taken before the loop, because the pass for value set 1 overwrites previous[1].
  const bool samePrevious = previous[1] == previous[2];
  QString text[3];
  for (Integer j = 1; j <= 2; ++j) {
    if (!excluded) text[j] = Dor_ItemValueText(ros, s, c.item, j);
    if (j == 2 && samePrevious && text[2] == text[1]) { // the same figures as value set 1
      c.value[2] = c.value[1];
      c.average[2] = c.average[1];
      c.volume[2] = c.volume[1];
      previous[2] = previous[1];
      break;
    }
    double value = 0, average = 0, volume = 0;
    // A deduction's text yields a volume directly; its value and average stay 0.
    if (c.deduct) {
      if (!excluded) volume = Dor_DeductionVolume(ros, text[j]);
    } else if (ros.KEIHOU == 1) {
      // An excluded station still enters the average with value 0, and that 0 becomes the previous
      // value for the next station.
      if (!excluded) value = Dor_ItemValue(ros, s, c.item, j);
      const DorAverage a = Dor_AverageEndArea(ros, previous[j], value, d);
      average = a.average;
      volume = a.volume;
    } else if (!excluded) {
      value = Dor_ItemValue(ros, s, c.item, j);
      volume = Dor_ItemVolume(ros, value, averageDistance);
    }
    previous[j] = value;
    c.value[j] = value;
    c.average[j] = average;
    c.volume[j] = volume;
  }
  // Summed in a loop of its own, as the break above would otherwise skip value set 2.
  for (Integer j = 1; j <= 2; ++j) {
    UiYield();
    if (!printed(j)) continue;
    pageSum_[col][j] = Dor_AddToSum(pageSum_[col][j], c.volume[j], ros.DORKETA);
    groupSum_[col][j] = Dor_AddToSum(groupSum_[col][j], c.volume[j], ros.DORKETA);
  }
}

void DorCalc::forPrinted(const std::function<void(Integer col, const DorCell& c, Integer j)>& fn) const {
  const Integer n = columns();
  for (Integer col = 1; col <= n; ++col) {
    const DorCell& c = cells_[col];
    if (c.item < 1) continue;
    for (Integer j = 1; j <= 2; ++j) {
      UiYield();
      if (printed(j)) fn(col, c, j);
    }
  }
}

bool DorCalc::plusStation() const { return IsPlusName(name); }

// The group sums and previous values stay, so the next page continues the same run.
void DorCalc::clearPage() {
  pageDistance = 0;
  std::fill(pageSum_.begin(), pageSum_.end(), Arr1<double, 2>{});
}

// Only the first reason found is shown: a wrong method hides a sheet without items.
bool Dor_CanRun(const RosData& ros) {
  QString reason;
  if (ros.KEIHOU != 1 && ros.KEIHOU != 2)
    reason = QStringLiteral("土量の計算方法が正しく設定されていません");
  else if (GetMaxPjun(ros, kSheet) < 1)
    reason = QStringLiteral("土量計算表に出力する項目がありません");
  else
    return true;
  MsgBox(reason, MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("印刷"));
  return false;
}

QString Dor_ValueCaption(const RosData& ros, Integer shu) {
  const Arr1<QString, 10>& head = ros.DOR_PRN.HEAD;
  switch (shu) {
  case ShuCut: case ShuFill: case ShuCutDeduct: case ShuFillDeduct: return head[8];
  case ShuSlope: return head[9];
  case ShuBase: return head[10];
  default: return {};
  }
}

// Strips only the plain space; tabs, full-width blanks and leading spaces stay.
QString RTrim(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == u' ') --n;
  return text.left(n);
}
