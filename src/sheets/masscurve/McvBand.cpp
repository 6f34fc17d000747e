/*
 * Draws the furniture and station texts of a mass-curve page, in sheet millimetres with y growing
 * downwards, so rising text and higher volumes have smaller y. McvFrameOf turns the style's
 * margins into page positions; McvDrawFrame, McvFrameLimits and McvDrawLabels then work from that
 * frame. Printer output is centred or aligned by measured text widths, while DXF output pads with
 * blanks instead. Font class or size, text angle and line width are state shared through the print
 * layer, so a helper that changes one sets it back for the next.
 */
#include "sheets/masscurve/McvBand.h"

#include "output/DxfWriter.h"
#include "output/PaperSize.h"
#include "output/PrnLayer.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"
#include "sheets/masscurve/McvStyle.h"

#include <cmath>

namespace {

bool dxfMode() { return Prog().PrnDest == u"DXF"; }

double mm(double twips) { return TwipToMm(twips); }

// A point is 20 twips and a millimetre about 56.7 twips, which makes a point about 0.353 mm.
constexpr double kPointMm = 20 / 56.7; // one point in millimetres

// Vertical texts run upwards: text angle 900, or in DXF a rotation group after each text.
void verticalText(bool on, const QString& dxfClass = QStringLiteral("NORMAL")) {
  // In DXF each call also sets the font class, even when it switches the rotation off, so a caller
  // in another class must name it both times.
  if (dxfMode()) {
    SetFontClass(dxfClass);
    Prn().DxfTextExtraCode = on ? QStringLiteral(" 50") : QString();
    Prn().DxfTextExtraValue = on ? QStringLiteral("90.0") : QString();
  } else {
    PrnTarget().TextAngle = on ? 900 : 0;
  }
}

// Uses the same formula and rounding as the ticks in scale(), so that the zero line meets the zero
// tick. With a bottom of -200 and a vertical scale of 10000 it lies 20 mm above scaleBottom. It
// divides by McvYScale, so callers check that first.
double zeroLevel(const McvFrame& f, const McvScaleState& sc) {
  return f.scaleBottom - RoundByMode(std::abs(sc.McvScaleBottom) * 1000 / sc.McvYScale, 43);
}

void captions(const McvStyle& st, const McvFrame& f) {
  const double y0 = f.bandBottom;
  // Lower edges of the three rows, bottom up, in the order of f.captions.
  const double rowEdge[3] = {y0, y0 - st.SOKMEILENGTH, y0 - st.SOKMEILENGTH - st.SOKKYOLENGTH2};
  verticalText(true);
  if (dxfMode()) {
    const double x = st.TTMAR + st.SLDTOP + st.MIDL1 / 2;
    const int blanks[3] = {5, 2, 2};
    for (int k = 0; k < 3; ++k) PrnText(x, rowEdge[k], QString(blanks[k], u' ') + f.captions.value(k));
  } else {
    PrintControl& vp = PrnTarget();
    vp.FontSize = st.FONTNOMALSIZE * f.fontRate;
    const double h = mm(vp.TextHeight(QStringLiteral("|")));
    const double x = st.TTMAR + (st.MIDL1 - h) / 2 + st.SLDTOP;
    const double rowH[3] = {st.SOKMEILENGTH, st.SOKKYOLENGTH2, st.RUILENGTH};
    for (int k = 0; k < 3; ++k) {
      const QString text = f.captions.value(k);
      // Half of the room left over goes below the text: in a row 30 mm high, a caption 18 mm long
      // starts 6 mm above the row's lower edge.
      PrnText(x, rowEdge[k] - (rowH[k] - mm(vp.TextWidth(text))) / 2, text);
    }
  }
  verticalText(false);
}

void edgeTicks(const McvStyle& st, double y) {
  PrnLine(st.PTMAR, y, st.PTMAR + st.MWIDTH, y);
  PrnLine(st.PTMAR + st.PHEIGHT, y, st.PTMAR + st.PHEIGHT - st.MWIDTH, y);
}

void scale(const McvStyle& st, const McvFrame& f, const McvScaleState& sc) {
  // Guards the divisions below; McvFrameLimits relies on it too, as it draws the frame with an
  // empty scale state.
  if (!(sc.McvPitch > 0) || !(sc.McvYScale > 0)) return;
  double u = 0, hh = 0;
  if (!dxfMode()) {
    u = mm(PrnTarget().TextWidth(QStringLiteral("_")));
    hh = mm(PrnTarget().TextHeight(QStringLiteral("_")));
  }
  // Both limits are whole multiples of the pitch: count the steps, so that the value of
  // each tick is bottom + k × pitch and the zero tick reads 0 exactly.
  const long long steps = std::llround((std::abs(sc.McvScaleBottom) + sc.McvScaleTop) / sc.McvPitch);
  for (long long k = 0; k <= steps; ++k) {
    const double v = double(k) * sc.McvPitch;
    const double w = sc.McvScaleBottom + double(k) * sc.McvPitch;
    const double y = f.scaleBottom - RoundByMode(v * 1000 / sc.McvYScale, 43);
    // The zero tick gets only its number here, because McvDrawFrame draws the zero line and its
    // edge ticks itself.
    if (w != 0) {
      PrnLine(st.PTMAR + st.STMAR1, y, st.PTMAR + st.STMAR2, y);
      edgeTicks(st, y);
    }
    const QString value = VTrim(QVariant(w)) + u' ';
    // DXF text is aligned by padding to ten characters, so "-200 " gets five blanks in front; on
    // the printer the text is set against its right edge instead.
    if (dxfMode())
      PrnText(st.PTMAR + st.STMAR1 / 2, y + Dxf().DxfTextS / 2, (QString(10, u' ') + value).right(10));
    else
      PrnTextRight(float(st.PTMAR + st.STMAR1 - u), y - hh / 2, value);
  }
}

// The gauge is two legs of GAGELNG from the corner (gx, gy), one upwards with the vertical scale
// beside it and one to the right with the distance scale.
void gauge(const McvStyle& st, const McvFrame& f, const McvScaleState& sc) {
  if (st.GAGEON == 0) return;
  const double gx = st.GAGEY, gy = f.gaugeY;
  const QString t1 = st.SCALESP + VTrim(QVariant(sc.McvYScale));
  const QString t2 = st.SCALESP + VTrim(QVariant(sc.McvXScale));
  if (dxfMode()) {
    verticalText(true, QStringLiteral("SMALL"));
    PrnText(gx, gy, t1);
    // SMALL is named again because the default argument would put the second text into the NORMAL
    // class.
    verticalText(false, QStringLiteral("SMALL"));
    PrnText(gx, gy + Dxf().DxfTextS + f.dxfGaugeGap, t2);
    SetFontClass(QStringLiteral("NORMAL"));
  } else {
    PrintControl& vp = PrnTarget();
    vp.FontSize = st.FONTSMALLESIZE * f.fontRate;
    const double h = mm(vp.TextHeight(QStringLiteral(" ")));
    const double w1 = mm(vp.TextWidth(t1));
    verticalText(true);
    // Centred along the upright leg and moved left by one text height, so that it stands beside
    // the line.
    PrnText(gx - h, gy - (st.GAGELNG - w1) / 2, t1);
    verticalText(false);
    const double w2 = mm(vp.TextWidth(t2));
    PrnText(gx + (st.GAGELNG - w2) / 2, gy, t2);
    vp.FontSize = st.FONTNOMALSIZE * f.fontRate;
  }
  PrnLine(gx, gy, gx + st.GAGELNG, gy);
  PrnLine(gx, gy, gx, gy - st.GAGELNG);
  if (st.SLANT != 0) PrnLine(gx + st.GAGELNG, gy, gx, gy - st.GAGELNG);
}

} // namespace

