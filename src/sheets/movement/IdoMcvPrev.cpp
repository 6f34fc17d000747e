/*
 * Sketches one page of the movement mass curve in paper millimetres, turned into twips as each
 * shape is drawn. IdoMcvPrev makes a layout from the dialog entries, runs the balance calculation
 * and gives the curve and balance lines to an IdoSketch. McvWalk then calls place for the stations
 * and pageEnd at page breaks; earlier pages are drawn and cleared again until the one asked for is
 * reached. IdoMcv_Install hands the preview and its measures to the plot settings dialog.
 */
#include "sheets/movement/IdoMcvPrev.h"

#include "movement/IdoAuto.h"
#include "movement/balance/HeikouCalc.h"
#include "output/PrintControl.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"
#include "route/common/WaitSec.h"
#include "sheets/masscurve/McvHooks.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/masscurve/McvWalk.h"
#include "sheets/movement/IMcvPoints.h"

#include <algorithm>
#include <cmath>

namespace {

// The layout of a run, in paper millimetres.
struct IdoPrevLayout {
  double PrevLft = 0, PrevTop = 0, PrevScaleTop = 0, PrevScaleBottom = 0, PrevPitch = 0;
  // The scales are denominators: a length in metres becomes v * 1000 / scale millimetres, so 20 m
  // at 500 takes 40 mm. PrevZeroY is the height on paper of volume 0, PrevOrgX the left end of the
  // curve.
  double PrevXScale = 1, PrevYScale = 1, PrevXAdj = 0, PrevZeroY = 0, PrevOrgX = 0, DWidth = 0;
};

class IdoSketch : public McvWalkHandler {
public:
  // A PLOTTYPE outside 0 to 2 is drawn as 0, dots. dor packs two settings into the one number
  // RoundByMode takes: DORRUD 4 with DORKETA 3 gives 43.
  IdoSketch(PrintControl& pic, const RosData& ros, const McvStyle& s, const IdoPrevLayout& l, Long first, Long page)
      : pic(pic), ros(ros), s(s), l(l), page(page), pageSt(first),
        plotType(ros.IDO_PRN.PLOTTYPE >= 0 && ros.IDO_PRN.PLOTTYPE <= 2 ? ros.IDO_PRN.PLOTTYPE : 0),
        r(ros.IDO_PRN.PLOTWIDTH / 2.0), dor(Integer(ros.DORRUD * 10 + ros.DORKETA)) {}

  // Number of the page being drawn, from 1; finish() moves it on, so counter - 1 pages are
  // complete.
  Long counter = 1;
  // The block calculation already needs line() before the curve and lines exist, so IdoMcvPrev
  // fills both after it and before the walk.
  BalanceCurve curve;
  std::vector<HeikoLineRec> lines;

  bool cancelled() override {
    DoEvents();
    return false;
  }

  bool place(Long i, double offset, double, bool, bool pointDrawn) override {
    // Paper y grows downward, so a positive balance is subtracted from the zero line.
    const double y = l.PrevZeroY - RoundByMode(curve.V(i) * 1000 / l.PrevYScale, dor);
    const double x = l.PrevOrgX + offset;
    const double bottom = l.PrevTop + s.PWIDTH + s.XWIDTH + l.PrevXAdj;
    line(x, bottom, x, bottom - s.MWIDTH);
    line(x, l.PrevTop, x, l.PrevTop + s.MWIDTH);
    line(x, l.PrevZeroY - s.MWIDTH, x, l.PrevZeroY + s.MWIDTH);
    if (plotType == 0) dot(x, y);
    if (plotType == 1) cross(x, y);
    if (plotType == 2) {
      // Without a point drawn before, xp and yp hold nothing to join, so the curve starts with a
      // dot.
      if (pointDrawn) line(xp, yp, x, y);
      else dot(x, y);
      xp = x;
      yp = y;
    }
    lastSok = i;
    return true;
  }

