/*
 * Works out the area or length of the stroke being read from the position in the reading state.
 * ZahyoKeisan checks the position and picks the rounding codes, where 40 + d means d decimals;
 * area or length then sums over a Stroke, which rounds each coordinate as it is fetched.
 */
#include "digitizer/measure/ZahyoKeisan.h"

#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "digitizer/Strokes.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <cmath>

namespace {

// A view of the stroke's points that holds a reference, so it must not outlive the route's point
// list.
struct Stroke {
  const PointList& pnt;
  Integer coordCode;
  double x(Long i) const { return RoundByMode(CoordVal(pnt[std::size_t(i)].X), coordCode); }
  double y(Long i) const { return RoundByMode(CoordVal(pnt[std::size_t(i)].Y), coordCode); }
  std::optional<double> strictY(Long i) const {
    const double v = pnt[std::size_t(i)].Y;
    if (!IsCoord(v)) return std::nullopt;
    return RoundByMode(v, coordCode);
  }
};

std::optional<double> area(const Stroke& s, Long n, const RosData& ros, Integer resultCode) {
  // Products of two coordinates with ZAKETA decimals have at most twice as many, so this rounding
  // strips only floating-point noise.
  const Integer sumCode = Integer(40 + 2 * ros.ZAKETA);
  // Sums x(i) * (y(i+1) - y(i-1)), which is twice the signed area. The square (0,0), (2,0), (2,2),
  // (0,2) gives 0 + 4 + 4 + 0 = 8, so an area of 4; fabs below removes the drawing direction.
  double sum = RoundByMode(s.x(1) * (s.y(2) - s.y(n)), sumCode);
  for (Long i = 2; i <= n - 1; ++i) sum = RoundByMode(sum + s.x(i) * (s.y(i + 1) - s.y(i - 1)), sumCode);
  const double x = s.x(n);
  const std::optional<double> a = s.strictY(1), b = s.strictY(n - 1);
  if (!a || !b) return std::nullopt;
  sum = RoundByMode(sum + x * (*a - *b), sumCode);
  const double result = std::fabs(sum) / 2;
  return ros.AFTERRUD != 0 ? result : RoundByMode(result, resultCode);
}

double length(const Stroke& s, Long n, const RosData& ros, Integer resultCode) {
  double sum = 0;
  for (Long i = 1; i <= n - 1; ++i) {
    const double dx = s.x(i) - s.x(i + 1), dy = s.y(i) - s.y(i + 1);
    const double seg = std::sqrt(dx * dx + dy * dy);
    // Rounding at each step changes the total: two segments of 1.26 at one decimal give 1.3, then
    // 2.56 and so 2.6, where the plain sum is 2.52.
    sum = ros.AFTERRUD != 0 ? sum + seg : RoundByMode(sum + seg, resultCode);
  }
  return sum;
}

} // namespace

std::optional<double> ZahyoKeisan(const RosData& ros, const DigiStateRec& digi, const QString& kind) {
  const bool menseki = kind == u"MENSEKI";
  if (!menseki && kind != u"NORISIKI") return 0.0;
  const Long item = KouMapItem(digi, digi.DigiKouRow);
  const MenchoSide* side = FindSide(ros, digi.DigiSokNo, item, ros.IPMENCHO);
  if (!side || digi.DigiStrokeNo < 1 || digi.DigiStrokeNo >= Long(side->STROKE.size())) return std::nullopt;
  const StrokeRec& stroke = side->STROKE[std::size_t(digi.DigiStrokeNo)];
  const Long n = digi.DigiPtNo;
  if (n >= Long(stroke.PNT.size())) return std::nullopt;
  // The decimals come from the item itself when DANKKOU is set, otherwise from the route-wide
  // DANKETA.
  const Integer decimals = ros.DANKKOU != 0 ? Integer(ros.KouData[std::size_t(item)].KETA) : ros.DANKETA;
  const Integer resultCode = Integer(40 + decimals);
  const Stroke s{stroke.PNT, Integer(40 + ros.ZAKETA)};
  // Fewer points than the figure needs make no figure: no area and no length.
  if (n < (menseki ? 3 : 2)) return std::nullopt;
  const std::optional<double> result = menseki ? area(s, n, ros, resultCode) : length(s, n, ros, resultCode);
  // A sum that overflowed gives no result: nothing that is not a number reaches the cells.
  if (result && !std::isfinite(*result)) return std::nullopt;
  return result;
}

std::optional<double> ZahyoKeisan(const QString& kind) { return ZahyoKeisan(Ros(), Digi(), kind); }
