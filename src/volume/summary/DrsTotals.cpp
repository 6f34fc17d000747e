/*
 * Sums the volume of each output item over a station range and sorts the results into the sheet's
 * columns. Drs_ComputeTotals goes station by station, adding a volume per position and value set;
 * Drs_Columns then places those totals by item kind. Positions, value sets, columns and rows count
 * from 1, and the accessors translate them to vector indexes.
 */
#include "volume/summary/DrsTotals.h"

#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "volume/IntervalRule.h"
#include "volume/JusinKyori.h"

#include <algorithm>

DrsCalcResult Drs_ComputeTotals(const RosData& ros, Long first, Long last, DrsTotals& out,
                                const std::function<bool()>& cancelled) {
  out.n = std::max<Long>(GetMaxPjun(ros, 3), 0);
  out.items.assign(size_t(out.n) + 1, -1);
  for (Long p = 1; p <= out.n; ++p) out.items[p] = GetKouByPjun(ros, 3, p);
  // Entry 0 stays unused so that positions can index directly: position 3, value set 2 is at 3 * 2
  // + 1 = 7, the last of 8 entries when n is 3. Filled before the method check, so a refused run
  // leaves zeros.
  out.vol.assign((size_t(out.n) + 1) * 2, 0.0);
  if (ros.KEIHOU != 1 && ros.KEIHOU != 2) return {DrsCalcStatus::BadMethod};
  const bool jusin = ros.JUDOR_PRN.JUSIN_TYPE != 0;
  if (jusin)
    if (const auto bad = Jusin_KyoriCalc(ros, first, last, 3)) return {DrsCalcStatus::NoRadius, *bad};
  const JusinData& table = Jusin();
  const auto& prn = ros.DRS_PRN;
  // The area at the station before, for each position and value set; method 1 needs it.
  std::vector<double> previous(out.vol.size(), 0.0);

  for (Long st = first; st <= last; ++st) {
    if (ros.KEIHOU == 2) DoEvents();
    if (cancelled && cancelled()) return {DrsCalcStatus::Cancelled};
    const SokRec& rec = ros.SokData[st];
    for (Long p = 1; p <= out.n; ++p) {
      const Long k = out.items[p];
      for (Integer s = 1; s <= 2; ++s) {
        if (prn.KOUPRN[s] == 0) continue;
        DoEvents();
        if (k < 1) continue;
        // An excluded station counts 0 under both methods, deductions included.
        const bool excluded = rec.JOGAI != 0;
        double volume = 0;
        if (Dor_IsDeduction(ros.KouData[k].SHU)) {
          if (!excluded) volume = Dor_DeductionVolume(ros, Dor_ItemValueText(ros, st, k, s));
        } else {
          const double area = excluded ? 0.0 : Dor_ItemValue(ros, st, k, s);
          // The distance back to the station before. It is 0 at the first station, since the range
          // begins there. The corrected table is asked by output position p, not by item number.
          const auto distance = [&](Long at) {
            if (at == first) return 0.0;
            return jusin ? table.JusinKyori(p, at, s) : Dor_IntervalDistance(ros, at, first);
          };
          if (ros.KEIHOU == 1) {
            double& prev = previous[size_t(p) * 2 + size_t(s - 1)];
            volume = Dor_AverageEndArea(ros, prev, area, distance(st)).volume;
            // Stored after use, or the interval would see the same area at both ends. An excluded
            // station stores 0, which also enters the next interval.
            prev = area;
          } else {
            // Each station takes the distances on both sides, with 0 beyond the ends. For spacings
            // 20 and 30 the three stations pass (0, 20), (20, 30) and (30, 0).
            const double next = st == last ? 0.0 : distance(st + 1);
            volume = Dor_ItemVolume(ros, area, Dor_AverageDistance(ros, distance(st), next));
          }
        }
        out.DrsVol(s, p) = Dor_AddToSum(out.DrsVol(s, p), volume, ros.DORKETA);
      }
    }
  }
  return {};
}

QString Drs_RefusalMsg(const RosData& ros, const DrsCalcResult& r) {
  if (r.status == DrsCalcStatus::NoRadius) return Jusin_NoRadiusMsg(ros, r.station);
  if (r.status == DrsCalcStatus::BadMethod)
    return QStringLiteral("計算方法が平均断面法・平均距離法のいずれでもない為出力出来ません") + QChar(u'\n') +
           QStringLiteral("計算条件を再設定して下さい");
  return {};
}

Long DrsColumnTable::rows() const {
  Long most = 0;
  for (Integer c = 1; c <= columns; ++c) most = std::max(most, DrsColCount(c));
  return most;
}

const DrsCell* DrsColumnTable::at(Integer c, Long r) const {
  if (c < 1 || c > columns || r < 1 || r > DrsColCount(c)) return nullptr;
  return &col[size_t(c - 1)][size_t(r - 1)];
}

// Items keep their output order within a column. Totals of a value set that is off stay 0.
DrsColumnTable Drs_Columns(const RosData& ros, const DrsTotals& totals, Integer columns) {
  DrsColumnTable t;
  t.columns = columns;
  for (Long p = 1; p <= totals.n; ++p) {
    const Long k = totals.items[p];
    if (k < 1) continue;
    Integer c = 0;
    switch (ros.KouData[k].SHU) {
    case ShuCut: case ShuCutDeduct: c = 1; break;
    case ShuFill: case ShuFillDeduct: c = 2; break;
    case ShuSlope: c = 3; break;
    case ShuBase:
      c = columns == 3 ? 3 : 4;
      t.DrsHasBase = t.DrsHasBase || columns == 3;
      break;
    // Continues the item loop, so other kinds appear in no column.
    default: continue;
    }
    DrsCell cell;
    cell.item = k;
    for (Integer s = 1; s <= 2; ++s) {
      if (ros.DRS_PRN.KOUPRN[s] == 0) continue;
      cell.total[s - 1] = totals.DrsVol(s, p);
    }
    t.col[size_t(c - 1)].push_back(cell);
  }
  return t;
}
