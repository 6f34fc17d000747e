#include "movement/balance/HeikouBlock.h"

#include "output/DxfWriter.h"
#include "output/PrnLayer.h"
#include "route/common/Cp932.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <algorithm>

std::vector<HeikouBlockText> HeikouBlockTexts(const RosData& ros, const HeikouData& d, Long method1End) {
  std::vector<HeikouBlockText> areas(1);
  const QString plus = QStringLiteral(" ＋ ");
  for (Long i = 1; i <= d.HeikoSegCnt; ++i) {
    if (i > method1End && areas.size() == 1) areas.emplace_back();
    const HeikoSegRec& s = d.HeikoSeg[i];
    double v = 0;
    for (Long k = 1; k <= s.HAULCNT; ++k) v += s.HAUL[k].RYO;
    HeikouBlockText& a = areas.back();
    a.VL += v * s.KYORI;
    a.V += v;
    if (!a.empty()) {
      a.numerator += plus;
      a.denominator += plus;
    }
    a.numerator += FmtNum(v, ros.DORKETA) + u'×' + FmtNum(s.KYORI, ros.SOKKETA);
    a.denominator += FmtNum(v, ros.DORKETA);
  }
  return areas;
}

namespace {

// One block through the print layer onto the page (printer, preview or DXF). Each label ends
// where the fractions begin, the wider label deciding; the average follows the second row's
// figures; the next block starts past the wider row. On the print control the texts are
// measured, and a row's upper text stands a full line above its bar; a DXF text's width is
// its reader's font's, counted w a half-width character.
void drawBlock(const RosData& ros, const HeikouBlockText& a, HeikouBlockStyle& b) {
  const bool dxf = Prog().PrnDest == u"DXF";
  const double w = dxf ? Dxf().DxfTextS / 1.65 : b.FONTSMALLESIZE / 5.6;
  if (dxf)
    SetFontClass(QStringLiteral("SMALL"));
  else
    PrnTarget().FontSize = b.FONTSMALLESIZE * b.IMcvFontRate;
  const double h = dxf ? Dxf().DxfTextS
                       : std::max(b.FONTSMALLESIZE / 2.8, PrnTarget().TextHeight(a.numerator) / Prn().PrnScaleY);
  const double r = b.XWIDTH / 4;
  const double y1 = b.IMcvOrgY + r, y2 = b.IMcvOrgY + 3 * r;
  const auto width = [&](const QString& t) { return dxf ? lenB(t) * w : PrnTarget().TextWidth(t) / Prn().PrnScaleX; };
  const double left = b.XSTRT + (b.IMcvOrgX + b.XTMAR);
  const double x0 = float(left + std::max(width(b.XEDAT1), width(b.XEDAT2)));
  const auto fit = [](double right) { return u's' + QString::number(right); };

  const float W1 = float(lenB(a.numerator) * w * 1.01);
  const QString denominator = CenterStr(a.denominator, Integer(a.numerator.size()));
  SetLineStyle(0);
  PrnLine(x0, y1, x0 + W1, y1);
  if (dxf) {
    PrnText(x0, y1, a.numerator, nullptr, fit(x0 + W1));
    PrnText(x0 - width(b.XEDAT1), y1 + h / 2, b.XEDAT1);
    PrnText(x0, y1 + h, denominator, nullptr, fit(x0 + W1));
  } else {
    PrnText(x0, y1 - h, a.numerator);
    PrnText(x0 - width(b.XEDAT1), y1 - h / 2, b.XEDAT1);
    PrnText(x0, y1, denominator);
  }
  const double right1 = x0 + (dxf ? double(W1) : std::max({double(W1), width(a.numerator), width(denominator)}));

  FigurePlace(b.XEDAT2);
  const QString vl = FmtNum(a.VL, ros.DORKETA), v = FmtNum(a.V, ros.DORKETA);
  const double W2 = lenB(vl) * w;
  // An area whose hauls carry no volume has no average to show.
  const QString average = a.V > 0 ? b.XEDAT3 + FmtNum(RoundByMode(a.VL / a.V, Integer(40 + ros.SOKKETA)), ros.SOKKETA) +
                                        b.MATERSTR
                                  : QString();
  SetLineStyle(0);
  PrnLine(x0, y2, x0 + W2, y2);
  const QString vCentred = CenterStr(v, Integer(vl.size()));
  const double xa = x0 + (dxf ? W2 : std::max({W2, width(vl), width(vCentred)}));
  if (dxf) {
    PrnText(x0, y2, vl, nullptr, fit(x0 + W2));
    PrnText(x0 - width(b.XEDAT2), y2 + h / 2, b.XEDAT2);
    if (!average.isEmpty()) PrnText(xa, y2 + h / 2, average);
    PrnText(x0, y2 + h, vCentred, nullptr, fit(x0 + W2));
    SetFontClass(QStringLiteral("NORMAL"));
  } else {
    PrnText(x0, y2 - h, vl);
    PrnText(x0 - width(b.XEDAT2), y2 - h / 2, b.XEDAT2);
    if (!average.isEmpty()) PrnText(xa, y2 - h / 2, average);
    PrnText(x0, y2, vCentred);
  }
  const double right2 = xa + width(average);
  if (!dxf) PrnTarget().FontSize = b.FONTNOMALSIZE * b.IMcvFontRate;
  b.XSTRT += std::max(right1, right2) - left + b.XSTRM;
}

// The preview draws only the two division lines of a block.
void drawBars(const RosData& ros, const HeikouBlockText& a, HeikouBlockStyle& b, const HeikouBarFn& bar) {
  const bool dxf = Prog().PrnDest == u"DXF";
  const double w = dxf ? Dxf().DxfTextS : b.FONTSMALLESIZE / 5.6;
  const float r = float(b.XWIDTH) / 4;
  const double x0 = float(b.XSTRT + (b.IMcvOrgX + b.XTMAR) + lenB(b.XEDAT1) * w);
  bar(x0, b.IMcvOrgY + r, x0 + float(lenB(a.numerator) * w * 1.01), b.IMcvOrgY + r);
  bar(x0, b.IMcvOrgY + 3 * r, x0 + lenB(FmtNum(a.VL, ros.DORKETA)) * w, b.IMcvOrgY + 3 * r);
  b.XSTRT += b.XEDAT1.size() + 2 * a.numerator.size() * 1.1 * w + b.XSTRM;
}

} // namespace

void HeikouBlocks(const RosData& ros, const HeikouData& d, Long method1End, HeikouBlockStyle& block,
                  const HeikouBarFn* bar) {
  FigurePlace(block.XEDAT1); // the terms of the first row
  for (const HeikouBlockText& a : HeikouBlockTexts(ros, d, method1End)) {
    if (a.empty()) continue;
    if (bar)
      drawBars(ros, a, block, *bar);
    else
      drawBlock(ros, a, block);
  }
}
