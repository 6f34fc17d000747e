/*
 * Computes where the parts of a mass curve page lie, from the style's margins and widths and the
 * current scale. The geometry comes first; the frame is derived from it, and drawing the frame
 * uses both.
 */
#include "sheets/movement/IMcvPage.h"

#include "route/common/Rounding.h"

#include <algorithm>
#include <cmath>

IMcvPageGeom IMcv_Geometry(const IMcvStyleRec& s, const McvScaleState& sc, Integer plotType, Integer plotWidth) {
  IMcvPageGeom g;
  g.IMcvOrgX = 0;
  g.IMcvOrgY = float(s.PRMAR);
  // The extra depth needed when XLMAR exceeds PLMAR + PWIDTH, otherwise 0: 60 against 10 + 40
  // moves the parts below down by 10.
  g.IMcvShiftY = std::max(s.XLMAR - s.PLMAR - s.PWIDTH, 0.0);
  // The zero line lies above the scale's lower end by the scaled bottom value: 500 at 10000 gives
  // 50 mm.
  g.IMcvZeroY = g.IMcvOrgY + s.PWIDTH - s.SLMAR - RoundByMode(std::abs(sc.McvScaleBottom) * 1000 / sc.McvYScale, 43) +
                s.XWIDTH + g.IMcvShiftY;
  g.IMcvStartX = g.IMcvOrgX + s.PTMAR + s.STMAR2 + s.DTMAR;
  g.IMcvFontRate = 1.0f;
  g.frameBottom = g.IMcvOrgY + s.PWIDTH + s.XWIDTH + g.IMcvShiftY;
  g.half = plotWidth / 2.0;
  // An unknown plot type falls back to 0, the dots.
  g.plotType = plotType >= 0 && plotType <= 2 ? plotType : 0;
  return g;
}

McvFrame IMcv_Frame(const IMcvStyleRec& s, const IMcvPageGeom& g) {
  McvFrame f;
  f.bandBottom = g.IMcvOrgY + s.XWIDTH + s.XLMAR - s.TLMAR;
  f.axisFrom = g.IMcvOrgY + s.SLMAR + s.XWIDTH + g.IMcvShiftY;
  f.axisTo = f.axisFrom + s.DWIDTH;
  f.scaleBottom = g.IMcvOrgY + s.PWIDTH - s.SLMAR + s.XWIDTH + g.IMcvShiftY;
  f.frameTop = g.IMcvOrgY;
  f.frameBottom = g.frameBottom;
  f.gaugeY = g.IMcvOrgY + s.GAGEX;
  f.captions = {s.SOKMEIMID, s.SOKKYOMID2, s.RUIKAMID};
  f.fontRate = g.IMcvFontRate;
  return f;
}

void IMcv_Jiku(const IMcvStyleRec& s, const IMcvPageGeom& g) { McvDrawFrame(s, IMcv_Frame(s, g), McvScale()); }