  // finish() has already advanced the counter: with page 2 asked for, it is 2 after the first page
  // and the walk goes on, then 3 after the second and the walk stops.
  bool pageEnd() override {
    finish();
    if (counter > page) return false;
    // The next page's balance lines start at this page's last station, so no stretch between two
    // pages is left out.
    pageSt = lastSok;
    return true;
  }

  // The page's frame and balance lines; the picture is cleared unless it is the page asked for.
  void finish() {
    frame();
    ++counter;
    balanceLines();
    if (counter <= page) pic.Action(PrintControl::ActStartDoc);
  }

  void line(double x1, double y1, double x2, double y2) {
    pic.Drawline(MmToTwip(x1), MmToTwip(y1), MmToTwip(x2), MmToTwip(y2));
  }

private:
  PrintControl& pic;
  const RosData& ros;
  const McvStyle& s;
  const IdoPrevLayout& l;
  const Long page;
  Long pageSt, lastSok = 0;
  const Integer plotType;
  const double r;
  const Integer dor;
  double xp = 0, yp = 0;

  void box(double x1, double y1, double x2, double y2) {
    pic.DrawRectangle(MmToTwip(x1), MmToTwip(y1), MmToTwip(x2), MmToTwip(y2));
  }
  void dot(double x, double y) { pic.DrawCircle(MmToTwip(x), MmToTwip(y), MmToTwip(0.1)); }
  void cross(double x, double y) {
    line(x, y - r, x, y + r);
    line(x - r, y, x + r, y);
  }
  void width(double w) { pic.PenWidth = 10 * w; }
  void edgeTicks(double y) {
    const double x = l.PrevLft + s.PTMAR;
    line(x, y, x + s.MWIDTH, y);
    line(x + s.PHEIGHT, y, x + s.PHEIGHT - s.MWIDTH, y);
  }

  // The style's margins and sizes are named for a turned sheet: its TMAR and HEIGHT values run
  // across the page here, its LMAR and WIDTH values down it. MWIDTH, the tick length, serves both
  // ways.
  void frame() {
    const double L = l.PrevLft, T = l.PrevTop, A = l.PrevXAdj;
    const double yb = T + s.XWIDTH + s.XLMAR - s.TLMAR, H = s.SOKMEILENGTH + s.SOKKYOLENGTH2 + s.RUILENGTH;
    const double bandX = L + s.TTMAR, frameX = L + s.PTMAR;
    width(2);
    box(bandX, yb, bandX + s.THEIGHT, yb - H);
    width(1);
    line(bandX, yb - s.SOKMEILENGTH, bandX + s.THEIGHT, yb - s.SOKMEILENGTH);
    line(bandX, yb - s.SOKMEILENGTH - s.SOKKYOLENGTH2, bandX + s.THEIGHT, yb - s.SOKMEILENGTH - s.SOKKYOLENGTH2);
    line(bandX + s.MIDL1, yb, bandX + s.MIDL1, yb - H);
    const double axisTop = T + s.SLMAR + s.XWIDTH + A;
    line(frameX + s.STMAR2, axisTop, frameX + s.STMAR2, axisTop + l.DWidth);
    line(frameX + s.STMAR1, l.PrevZeroY, frameX + s.PHEIGHT - s.SDMAR, l.PrevZeroY);
    edgeTicks(l.PrevZeroY);
    // Rounded because the division may fall just beside a whole number. A scale from -200 to 300
    // with pitch 100 gives 5 steps, hence 6 values; the one at 0 is skipped below, its line and
    // ticks being drawn already.
    const long long steps = std::llround((std::abs(l.PrevScaleBottom) + l.PrevScaleTop) / l.PrevPitch);
    for (long long k = 0; k <= steps; ++k) {
      const double v = double(k) * l.PrevPitch;
      if (v + l.PrevScaleBottom == 0) continue;
      const double y = T + s.PWIDTH - s.SLMAR - RoundByMode(v * 1000 / l.PrevYScale, 43) + s.XWIDTH + A;
      line(frameX + s.STMAR1, y, frameX + s.STMAR2, y);
      edgeTicks(y);
    }
    if (s.GAGEON != 0) {
      const double gx = L + s.GAGEY, gy = T + s.GAGEX;
      line(gx, gy, gx + s.GAGELNG, gy);
      line(gx, gy, gx, gy - s.GAGELNG);
      line(gx + s.GAGELNG, gy, gx, gy - s.GAGELNG);
    }
    width(2);
    box(frameX, T + s.PWIDTH + s.XWIDTH + A, frameX + s.PHEIGHT, T);
    // Back to the thin pen, since place and balanceLines set no width themselves.
    width(1);
  }

