/*
 * Clears the monitor and draws the strokes of one item side anew. It runs over the points twice:
 * the first pass reports them to MonScaleSet, and the second draws them, so the scale has seen the
 * whole side before the first line.
 */
#include "digitizer/monitor/MonRedraw.h"

#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "digitizer/MonSurface.h"
#include "digitizer/Strokes.h"
#include "digitizer/monitor/MonScale.h"


void Mon_Redraw(const RosData& ros, const DigiStateRec& digi, MonSurface& pic, Long station, Long row,
                bool closeLast) {
  pic.Cls();
  pic.SetForeColor(kMonWhite);
  pic.SetDrawStyle(0);
  pic.SetDrawWidth(1);
  const Long item = KouMapItem(digi, row);
  const MenchoSide* side = FindSide(ros, station, item, ros.IPMENCHO);
  // The monitor is already cleared here, so a side without strokes leaves it blank.
  if (!side || side->STROKECNT <= 0) return;
  const Long n = HeldStrokes(*side);
  for (Long i = 1; i <= n; ++i) {
    const StrokeRec& s = side->STROKE[std::size_t(i)];
    for (Long j = 1; j <= HeldPoints(s); ++j) {
      const PointRec& pt = s.PNT[std::size_t(j)];
      if (IsCoord(pt.X) && IsCoord(pt.Y)) MonScaleSet(pt.X, pt.Y);
    }
  }
  const Integer shu = ros.KouData[std::size_t(item)].SHU;
  const bool area = shu == ShuCut || shu == ShuFill;
  for (Long i = 1; i <= n; ++i) {
    const StrokeRec& s = side->STROKE[std::size_t(i)];
    const Long m = HeldPoints(s);
    // A point whose texts are not numbers is not drawn; the next line starts where the last
    // drawing ended.
    for (Long j = 1; j <= m; ++j) {
      const PointRec& pt = s.PNT[std::size_t(j)];
      if (!IsCoord(pt.X) || !IsCoord(pt.Y)) continue;
      // The first point only sets the pen down; Y goes across and X along the other axis.
      if (j == 1)
        pic.PSet(pt.Y, pt.X);
      else
        pic.LineTo(pt.Y, pt.X);
    }
    // Only cut and fill outlines are closed back to point 1. Without closeLast the stroke numbered
    // STROKECNT stays open, as one still being read.
    if (m < 1 || !area || (!closeLast && i == side->STROKECNT)) continue;
    const PointRec& first = s.PNT[1];
    if (IsCoord(first.X) && IsCoord(first.Y)) pic.LineTo(first.Y, first.X);
  }
}

void Mon_Redraw(Long station, Long row, bool closeLast) {
  if (MonSurface* pic = Digi().MonPic) Mon_Redraw(Ros(), Digi(), *pic, station, row, closeLast);
}
