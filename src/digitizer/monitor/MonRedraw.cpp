#include "digitizer/monitor/MonRedraw.h"

#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "digitizer/MonSurface.h"
#include "digitizer/monitor/MonScale.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr QRgb kWhite = 0xffffffff;

// The strokes 1..n held by a side; n is its STROKECNT within what the list holds.
Long heldStrokes(const MenchoSide& side) {
  return std::max<Long>(0, std::min<Long>(side.STROKECNT, Long(side.STROKE.size()) - 1));
}

Long heldPoints(const StrokeRec& stroke) {
  return std::max<Long>(0, std::min<Long>(stroke.PNTCNT, Long(stroke.PNT.size()) - 1));
}

} // namespace

const MenchoSide* FindSide(const RosData& ros, Long station, Long item, Long side) {
  if (station < 1 || station > ros.SOKCNT || station >= Long(ros.SokData.size())) return nullptr;
  const SokRec& sok = ros.SokData[std::size_t(station)];
  if (item < 1 || item > ros.KOUCNT || item >= Long(sok.MENCHO.size()) || item >= Long(ros.KouData.size()))
    return nullptr;
  if (side < 1 || side > 2) return nullptr;
  return &sok.MENCHO[std::size_t(item)].SIDE[std::size_t(side)];
}

MenchoSide* FindSide(RosData& ros, Long station, Long item, Long side) {
  return const_cast<MenchoSide*>(FindSide(std::as_const(ros), station, item, side));
}

void Mon_Redraw(const RosData& ros, const DigiStateRec& digi, MonSurface& pic, Long station, Long row,
                bool closeLast) {
  pic.Cls();
  pic.SetForeColor(kWhite);
  pic.SetDrawStyle(0);
  pic.SetDrawWidth(1);
  const Long item = KouMapItem(digi, row);
  const MenchoSide* side = FindSide(ros, station, item, ros.IPMENCHO);
  if (!side || side->STROKECNT <= 0) return;
  const Long n = heldStrokes(*side);
  for (Long i = 1; i <= n; ++i) {
    const StrokeRec& s = side->STROKE[std::size_t(i)];
    for (Long j = 1; j <= heldPoints(s); ++j) MonScaleSet(s.PNT[std::size_t(j)].X, s.PNT[std::size_t(j)].Y);
  }
  const Integer shu = ros.KouData[std::size_t(item)].SHU;
  const bool area = shu == ShuCut || shu == ShuFill;
  for (Long i = 1; i <= n; ++i) {
    const StrokeRec& s = side->STROKE[std::size_t(i)];
    const Long m = heldPoints(s);
    // A point whose texts are not numbers is not drawn; the next line starts where the last
    // drawing ended.
    for (Long j = 1; j <= m; ++j) {
      const std::optional<double> x = CoordNumber(s.PNT[std::size_t(j)].Y), y = CoordNumber(s.PNT[std::size_t(j)].X);
      if (!x || !y) continue;
      if (j == 1)
        pic.PSet(*x, *y);
      else
        pic.LineTo(*x, *y);
    }
    if (m < 1 || !area || (!closeLast && i == side->STROKECNT)) continue;
    const std::optional<double> x = CoordNumber(s.PNT[1].Y), y = CoordNumber(s.PNT[1].X);
    if (x && y) pic.LineTo(*x, *y);
  }
}

void Mon_Redraw(Long station, Long row, bool closeLast) {
  if (MonSurface* pic = Digi().MonPic) Mon_Redraw(Ros(), Digi(), *pic, station, row, closeLast);
}