  // The balance lines touching pageSt..lastSok, cut to the page's stretch of the curve.
  void balanceLines() {
    // lastSok is still 0 when no station was placed; the curve is not asked for stations before
    // its first.
    if (lastSok < curve.first || pageSt < curve.first) return;
    const double d0 = curve.D(pageSt), d1 = curve.D(lastSok);
    for (const HeikoLineRec& n : lines) {
      if (!RangeCheck(pageSt, lastSok, n.SOK_ST, n.SOK_ED, 1) || n.KYORI == 0) continue;
      const double y = l.PrevZeroY - RoundByMode(n.LEVEL * 1000 / l.PrevYScale, dor);
      // On a page from 100 to 300, a line from 50 to 200 is cut to 100..200 and drawn from offset
      // 0 to 100 mm at scale 1000.
      const double x1 = l.PrevOrgX + RoundByMode((std::max(d0, n.X_ST) - d0) * 1000 / l.PrevXScale, 43);
      const double x2 = l.PrevOrgX + RoundByMode((std::min(d1, n.X_ED) - d0) * 1000 / l.PrevXScale, 43);
      if (plotType == 0) {
        dot(x1, y);
        dot(x2, y);
      } else if (plotType == 1) {
        cross(x1, y);
        cross(x2, y);
      } else {
        pic.PenStyle = n.KIND == 1 ? ros.IDO_PRN.HEIKO1DS : ros.IDO_PRN.HEIKO2DS;
        line(x1, y, x2, y);
      }
    }
    // The style of the last balance line must not carry over to the next page.
    pic.PenStyle = 0;
  }
};

std::optional<double> positive(const QString& text) {
  const double v = Val(text);
  return v > 0 ? std::optional<double>(v) : std::nullopt;
}

} // namespace