// One table for the whole program, which outlives a run; McvDraw therefore empties it before and
// after drawing.
std::vector<McvLabel>& McvLabels() {
  static std::vector<McvLabel> labels;
  return labels;
}

// The first and last positions never move, since the outer limits are their own starting values.
// With 0, 10, 11, 30 and a gap of 3, the middle pair parts by 0.4 a pass and reaches about 9 and
// 12 after five passes.
void SpreadLabels(std::vector<double>& P, double G) {
  const size_t n = P.size();
  if (n < 2) return;
  constexpr double S = 0.2;
  const double F = P.front(), L = P.back();
  // The limit on passes ends the loop where the gap cannot be reached, as with two positions
  // closer than G, both of which are fixed.
  for (int c = 0; c <= 5000; ++c) {
    double m = 999999;
    for (size_t k = 0; k + 1 < n; ++k) m = std::min(m, std::abs(P[k] - P[k + 1]));
    if (m >= G) return;
    for (size_t k = 0; k + 1 < n; ++k) {
      if (!(std::abs(P[k] - P[k + 1]) < G)) continue;
      // A position is moved no further than its neighbour, which keeps the stations in order.
      const double right = k + 2 < n ? P[k + 2] : L;
      P[k + 1] = P[k + 1] + S < right ? P[k + 1] + S : right;
      const double left = k >= 1 ? P[k - 1] : F;
      P[k] = P[k] - S > left ? P[k] - S : left;
    }
  }
}

