#include "volume/summary/DrsTotals.h"

#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "route/common/WaitSec.h"
#include "volume/JusinKyori.h"

#include <algorithm>

namespace {

double round(double v, int code) { return RoundByMode(v, Integer(code)); }

// The value text of the cell, or that of the value set MENBA names when it is no number.
QString valueText(const RosData& ros, Long st, Long k, Integer s) {
  const auto& cells = ros.SokData[st].MENCHO;
  if (k >= Long(cells.size())) return {};
  QString text = cells[k].SIDE[s].VALUE;
  if (!IsNumeric(text))
    if (const Integer m = GetMenbaType(ros); m != 0) text = cells[k].SIDE[m].VALUE;
  return text;
}

double singleDistance(const RosData& ros, Long st) { return round(Val(ros.SokData[st].TANKYO), 40 + ros.SOKKETA); }

} // namespace

DrsCalcResult Drs_ComputeTotals(const RosData& ros, Long first, Long last, DrsTotals& out,
                                const std::function<bool()>& cancelled) {
  out.n = std::max<Long>(GetMaxPjun(ros, 3), 0);
  out.items.assign(size_t(out.n) + 1, -1);
  for (Long p = 1; p <= out.n; ++p) out.items[p] = GetKouByPjun(ros, 3, p);
  out.vol.assign((size_t(out.n) + 1) * 2, 0.0);
  if (ros.KEIHOU != 1 && ros.KEIHOU != 2) return {DrsCalcStatus::BadMethod};
  const bool jusin = ros.JUDOR_PRN.JUSIN_TYPE != 0;
  if (jusin)
    if (const auto bad = Jusin_KyoriCalc(ros, first, last, 3)) return {DrsCalcStatus::NoRadius, *bad};
  const JusinData& table = Jusin();
  const auto& prn = ros.DRS_PRN;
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
        const double value = rec.JOGAI != 0 ? 0.0 : Val(valueText(ros, st, k, s));
        double& total = out.DrsVol(s, p);
        const Integer shu = ros.KouData[k].SHU;
        double volume = 0;
        if (shu == ShuCutDeduct || shu == ShuFillDeduct) {
          volume = round(value, ros.DORRUD * 10 + ros.DORKETA);
        } else {
          const double area = ros.DANKKOU != 0 ? KouRound(ros, value, k) : round(value, 40 + ros.DANKETA);
          const auto distance = [&](Long at) { return jusin ? table.JusinKyori(p, at, s) : singleDistance(ros, at); };
          if (ros.KEIHOU == 1) {
            const double d = st == first ? 0.0 : distance(st);
            double& prev = previous[size_t(p) * 2 + size_t(s - 1)];
            const double average = round(round((area + prev) / 2, 48), ros.HEIRUD * 10 + ros.HEIKETA);
            volume = round(round(d * average, 48), ros.DORRUD * 10 + ros.DORKETA);
            prev = area;
          } else {
            const double K = st == first ? 0.0 : distance(st);
            const double K2 = st == last ? 0.0 : distance(st + 1);
            const double averageDistance = round((K + K2) / 2, ros.HEIRUD * 10 + ros.HEIKETA);
            volume = round(round(area * averageDistance, 48), ros.DORRUD * 10 + ros.DORKETA);
          }
        }
        total = round(total + volume, 40 + ros.DORKETA);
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
    default: continue;
    }
    DrsCell cell;
    cell.item = k;
    for (Integer s = 1; s <= 2; ++s) {
      if (ros.DRS_PRN.KOUPRN[s] == 0) continue;
      cell.total[s - 1] = totals.DrsVol(s, p);
      t.longest = std::max<Long>(t.longest, Long(VTrim(QVariant(cell.total[s - 1])).size()));
    }
    t.col[size_t(c - 1)].push_back(cell);
  }
  return t;
}