McvPrevPages IdoMcvPrev(PrintControl& pic, const RosData& ros, IdoState& st, const McvStyle& style, Long first,
                        Long last, Long page, const McvPrevInput& in) {
  McvPrevPages out;
  Prog().PrnSokSt = first;
  Prog().PrnSokEd = last;
  pic.PenStyle = 0;
  pic.PenWidth = 10;
  // Cleared before the entries are checked, so unusable ones leave an empty picture and not the
  // previous sketch.
  pic.Action(PrintControl::ActStartDoc);
  out.max = Val(in.box[0]);
  out.min = Val(in.box[1]);
  const std::optional<double> pitch = positive(in.box[2]), hScale = positive(in.box[3]), vScale = positive(in.box[4]);
  const std::optional<McvLimits> limits = pitch ? McvScaleLimits(out.max, out.min, *pitch) : std::nullopt;
  const double DHeight = McvUsableLength(style);
  IdoPrevLayout l;
  l.DWidth = McvUsableHeight(style);
  // Written as !(x > 0) so that a NaN length is turned away as well.
  if (!limits || !hScale || !vScale || !(DHeight > 0) || !(l.DWidth > 0) || first < 1 || last > ros.SOKCNT ||
      first > last)
    return out;

  l.PrevLft = ros.IMACV_PRN.LFTMAR;
  l.PrevTop = ros.IMACV_PRN.TOPMAR + style.PRMAR;
  l.PrevPitch = *pitch;
  l.PrevScaleTop = limits->top;
  l.PrevScaleBottom = limits->bottom;
  l.PrevXScale = *hScale;
  l.PrevYScale = *vScale;
  // Extra shift downward when XLMAR exceeds PLMAR + PWIDTH: 200 - 10 - 180 gives 10, and a
  // negative difference counts as 0.
  l.PrevXAdj = std::max(style.XLMAR - style.PLMAR - style.PWIDTH, 0.0);
  // Same formula as the ticks in frame() with the scale's lower end as distance, so the zero line
  // falls on the tick grid. A lower end of -200 at scale 10000 puts it 20 mm above the lowest
  // tick.
  l.PrevZeroY = l.PrevXAdj + style.XWIDTH +
                (l.PrevTop + style.PWIDTH - style.SLMAR - RoundByMode(std::abs(l.PrevScaleBottom) * 1000 / l.PrevYScale, 43));
  l.PrevOrgX = l.PrevLft + style.PTMAR + style.STMAR2 + style.DTMAR;
  // True once the entered scale reaches value3; both are rounded to whole numbers so that
  // fractions do not decide.
  const bool onePage = std::nearbyint(Val(in.value3)) <= std::nearbyint(*hScale);
  const McvWalkSetup setup{first, last, *hScale, DHeight, onePage, ros.DSK_PRN.PLSOUT};
  if ((out.stuck = McvStuckStation(ros, setup, 0)) != 0) return out;

  IdoSketch sketch(pic, ros, style, l, first, page);
  HeikouBlockStyle block;
  block.XTMAR = style.XTMAR;
  block.XWIDTH = style.XWIDTH;
  block.XSTRT = style.XSTRT;
  block.XSTRM = style.XSTRM;
  block.XEDAT1 = style.XEDAT1;
  block.FONTSMALLESIZE = style.FONTSMALLESIZE;
  block.IMcvOrgX = float(l.PrevLft);
  block.IMcvOrgY = float(l.PrevTop);
  HeikouCalcPrev(ros, st, IdoKyoriSwitches(Prog(), QStringLiteral("移動ﾏｽｶｰﾌﾞ")), first, last, block,
                 [&](double x1, double y1, double x2, double y2) { sketch.line(x1, y1, x2, y2); });
  sketch.curve = IMcv_Points(ros, st, first, last);
  // Takes the curve built on the line before, so the two assignments cannot change places.
  sketch.lines = IMcv_HeikoLines(sketch.curve, Heikou(), DoEvents);

  const McvWalkResult r = McvWalk(ros, setup, sketch);
  // The last page ends without pageEnd and is finished here. A walk stopped by pageEnd has
  // finished its page already, and a second call would count it twice.
  if (r.status == McvWalkResult::Done && r.pointDrawn) sketch.finish();
  out.pageCounter = sketch.counter;
  out.pageCount = sketch.counter - 1;
  return out;
}

void IdoMcv_Install() {
  IdoMcvProvider& p = IdoMcv();
  p.Balances = [](Long first, Long last) {
    last = std::min(last, Ros().SOKCNT);
    if (first < 1 || first > last) return std::vector<double>();
    const BalanceCurve curve = IMcv_Points(Ros(), Ido(), first, last);
    // The first element of vol is not a station's balance for the caller and is left out.
    return std::vector<double>(curve.vol.begin() + 1, curve.vol.end());
  };
  // Reads the style file anew on each call, so a changed PFILE takes effect at once. The providers
  // below copy this lambda because they outlive the function.
  const auto style = [] {
    McvStyle s;
    Plot_ReadPara(StylePath(Ros().IMACV_PRN.PFILE), s, {});
    return s;
  };
  p.UsableLength = [style] { return McvUsableLength(style()); };
  p.UsableHeight = [style] { return McvUsableHeight(style()); };
  p.IdoMcvPrev = [](PrintControl& pic, const McvStyle& s, Long first, Long last, Long page, const McvPrevInput& in) {
    return IdoMcvPrev(pic, Ros(), Ido(), s, first, last, page, in);
  };
}