McvFrame McvFrameOf(const McvStyle& st) {
  McvFrame f;
  // Drawing in McvDraw.cpp narrows PRMAR to float in the same way; the two must agree, or the
  // curve's zero level would drift from the line drawn here.
  const double y0 = float(st.PRMAR);
  f.bandBottom = y0 + st.PWIDTH + st.PLMAR - st.TLMAR;
  f.scaleBottom = y0 + st.PWIDTH - st.SLMAR;
  f.axisFrom = f.scaleBottom;
  f.axisTo = f.scaleBottom - st.DWIDTH;
  f.frameTop = y0;
  f.frameBottom = y0 + st.PWIDTH;
  f.gaugeY = y0 + st.GAGEX;
  f.dxfGaugeGap = 0.25;
  f.captions = {QStringLiteral("測点番号"), QStringLiteral("追加距離"), QStringLiteral("累加土量")};
  return f;
}

void McvDrawFrame(const McvStyle& st, const McvFrame& f, const McvScaleState& sc) {
  const double y0 = f.bandBottom, H = st.SOKMEILENGTH + st.SOKKYOLENGTH2 + st.RUILENGTH;
  SetLineWidth(2);
  PrnBox(st.TTMAR, y0, st.TTMAR + st.THEIGHT, y0 - H);
  SetLineWidth(1);
  for (const double y : {y0 - st.SOKMEILENGTH, y0 - st.SOKMEILENGTH - st.SOKKYOLENGTH2})
    PrnLine(st.TTMAR, y, st.TTMAR + st.THEIGHT, y);
  PrnLine(st.TTMAR + st.MIDL1, y0, st.TTMAR + st.MIDL1, y0 - H);
  captions(st, f);
  PrnLine(st.PTMAR + st.STMAR2, f.axisFrom, st.PTMAR + st.STMAR2, f.axisTo);
  if (sc.McvYScale > 0) {
    const double yZ = zeroLevel(f, sc);
    PrnLine(st.PTMAR + st.STMAR1, yZ, st.PTMAR + st.PHEIGHT - st.SDMAR, yZ);
    edgeTicks(st, yZ);
  }
  scale(st, f, sc);
  gauge(st, f, sc);
  SetLineWidth(2);
  PrnBox(st.PTMAR, f.frameBottom, st.PTMAR + st.PHEIGHT, f.frameTop);
  SetLineWidth(1);
}

// PAPERNAME stands in where the style's paper size has no name or is 256; the suffix says
// landscape.
LaidOutPaper McvLaidOutPaper(const McvStyle& st, Integer paperSize) {
  const QString name = GetPaperName(st.ORGPAPERSIZE).trimmed();
  return {paperSize, (name.isEmpty() || st.ORGPAPERSIZE == 256 ? st.PAPERNAME : name) + QStringLiteral(" 横")};
}

// Draws the furniture into a probe control and compares the area it reached with the printable
// area. A margin shifts the drawing down and right, so the largest margins come from the bottom
// and right edges, the least from the top and left.
MarginLimits McvFrameLimits(const McvStyle& st, const McvFrame& f, Integer paperSize, double fontSize) {
  PrintControl probe;
  SetProbePaper(probe, paperSize, PaperOrient::Landscape);
  probe.FontName = Prog().PrnFontName;
  probe.FontSize = fontSize;
  const QRectF reach = PrnProbe(probe, [&] {
    SetScaleMm();
    McvDrawFrame(st, f, McvScaleState{});
  });
  const QRectF page = probe.PrintableRect();
  MarginLimits limits;
  // Drawn at its scales, a curve cannot shrink to a smaller paper: the paper is refused.
  if (!page.contains(reach)) {
    limits.paper = McvLaidOutPaper(st, paperSize);
    return limits;
  }
  limits.top = MarginLimit(page.bottom(), reach.bottom());
  limits.left = MarginLimit(page.right(), reach.right());
  limits.leastTop = MarginLeast(page.top(), reach.top());
  limits.leastLeft = MarginLeast(page.left(), reach.left());
  return limits;
}

void McvStationTicks(const McvStyle& st, double x, double bottom, double top, double zeroY) {
  PrnLine(x, bottom, x, bottom - st.MWIDTH);
  PrnLine(x, top, x, top + st.MWIDTH);
  PrnLine(x, zeroY - st.MWIDTH, x, zeroY + st.MWIDTH);
}

