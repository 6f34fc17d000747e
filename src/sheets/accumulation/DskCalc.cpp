/*
 * Turns the item values of a range of stations into class volumes and running sums. For a station,
 * classStage builds the volumes of both groups, rated applies the class rates, and sums adds the
 * row to the page, range and cumulative figures. A station without a row stops after classStage
 * and leaves its volumes and distance in the carry, which the next printed station takes up. The
 * carry and the previous areas are why stations must come in order, and the page sums grow until
 * clearPage is called.
 */
#include "sheets/accumulation/DskCalc.h"

#include "route/KubRitu.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"
#include "volume/IntervalRule.h"

#include <algorithm>

namespace {

// The same form as code(4, 8): half up to 8 decimals, which removes binary noise from sums without
// touching the figures' own decimals.
constexpr Integer kClean = 48;

// Packs both parts into one number: kind 4 with 1 decimal gives 41. The decimals must stay below
// 10 or they would spill into the kind.
Integer code(Integer kind, Integer decimals) { return Integer(kind * 10 + decimals); }

} // namespace

DskCalc::DskCalc(const RosData& ros, const DskColumns& cols, const DskCalcSetup& setup)
    : ros(ros), cols(cols), setup(setup), DskKubVol(std::max(cols.visited(1), cols.visited(2))),
      DskHoseVol(DskKubVol), DskSyokeiVol(DskKubVol), DskGokeiVol(DskKubVol),
      McvKyoriSum(setup.TuikyoInit), McvRuiInit(setup.McvRuiInit),
      width_(std::max(cols.visited(1), cols.visited(2))), DskCarryVol(DskKubVol) {
  const std::size_t kouCnt = std::size_t(std::max<Long>(ros.KOUCNT, 0)) + 1;
  // Both groups use the width of the larger one, so a single stride serves them. With 3 columns
  // and KOUCNT 5 this is 2 * 3 * 6 = 36 entries, zero at the start.
  DskPrevVal.assign(2 * std::size_t(width_) * kouCnt, 0.0);
  rate_.assign(2 * std::size_t(width_), 1.0);
  // Runs to count, not visited: a placeholder column has no class to look up and keeps the rate 1.
  for (Integer g = 1; g <= 2; ++g)
    for (Integer j = 1; j <= cols.count(g); ++j)
      rate_[std::size_t((g - 1) * width_ + j - 1)] =
          KubRitu(ros.KubData[std::size_t(cols.kubNo(g, j))].RITU).value_or(1.0);
  if (ros.AUTOSKMIDX >= 1 && ros.AUTOSKMIDX < Long(ros.SkmData.size()))
    noStakeName_ = ros.SkmData[std::size_t(ros.AUTOSKMIDX)].SNAME.toUpper();
  mcv.McvRuiVol.assign(std::size_t(std::max<Long>(ros.SOKCNT, 0)) + 1, 0.0);
  mcv.McvKyoriSum = McvKyoriSum;
}

// With width 3 and KOUCNT 5, group 2, column 1, list position 2 is entry (3 + 0) * 6 + 2 = 20.
double& DskCalc::prev(Integer g, Integer j, std::size_t i) {
  const std::size_t per = std::size_t(std::max<Long>(ros.KOUCNT, 0)) + 1;
  return DskPrevVal[(std::size_t((g - 1) * width_ + j - 1)) * per + i];
}

bool DskCalc::noStake(Long n) const { return ros.SokData[std::size_t(n)].NAME1.toUpper() == noStakeName_; }

// The last station is included so that volumes and distance still in the carry reach a row.
bool DskCalc::printedStation(Long n) const {
  return ros.DSK_PRN.PLSOUT != 0 || noStake(n) || n == setup.last;
}

// The first item decides for the whole column; a placeholder names item 0 and so is no deduction.
bool DskCalc::deductColumn(Integer g, Integer j) const {
  const Long k = cols.col(g, j).KOU.size() > 1 ? cols.col(g, j).KOU[1] : 0;
  return k >= 1 && k < Long(ros.KouData.size()) && Dor_IsDeduction(ros.KouData[std::size_t(k)].SHU);
}

