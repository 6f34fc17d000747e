/*
 * Works out interval distances that allow for the centroid's offset on curves, per item position,
 * station and side. Jusin_KyoriCalc takes the items from a sheet's order and honours the curve
 * marks; Jusin_KyoriCalcIdo takes item numbers as positions and ignores the marks. Both fill a
 * JusinData through build, which returns the station whose zero radius stopped it, or nothing on
 * success. Stations are walked in rising order, because each distance also needs the radius and
 * offset radius carried from the station before.
 */
#include "volume/JusinKyori.h"

#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "route/common/WaitSec.h"

#include <algorithm>

namespace {

enum class Kind { Straight, Curve, SimpleCurveStart, ClothoidEnd };

const SokRec& sok(const RosData& ros, Long st) { return ros.SokData[st]; }

// itemAt(p) gives the item at position p, or -1.
template <typename ItemAt>
std::optional<Long> build(const RosData& ros, Long from, Long to, Long n, bool marks, ItemAt itemAt,
                          JusinData& out) {
  out.positions = std::max<Long>(n, 0);
  out.JusinSokSt = from;
  out.JusinSokEd = to;
  const Long stations = std::max<Long>(to - from + 1, 0);
  // Cells start empty and stay so for excluded stations, deduction items and positions without an
  // item. After an early return the table is only partly filled.
  out.cells.assign(size_t(out.positions) * size_t(stations) * 2, std::nullopt);
  const auto round = [](double v, Integer digits) { return RoundByMode(v, Integer(40 + digits)); };

  std::vector<Long> items(size_t(out.positions) + 1, -1);
  for (Long p = 1; p <= out.positions; ++p) items[p] = itemAt(p);

  double carriedR = 0;
  // The first station has no predecessor in the range and is treated as if it followed a straight.
  bool carriedNoCurve = true;
  std::vector<double> carriedRd((size_t(out.positions) + 1) * 2, 0.0); // (p, s)
  double R = 0;
  for (Long st = from; st <= to; ++st) {
    DoEvents();
    const SokRec& rec = sok(ros, st);
    const double L = round(Val(rec.TANKYO), ros.SOKKETA);
    bool noCurve = false;
    Kind kind = Kind::Curve;
    if (rec.JOGAI == 0) {
      const QString& text = rec.JUSIN_R;
      if (IsNumeric(text)) {
        R = round(Val(text), ros.JHANKETA);
      } else if (marks && (text == kSimpleCurveStart || text == kClothoidEnd)) {
        const bool start = text == kSimpleCurveStart;
        // Without a radius to find the station is an ordinary curve station keeping R.
        if (const auto found = Jusin_SearchRadius(ros, start ? st + 1 : st - 1, start ? 1 : -1)) {
          R = round(*found, ros.JHANKETA);
          kind = start ? Kind::SimpleCurveStart : Kind::ClothoidEnd;
        }
      } else {
        kind = Kind::Straight;
        R = 0;
        noCurve = true;
      }
      // A curve distance divides by R, so a zero radius ends the calculation here. The start of a
      // simple curve is exempt because its distance uses L alone.
      if (kind != Kind::Straight && kind != Kind::SimpleCurveStart && R == 0) return st;

      for (Long p = 1; p <= out.positions; ++p) {
        const Long k = items[p];
        if (k < 1 || k >= Long(ros.KouData.size())) continue;
        if (ros.KouData[k].SHU == ShuCutDeduct || ros.KouData[k].SHU == ShuFillDeduct) continue;
        for (Integer s = 1; s <= 2; ++s) {
          double X = 0, Rd = 0;
          if (kind != Kind::Straight) {
            QString text = Jusin_CentroidText(ros, st, k, s);
            if (!IsNumeric(text)) {
              const Integer m = GetMenbaType(ros);
              text = m == 0 ? QString() : Jusin_CentroidText(ros, st, k, m);
            }
            // At a ClothoidEnd the offset is ignored: X stays 0 and Rd equals the rounded R.
            if (IsNumeric(text) && kind != Kind::ClothoidEnd) X = round(Val(text), ros.JCZUSIKETA);
            Rd = round(R + X, ros.JZUSIKETA);
          }
          double D = 0;
          if (kind == Kind::Straight || kind == Kind::SimpleCurveStart) {
            // Two roundings, as on a curve: 12.345 at 2 and then 1 decimals gives 12.35 and 12.4,
            // where one step would give 12.3.
            D = round(round(L, ros.JJUDANKETA), ros.JHEIKYOKETA);
          } else {
            double Ls = 0;
            // Ls scales L by the previous station's radii, Le by this one's. After a straight,
            // with L 20, R 100 and X 2, Ls is 20, Le is 20 * 102 / 100 = 20.4 and D is 20.2, given
            // enough decimals.
            if (carriedNoCurve) Ls = round(L, ros.JJUDANKETA);
            else if (carriedR != 0) Ls = round(L * carriedRd[p * 2 + s - 1] / carriedR, ros.JJUDANKETA);
            const double Le = round(Rd * L / R, ros.JJUDANKETA);
            D = round((Ls + Le) / 2, ros.JHEIKYOKETA);
          }
          // The order is position, station, side, and JusinData::cell must use the same formula.
          // With 3 stations, position 2, second station, side 1 is cell 8.
          out.cells[(size_t(p - 1) * stations + size_t(st - from)) * 2 + s - 1] = D;
          carriedRd[p * 2 + s - 1] = Rd;
        }
      }
    }
    carriedR = R;
    carriedNoCurve = noCurve;
  }
  return std::nullopt;
}

} // namespace