// Kinds that mark nothing hand pointDrawn back unchanged. For kind 2 the caller must pass false at
// a page's first point, otherwise the line would start from the previous page's last position.
bool McvMarker::draw(double x, double y, bool pointDrawn) {
  switch (type) {
  case 0:
    PrnCircle(x, y, dxfMode() ? 0.01 : 0.1);
    return true;
  case 1:
    PrnLine(x, y - half, x, y + half);
    PrnLine(x - half, y, x + half, y);
    return true;
  case 2:
    if (pointDrawn)
      PrnLine(prevX, prevY, x, y);
    else
      PrnCircle(x, y, 0);
    prevX = x;
    prevY = y;
    return true;
  default:
    return pointDrawn;
  }
}

namespace {

// The rightmost c characters of the text padded with 15 blanks before and two after.
QString bandField(const QString& text, double length) {
  // The row length in millimetres serves as the character count. For "123.45" and length 12 the
  // result is four blanks, the text and two blanks. The cap of 17 matches the 15 + 2 blanks that
  // are there even for an empty text.
  const int c = int(std::nearbyint(std::min(length, 17.0)));
  return c > 0 ? (QString(15, u' ') + text.trimmed() + QStringLiteral("  ")).right(c) : QString();
}

void writeLabels(const McvStyle& st, const McvFrame& f, const std::vector<McvLabel>& labels) {
  const double yS = f.bandBottom - st.SLDLFT;
  const size_t n = labels.size();
  if (n == 0) return;
  // A lone station has no spread between first and last, which the fitting below would turn into a
  // font size of 0, so it is handled apart.
  if (n == 1) {
    verticalText(true);
    PrnText(labels[0].x, yS, labels[0].name);
    verticalText(false);
    return;
  }
  const double F = labels.front().x, L = labels.back().x;
  const double B = dxfMode() ? st.FONTNOMALSIZE : st.FONTNOMALSIZE * f.fontRate;
  double G = B * kPointMm;
  double size = B;
  // Shrinks the font where the texts would not fit side by side. 40 stations over 100 mm at 9
  // points need 127 mm: the gap becomes 2.5 mm, the size 7 whole points and the gap again 2.47 mm,
  // to match the rounded size.
  if (G * double(n) >= L - F) {
    G = (L - F) / double(n);
    size = std::floor(G / kPointMm);
    G = size * kPointMm;
  }
  // With less than one point of room per station no text is written.
  if (!(size > 0)) return;
  std::vector<double> pos(n);
  for (size_t k = 0; k < n; ++k) pos[k] = labels[k].x;
  SpreadLabels(pos, G);
  const double yd = yS - st.SOKMEILENGTH - st.SOKKYOLENGTH2;
  const double yv = yd - st.RUILENGTH;
  verticalText(true);
  if (dxfMode()) {
    const double dxfN = Dxf().DxfTextN / 2;
    for (size_t k = 0; k < n; ++k) {
      const double x = pos[k] - G / 2 + dxfN;
      PrnText(x, yS, labels[k].name);
      PrnText(x, yS - st.SOKMEILENGTH, bandField(labels[k].kyori, st.SOKKYOLENGTH2), nullptr,
              u'R' + VTrim(QVariant(yd)));
      PrnText(x, yd, bandField(labels[k].ruiVol, st.RUILENGTH), nullptr, u'R' + VTrim(QVariant(yv)));
    }
  } else {
    PrintControl& vp = PrnTarget();
    // Must come before the widths are measured below, as they depend on the font size.
    vp.FontSize = size;
    for (size_t k = 0; k < n; ++k) {
      const double x = pos[k] - G / 2;
      PrnText(x, yS, labels[k].name);
      // The text runs upwards, so starting its own width, a blank and 1 mm below the row's upper
      // edge makes all figures end at the same height.
      PrnText(x, yd + mm(vp.TextWidth(labels[k].kyori + u' ')) + 1, labels[k].kyori);
      PrnText(x, yv + mm(vp.TextWidth(labels[k].ruiVol + u' ')) + 1, labels[k].ruiVol);
    }
    vp.FontSize = st.FONTNOMALSIZE * f.fontRate;
  }
  verticalText(false);
}

} // namespace

void McvDrawLabels(const McvStyle& st, const McvFrame& f, std::vector<McvLabel>& labels) {
  writeLabels(st, f, labels);
  // Emptied even when nothing could be written, so that the next page collects only its own
  // stations.
  labels.clear();
}