void DskCalc::station(Long s) {
  n = s;
  printed = printedStation(s);
  DskKyori = Dor_IntervalDistance(ros, s, setup.first);
  if (ros.KEIHOU == 2) {
    const double next = s == setup.last ? 0 : Dor_IntervalDistance(ros, s + 1, setup.first);
    averageDistance_ = Dor_AverageDistance(ros, DskKyori, next);
  }
  if (printed) {
    // An unprinted station 20 m on, then a printed one 15 m further, gives a row distance of 35.
    // The carry is zeroed only at the end of the printed station.
    DskRowKyori = RoundByMode(DskCarryKyori + DskKyori, kClean);
  } else {
    DskCarryKyori = RoundByMode(DskCarryKyori + DskKyori, kClean);
  }
  DskKubVol.clear();
  DskHoseVol.clear();
  DskKiriSum = DskMoriSum = DskUmeSum = 0;
  zan = fusoku = 0;
  classStage(1);
  classStage(2);
  // The carry therefore holds volumes before the rate; the rate is applied once, to the row's full
  // volume.
  if (!printed) return;
  rated(1, ros.KIRIHOSE == 1);
  rated(2, ros.MORIHOSE == 1);
  sums();
  DskCarryVol.clear();
  DskCarryKyori = 0;
}

void DskCalc::classStage(Integer g) {
  const SokRec& rec = ros.SokData[std::size_t(n)];
  const Integer side = ros.DSK_PRN.KOUPRN;
  const bool firstStation = n == setup.first;
  for (Integer j = 1; j <= cols.visited(g); ++j) {
    const std::vector<Long>& kou = cols.col(g, j).KOU;
    double vol = 0;
    // The list position is held to KOUCNT because prev reserves that many places per column; an
    // item number 0 ends the list.
    for (std::size_t i = 1; i < kou.size() && kou[i] != 0 && Long(i) <= ros.KOUCNT; ++i) {
      const Long k = kou[i];
      // A station with JOGAI set counts as zero for the cut group, while its fill is still taken.
      const double raw = g == 1 && rec.JOGAI != 0 ? 0 : Val(Dor_ItemValueText(ros, n, k, side));
      double itemVol = 0;
      if (Dor_IsDeduction(ros.KouData[std::size_t(k)].SHU)) {
        // A deduction value is already a volume, so it is rounded and added without any distance.
        itemVol = RoundByMode(raw, code(ros.DORRUD, ros.DORKETA));
      } else {
        const double rounded = ros.DANKKOU != 0 ? KouRound(ros, raw, k) : RoundByMode(raw, code(4, ros.DANKETA));
        const Long p = setup.jusin ? Jusin_KouPos(k, *setup.jusin) : -1;
        if (ros.KEIHOU == 1) {
          const double d = firstStation ? 0 : setup.jusin ? setup.jusin->JusinKyori(p, n, side) : DskKyori;
          // The previous area has to be read before the next line overwrites it. At the first
          // station the distance is 0, and the call mainly serves to store the area for the next
          // one.
          itemVol = Dor_AverageEndArea(ros, prev(g, j, i), rounded, d).volume;
          prev(g, j, i) = rounded;
        } else {
          // With centroid correction the distance depends on the item, so the station's common
          // average is replaced; the outer ends of the range count as 0.
          double average = averageDistance_;
          if (setup.jusin) {
            const double d1 = firstStation ? 0 : setup.jusin->JusinKyori(p, n, side);
            const double d2 = n == setup.last ? 0 : setup.jusin->JusinKyori(p, n + 1, side);
            average = Dor_AverageDistance(ros, d1, d2);
          }
          itemVol = Dor_ItemVolume(ros, rounded, average);
        }
      }
      vol = RoundByMode(vol + itemVol, kClean);
    }
    // If 12.5 was carried and this station adds 7.5, a printed row shows 20. Without a row, the
    // carry grows and DskKubVol keeps just the station's own volume.
    if (printed) {
      DskKubVol(g, j) = RoundByMode(DskCarryVol(g, j) + vol, kClean);
    } else {
      DskCarryVol(g, j) = RoundByMode(DskCarryVol(g, j) + vol, kClean);
      DskKubVol(g, j) = vol;
    }
  }
}