std::optional<double> Jusin_SearchRadius(const RosData& ros, Long from, Long step) {
  const Long last = std::min<Long>(ros.SOKCNT, Long(ros.SokData.size()) - 1);
  // The sign of step sets the direction; a step of 0 would never end on a text that is no number.
  for (Long i = from; i >= 1 && i <= last; i += step)
    if (IsNumeric(sok(ros, i).JUSIN_R)) return Val(sok(ros, i).JUSIN_R);
  return std::nullopt;
}

QString Jusin_CentroidText(const RosData& ros, Long st, Long k, Integer s) {
  if (st < 1 || st >= Long(ros.SokData.size())) return {};
  const auto& cells = sok(ros, st).MENCHO;
  if (k < 0 || k >= Long(cells.size())) return {};
  const auto& strokes = cells[k].SIDE[s].STROKE;
  // The text comes from the second stroke, index 1; with fewer strokes it is empty.
  return strokes.size() > 1 ? strokes[1].JUSIN.Y.toString() : QString();
}

std::optional<double> JusinData::cell(Long p, Long st, Integer s) const {
  const Long stations = JusinSokEd - JusinSokSt + 1;
  // An empty result means either arguments outside the table or a cell without a distance.
  if (p < 1 || p > positions || st < JusinSokSt || st > JusinSokEd || s < 1 || s > 2) return std::nullopt;
  return cells[(size_t(p - 1) * stations + size_t(st - JusinSokSt)) * 2 + s - 1];
}

// One table shared by all callers; a new calculation into it replaces the old one.
JusinData& Jusin() {
  static JusinData data;
  return data;
}

std::optional<Long> Jusin_KyoriCalc(const RosData& ros, Long from, Long to, Integer sheetType, JusinData& out) {
  out.JusinKouCnt = Integer(GetMaxPjun(ros, sheetType));
  out.JusinKouNo.assign(size_t(out.JusinKouCnt) + 1, -1);
  // The list must be complete before build runs, which reads the items from it.
  for (Long p = 1; p <= out.JusinKouCnt; ++p) out.JusinKouNo[p] = GetKouByPjun(ros, sheetType, p);
  return build(ros, from, to, out.JusinKouCnt, true, [&](Long p) { return out.JusinKouNo[p]; }, out);
}

// JusinKouNo and JusinKouCnt are left untouched, so Jusin_KouPos does not describe a table filled
// here.
std::optional<Long> Jusin_KyoriCalcIdo(const RosData& ros, Long from, Long to, JusinData& out) {
  return build(ros, from, to, ros.KOUCNT, false, [](Long p) { return p; }, out);
}

Long Jusin_KouPos(Long item, const JusinData& table) {
  for (Long p = 1; p < Long(table.JusinKouNo.size()); ++p)
    if (table.JusinKouNo[p] == item) return p;
  return -1;
}

QString Jusin_NoRadiusMsg(const RosData& ros, Long st) {
  const SokRec& rec = sok(ros, st);
  return QStringLiteral("測点 ") + SokName_Make(ros, rec.NAME1, rec.NAME2).trimmed() +
         QStringLiteral(" の曲線半径が０のため") + QChar(u'\n') +
         QStringLiteral("重心位置を考慮した距離を計算できません");
}
