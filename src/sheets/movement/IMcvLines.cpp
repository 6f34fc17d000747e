/*
 * Finds the balance lines of the movement mass curve and draws them page by page. The preparation
 * turns each chord found on the curve into a record in curve units, with its kind coded in the
 * sign of STYLE. The drawing step picks the records meeting the page, cuts them at its edges and
 * converts them to millimetres, so one prepared list serves all pages.
 */
#include "sheets/movement/IMcvLines.h"

#include "output/DxfWriter.h"
#include "output/PrnLayer.h"
#include "route/common/Cp932.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/movement/IMcvPoints.h"

#include <algorithm>

std::vector<IMcvLineRec> IMcv_LinePrep(const BalanceCurve& curve, const HeikouData& d, Integer heiko1ds,
                                       Integer heiko2ds, const std::function<void()>& yield) {
  std::vector<IMcvLineRec> lines;
  IMcv_Chords(curve, d, yield, [&](Integer kind, const HeikoSegRec& seg, const BalanceChordHit& hit, double t) {
    double volume = 0;
    for (Long h = 1; h <= seg.HAULCNT && h < Long(seg.HAUL.size()); ++h) volume += seg.HAUL[std::size_t(h)].RYO;
    // The added 1 keeps the sign usable for style 0. A maximum line of style 2 is stored as -3 and
    // drawn with 3 - 1 = 2.
    const Integer style = kind == 1 ? Integer(heiko1ds + 1) : Integer(-(heiko2ds + 1));
    lines.push_back({hit.xStart, hit.xEnd, hit.level, style, hit.ptStart, hit.ptEnd, t, volume});
  });
  return lines;
}

void IMcv_DrawLines(const std::vector<IMcvLineRec>& lines, const BalanceCurve& curve, Long p, Long q,
                    const RosData& ros, const IMcvStyleRec& s, const IMcvPageGeom& g) {
  const McvScaleState& sc = McvScale();
  const bool dxf = Prog().PrnDest == u"DXF";
  const Integer dor = Integer(ros.DORRUD * 10 + ros.DORKETA);
  const double dp = curve.D(p), dq = curve.D(q);
  // Metres from the page's first station become millimetres on paper: with dp = 100 and a scale of
  // 1000, d = 150 lies 50 mm right of the start.
  const auto mmX = [&](double d) { return g.IMcvStartX + RoundByMode((d - dp) * 1000 * (1 / sc.McvXScale), 43); };
  for (const IMcvLineRec& r : lines) {
    if (!RangeCheck(p, q, r.PTSTART, r.PTEND, 1) || r.LENGTH == 0) continue;
    // Positive levels go up the page, so they are subtracted: 200 at a scale of 10000 lies 20 mm
    // above the zero line.
    const double y = g.IMcvZeroY - RoundByMode(r.LEVEL * 1000 * (1 / sc.McvYScale), dor);
    const double x1 = mmX(std::max(r.XSTART, dp)), x2 = mmX(std::min(r.XEND, dq));
    if (g.plotType == 2) {
      SetLineStyle(std::abs(r.STYLE) - 1);
      PrnLine(x1, y, x2, y);
    } else {
      SetLineStyle(0);
      // Plot types other than 2 mark just the two ends, as a dot or a cross; an end cut off by the
      // page is marked at the page edge.
      for (const double x : {x1, x2}) {
        if (g.plotType == 0) {
          PrnCircle(x, y, 0.1);
          PrnCircle(x, y, 0);
        } else {
          PrnLine(x, y - g.half, x, y + g.half);
          PrnLine(x - g.half, y, x + g.half, y);
        }
      }
    }
    // A negative style is a maximum line, which carries no texts.
    if (r.STYLE <= 0) continue;
    const QString volume = FormatNum(r.VOLUME, 0, ros.DORKETA), length = FormatNum(r.LENGTH, 0, ros.SOKKETA);
    if (dxf) {
      SetFontClass(QStringLiteral("SMALL"));
      const double n = Dxf().DxfTextN;
      // Centres the text by hand, counting n / 2 for each byte: between 10 and 50, six bytes at n
      // = 3 are 9 wide and start at 25.5.
      const auto left = [&](const QString& t) { return x1 + ((x2 - x1) - lenB(t) * n / 2) / 2; };
      PrnText(left(volume), y, volume);
      PrnText(left(length), y + n, length);
    } else {
      PrintControl& vp = PrnTarget();
      vp.FontSize = s.FONTSMALLESIZE * g.IMcvFontRate;
      const double th = TwipToMm(vp.TextHeight(QStringLiteral("|")));
      PrnTextCenter(x1, y - th, volume, x2 - x1);
      PrnTextCenter(x1, y, length, x2 - x1);
    }
  }
  SetLineStyle(0); // the next page's first ticks are solid, in DXF too
}