void DskCalc::rated(Integer g, bool rates) {
  // Under KEIHOU 1 the first station has no interval before it, so with rates on its area columns
  // are skipped and stay 0; deduction columns do not depend on distance and go on.
  const bool skipFirst = rates && ros.KEIHOU == 1 && n == setup.first;
  for (Integer j = 1; j <= cols.visited(g); ++j) {
    double v = DskKubVol(g, j);
    if (rates) {
      if (skipFirst && !deductColumn(g, j)) continue;
      // The product is cleaned to 8 decimals first, so that binary noise cannot tip a half the
      // wrong way in the final rounding.
      v = RoundByMode(RoundByMode(rate_[std::size_t((g - 1) * width_ + j - 1)] * v, kClean),
                      code(ros.DORRUD, ros.DORKETA));
    }
    DskHoseVol(g, j) = v;
    double& sum = g == 2 ? DskMoriSum : isUme(j) ? DskUmeSum : DskKiriSum;
    sum = RoundByMode(sum + v, kClean);
  }
}

void DskCalc::sums() {
  const Integer sok = code(4, ros.SOKKETA), dor = code(4, ros.DORKETA);
  McvKyoriSum = RoundByMode(McvKyoriSum + DskRowKyori, sok);
  DskSyokeiKyori = RoundByMode(DskSyokeiKyori + DskRowKyori, sok);
  for (Integer g = 1; g <= 2; ++g)
    for (Integer j = 1; j <= cols.visited(g); ++j) {
      DskGokeiVol(g, j) = RoundByMode(DskGokeiVol(g, j) + DskHoseVol(g, j), dor);
      DskSyokeiVol(g, j) = RoundByMode(DskSyokeiVol(g, j) + DskHoseVol(g, j), dor);
    }
  // With net cut 50 and fill 30, reuse is 30, surplus 20, shortage 0, and the cumulative volume
  // rises by 20. When both are equal, neither surplus nor shortage changes.
  const double N = net(), M = DskMoriSum;
  const double R = std::min(N, M);
  DskGokeiRyu = RoundByMode(DskGokeiRyu + R, dor);
  DskSyokeiRyu = RoundByMode(DskSyokeiRyu + R, dor);
  if (N > M) {
    DskGokeiZan = RoundByMode(DskGokeiZan + (N - M), dor);
    DskSyokeiZan = RoundByMode(DskSyokeiZan + (N - M), dor);
    zan = RoundByMode(N - M, dor);
  } else if (N < M) {
    DskGokeiFusoku = RoundByMode(DskGokeiFusoku + (M - N), dor);
    DskSyokeiFusoku = RoundByMode(DskSyokeiFusoku + (M - N), dor);
    fusoku = RoundByMode(M - N, dor);
  }
  McvRuiInit = RoundByMode(N + McvRuiInit - M, dor);
  // Indexed by station number; stations without a row do not get here and keep 0.
  mcv.McvRuiVol[std::size_t(n)] = McvRuiInit;
  mcv.McvMin = VMin(mcv.McvMin, McvRuiInit);
  mcv.McvMax = VMax(mcv.McvMax, McvRuiInit);
  mcv.McvKyoriSum = McvKyoriSum;
}

void DskCalc::clearPage() {
  DskSyokeiVol.clear();
  DskSyokeiKyori = DskSyokeiRyu = DskSyokeiZan = DskSyokeiFusoku = 0;
}

DskCalc::Sums DskCalc::sumsOf(const DskGrid& vol) const {
  Sums s;
  for (Integer j = 1; j <= cols.DskKiriCnt; ++j) {
    double& sum = isUme(j) ? s.ume : s.cut;
    sum = RoundByMode(sum + vol(1, j), kClean);
  }
  for (Integer j = 1; j <= cols.DskMoriCnt; ++j) s.fill = RoundByMode(s.fill + vol(2, j), kClean);
  return s;
}
