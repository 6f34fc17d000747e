/*
 * Computes the centroid of an item side and stores it as text in JUSIN of stroke 1. Each stroke is
 * copied into a buffer of plain numbers, and addArea or addLength, chosen by the item's SHU, adds
 * its weights and moments to one Sums shared by all strokes of the side. Dividing moments by
 * weight gives the centroid, which is then moved to the centre's origin and rounded.
 */
#include "digitizer/measure/Jusin.h"

#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "digitizer/MonSurface.h"
#include "digitizer/Strokes.h"
#include "route/RosHooks.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Total weight (area or length) and the moments of that weight in X and Y.
struct Sums {
  double w = 0, mx = 0, my = 0;
};

struct Pt {
  double x, y;
};

// The points 1..PNTCNT of a stroke (element 0 unused), a coordinate without a number as 0.
const std::vector<Pt>& points(const StrokeRec& s, std::vector<Pt>& buffer) {
  const Long n = HeldPoints(s);
  buffer.resize(std::size_t(n) + 1);
  for (Long p = 1; p <= n; ++p) buffer[std::size_t(p)] = {CoordVal(s.PNT[std::size_t(p)].X), CoordVal(s.PNT[std::size_t(p)].Y)};
  return buffer;
}

// Fan triangles from point 1, signed areas summed as they come.
void addArea(Sums& sums, const std::vector<Pt>& pt) {
  const Long m = Long(pt.size()) - 1;
  if (m < 3) return;
  for (Long p = m; p >= 3; --p) {
    const Pt c1 = pt[1], c2 = pt[std::size_t(p)], c3 = pt[std::size_t(p - 1)];
    // A triangle's centroid lies two thirds of the way from a corner to the middle of the opposite
    // side: for (0,0), (6,0), (0,6) the middle is (3,3) and the centroid (2,2).
    const double cx = ((c2.x + c3.x) / 2 - c1.x) / 3 * 2 + c1.x;
    const double cy = ((c2.y + c3.y) / 2 - c1.y) / 3 * 2 + c1.y;
    // The sign follows the drawing direction and must be kept: it cancels in the final division,
    // and it lets fan triangles outside a concave outline subtract. It also means that strokes
    // drawn in opposite directions subtract from each other.
    const double a = ((c2.y - c3.y) * c1.x + (c3.y - c1.y) * c2.x + (c1.y - c2.y) * c3.x) / 2;
    sums.w = sums.w + a;
    sums.mx = cx * a + sums.mx;
    sums.my = cy * a + sums.my;
  }
}

// Segments between consecutive points of the stroke, each weighted at its midpoint.
void addLength(Sums& sums, const std::vector<Pt>& pt) {
  const Long n = Long(pt.size()) - 1;
  if (n < 2) return;
  Pt start = pt[1];
  for (Long p = 2; p <= n; ++p) {
    const Pt end = pt[std::size_t(p)];
    const double l = std::sqrt((start.x - end.x) * (start.x - end.x) + (start.y - end.y) * (start.y - end.y));
    sums.w = sums.w + l;
    sums.my = sums.my + l * (start.y + end.y) / 2;
    sums.mx = sums.mx + l * (start.x + end.x) / 2;
    start = end;
  }
}

void centroid(MenchoSide& side, Integer shu, Long strokes, const DigiStateRec& digi, MonSurface* mark) {
  const bool area = shu == ShuCut || shu == ShuFill;
  if (!area && shu != ShuSlope && shu != ShuBase) return;
  Sums sums;
  // Element 0 is unused, so the highest stroke number held is size() - 1; a larger count is cut to
  // it.
  const Long n = std::min<Long>(strokes, Long(side.STROKE.size()) - 1);
  std::vector<Pt> buffer;
  for (Long j = 1; j <= n; ++j) (area ? addArea : addLength)(sums, points(side.STROKE[std::size_t(j)], buffer));
  // Zero weight, as from strokes with too few points, puts the centroid at 0 instead of dividing
  // by zero.
  const double gx = sums.w == 0 ? 0 : sums.mx / sums.w;
  const double gy = sums.w == 0 ? 0 : sums.my / sums.w;
  // Code 43 rounds to 3 decimals: gx 12.3456 with CenterX 2 and CenterH 100 gives 110.346.
  const double elevation = RoundByMode((gx - digi.CenterX) + digi.CenterH, 43);
  const double offset = RoundByMode(gy - digi.CenterY, 43);
  // Sums that overflowed give no centroid: the stored one stays and nothing is marked.
  if (!std::isfinite(elevation) || !std::isfinite(offset)) return;
  if (mark) {
    mark->SetForeColor(kMonYellow);
    // The monitor takes Y across and X up or down, hence gy before gx; the cross reaches 0.5 to
    // each side.
    mark->Line(gy - 0.5, gx, gy + 0.5, gx);
    mark->Line(gy, gx - 0.5, gy, gx + 0.5);
    mark->SetForeColor(kMonWhite);
  }
  if (side.STROKECNT <= 0 || side.STROKE.size() < 2) return;
  JusinRec& jusin = side.STROKE[1].JUSIN;
  jusin.X = CoordText(elevation);
  jusin.Y = CoordText(offset);
}

} // namespace

void Jusin_Calc(RosData& ros, const DigiStateRec& digi, Integer mode, MonSurface* mark) {
  if (mode == 0) {
    const Long item = KouMapItem(digi, digi.DigiKouRow);
    MenchoSide* side = FindSide(ros, digi.DigiSokNo, item, ros.IPMENCHO);
    // KouData is indexed only after FindSide has found the side for this item.
    if (side) centroid(*side, ros.KouData[std::size_t(item)].SHU, digi.DigiStrokeNo, digi, mark);
  } else if (mode == 1) {
    for (Long i = 1; i <= ros.SOKCNT; ++i)
      for (Long k = 1; k <= ros.KOUCNT; ++k)
        for (Integer v = 1; v <= 2; ++v)
          if (MenchoSide* side = FindSide(ros, i, k, v)) centroid(*side, ros.KouData[std::size_t(k)].SHU, side->STROKECNT, digi, nullptr);
  }
}

void Jusin_Calc(Integer mode) {
  // The hook may be unset, so it is tested before it is called; without it the centroid is not
  // marked.
  const bool monitor = Hooks().MonitorMenuChecked && Hooks().MonitorMenuChecked();
  Jusin_Calc(Ros(), Digi(), mode, monitor ? Digi().MonPic : nullptr);
}
