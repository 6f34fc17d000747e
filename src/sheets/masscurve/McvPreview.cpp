/*
 * Sketches one page of the mass curve for the plot settings dialog. McvPrev turns the typed
 * entries into tick limits and scales, places the sheet origin and axes, and hands them to a
 * Sketch, which McvWalk calls back for each placed station and each full page. A dry walk goes
 * first, so a station that fits on no page leaves the picture empty. Positions are millimetres
 * with y growing downward, and become twips only in the small drawing helpers.
 */
#include "sheets/masscurve/McvPreview.h"

#include "output/PrintControl.h"
#include "output/PrnLayer.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"
#include "route/common/WaitSec.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/masscurve/McvWalk.h"

#include <cmath>

// The B sizes need the Jis identifiers, since Qt's plain B sizes are the smaller ISO ones: JIS B4
// is 257 x 364 mm, ISO B4 250 x 353 mm.
std::optional<QPageSize> McvPrevPaper(const QString& paperName) {
  static const struct {
    const char* name;
    QPageSize::PageSizeId id;
  } kPapers[] = {{"A0", QPageSize::A0},       {"A1", QPageSize::A1},       {"A2", QPageSize::A2},
                 {"A3", QPageSize::A3},       {"A4", QPageSize::A4},       {"B1", QPageSize::JisB1},
                 {"B2", QPageSize::JisB2},    {"B3", QPageSize::JisB3},    {"B4", QPageSize::JisB4}};
  const QString name = paperName.toUpper();
  for (const auto& p : kPapers)
    if (name == QLatin1String(p.name)) return QPageSize(p.id);
  return std::nullopt;
}

namespace {

class Sketch : public McvWalkHandler {
public:
  Sketch(PrintControl& pic, const RosData& ros, const McvStyle& st, double DWidth, const std::vector<double>& rui,
         Long page)
      : pic_(pic), ros_(ros), st_(st), DWidth_(DWidth), rui_(rui), page_(page) {}

  // McvPrev has to fill these before the walk starts; place and frame only read them. pitch and
  // vScale are divisors and must be above 0.
  double X0 = 0, Y0 = 0, bottomY = 0, zeroY = 0, firstX = 0, vScale = 1, top = 0, bottom = 0, pitch = 1;
  // The page being drawn, counted from 1; it moves on only after that page's frame is drawn.
  Long counter = 1;

  bool cancelled() override {
    DoEvents();
    return false;
  }

  // The value returned becomes McvWalk's pointDrawn for the next station, and so decides whether
  // the next distance moves the offset and whether plot type 2 draws a connecting line.
  bool place(Long i, double offset, double, bool, bool pointDrawn) override {
    const double x = firstX + offset;
    // The volumes are indexed by the station number itself, not counted from the first station of
    // the range; a station beyond the end is drawn as 0.
    const double v = i >= 0 && i < Long(rui_.size()) ? rui_[size_t(i)] : 0.0;
    // A volume of 500 at a vertical scale of 5000 lies 500 * 1000 / 5000 = 100 mm above the zero
    // line. The rounding mode is put together from two settings, DORRUD as the tens and DORKETA as
    // the units.
    const double y = zeroY - RoundByMode(v * 1000 / vScale, Integer(ros_.DORRUD * 10 + ros_.DORKETA));
    line(x, Y0 + st_.PWIDTH, x, Y0 + st_.PWIDTH - st_.MWIDTH);
    line(x, Y0, x, Y0 + st_.MWIDTH);
    line(x, zeroY - st_.MWIDTH, x, zeroY + st_.MWIDTH);
    const double h = ros_.MCV_PRN.PLOTWIDTH / 2.0;
    switch (ros_.MCV_PRN.PLOTTYPE) {
    case 0:
      dot(x, y);
      break;
    case 1:
      line(x, y - h, x, y + h);
      line(x - h, y, x + h, y);
      break;
    case 2:
      // On the first station of a page pointDrawn is false, so no line is drawn from the previous
      // page's last position; a dot starts the curve instead.
      if (pointDrawn)
        line(prevX_, prevY_, x, y);
      else
        dot(x, y);
      prevX_ = x;
      prevY_ = y;
      break;
    default:
      // An unknown plot type draws no mark and leaves pointDrawn as it was. It starts false and
      // stays so, hence the offset does not advance and McvPrev adds no closing frame.
      return pointDrawn;
    }
    return true;
  }

  // The frame closes the full page before anything else happens. If that was the wanted page,
  // returning false stops the walk and leaves it on the picture; otherwise a new document clears
  // it for the next page.
  bool pageEnd() override {
    frame();
    ++counter;
    if (counter > page_) return false;
    pic_.Action(PrintControl::ActStartDoc);
    return true;
  }

  // The style's names are turned on the sheet: PHEIGHT and THEIGHT run horizontally, PWIDTH
  // vertically.
  void frame() {
    const double baseY = Y0 + st_.PWIDTH + st_.PLMAR - st_.TLMAR;
    const double topY = baseY - (st_.SOKMEILENGTH + st_.SOKKYOLENGTH2 + st_.RUILENGTH);
    const double bandX = X0 + st_.TTMAR;
    const double frameX = X0 + st_.PTMAR;
    width(2);
    box(bandX, baseY, bandX + st_.THEIGHT, topY);
    width(1);
    line(bandX, baseY - st_.SOKMEILENGTH, bandX + st_.THEIGHT, baseY - st_.SOKMEILENGTH);
    line(bandX, baseY - st_.SOKMEILENGTH - st_.SOKKYOLENGTH2, bandX + st_.THEIGHT,
         baseY - st_.SOKMEILENGTH - st_.SOKKYOLENGTH2);
    line(bandX + st_.MIDL1, baseY, bandX + st_.MIDL1, topY);
    line(frameX + st_.STMAR2, bottomY, frameX + st_.STMAR2, bottomY - DWidth_);
    line(frameX + st_.STMAR1, zeroY, frameX + st_.PHEIGHT - st_.SDMAR, zeroY);
    edgeMarks(zeroY);
    // Rounding to the nearest whole number keeps the last tick when the division comes out just
    // below it. With bottom -200, top 300 and pitch 100 there are 5 steps, so k runs from 0 to 5
    // and the ticks from -200 to 300.
    const long long steps = std::llround((std::abs(bottom) + top) / pitch);
    for (long long k = 0; k <= steps; ++k) {
      // The zero line has already been drawn across the frame with its own edge marks.
      if (bottom + double(k) * pitch == 0) continue;
      const double y = bottomY - RoundByMode(double(k) * pitch * 1000 / vScale, 43);
      line(frameX + st_.STMAR1, y, frameX + st_.STMAR2, y);
      edgeMarks(y);
    }
    if (st_.GAGEON != 0) {
      // GAGEY is the horizontal distance here and GAGEX the vertical one.
      const double gx = X0 + st_.GAGEY, gy = Y0 + st_.GAGEX;
      line(gx, gy, gx + st_.GAGELNG, gy);
      line(gx, gy, gx, gy - st_.GAGELNG);
      if (st_.SLANT != 0) line(gx + st_.GAGELNG, gy, gx, gy - st_.GAGELNG);
    }
    width(2);
    box(frameX, Y0 + st_.PWIDTH, frameX + st_.PHEIGHT, Y0);
    width(1);
  }

private:
  void line(double x1, double y1, double x2, double y2) {
    pic_.Drawline(MmToTwip(x1), MmToTwip(y1), MmToTwip(x2), MmToTwip(y2));
  }
  void box(double x1, double y1, double x2, double y2) {
    pic_.DrawRectangle(MmToTwip(x1), MmToTwip(y1), MmToTwip(x2), MmToTwip(y2));
  }
  void dot(double x, double y) { pic_.DrawCircle(MmToTwip(x), MmToTwip(y), MmToTwip(0.1)); }
  // Widths count in tens of pen units, so width(1) equals the PenWidth of 10 that McvPrev starts
  // with.
  void width(double w) { pic_.PenWidth = 10 * w; }
  void edgeMarks(double y) {
    const double frameX = X0 + st_.PTMAR;
    line(frameX, y, frameX + st_.MWIDTH, y);
    line(frameX + st_.PHEIGHT, y, frameX + st_.PHEIGHT - st_.MWIDTH, y);
  }

  PrintControl& pic_;
  const RosData& ros_;
  const McvStyle& st_;
  double DWidth_;
  const std::vector<double>& rui_;
  Long page_;
  // The last plotted point of plot type 2, meaningful only while pointDrawn is true.
  double prevX_ = 0, prevY_ = 0;
};

// A positive number, or empty.
std::optional<double> positive(const QString& text) {
  const double v = Val(text);
  return v > 0 ? std::optional<double>(v) : std::nullopt;
}

} // namespace

McvPrevPages McvPrev(PrintControl& pic, const RosData& ros, const McvStyle& st, double DHeight, double DWidth,
                     const std::vector<double>& ruiVol, Long first, Long last, Long page, const McvPrevInput& in) {
  McvPrevPages out;
  // The pen and the new document come before the checks, so unusable entries leave a cleared
  // picture and not the previous sketch.
  pic.PenStyle = 0;
  pic.PenWidth = 10;
  pic.Action(PrintControl::ActStartDoc);
  out.max = Val(in.box[0]);
  out.min = Val(in.box[1]);
  const std::optional<double> pitch = positive(in.box[2]);
  const std::optional<double> hScale = positive(in.box[3]);
  const std::optional<double> vScale = positive(in.box[4]);
  const std::optional<McvLimits> limits = pitch ? McvScaleLimits(out.max, out.min, *pitch) : std::nullopt;
  if (!limits || !hScale || !vScale || !(DHeight > 0) || !(DWidth > 0)) return out;

  Sketch sketch(pic, ros, st, DWidth, ruiVol, page);
  sketch.X0 = ros.MCV_PRN.LFTMAR;
  sketch.Y0 = float(ros.MCV_PRN.TOPMAR + float(st.PRMAR));
  sketch.bottomY = sketch.Y0 + st.PWIDTH - st.SLMAR;
  sketch.vScale = *vScale;
  sketch.top = limits->top;
  sketch.bottom = limits->bottom;
  sketch.pitch = *pitch;
  // With a lower limit of -200 and a vertical scale of 5000 the zero line lies 40 mm above the
  // bottom of the axis.
  sketch.zeroY = sketch.bottomY - RoundByMode(std::abs(limits->bottom) * 1000 / *vScale, 43);
  sketch.firstX = sketch.X0 + st.PTMAR + st.STMAR2 + st.DTMAR;
  // A one-page scale of 812 and an entry of 1000 give one page; an entry of 500 draws larger than
  // that and lets the walk break pages.
  const bool onePage = std::nearbyint(Val(in.value3)) <= std::nearbyint(*hScale);
  const McvWalkSetup setup{first, last, *hScale, DHeight, onePage, ros.DSK_PRN.PLSOUT};
  if ((out.stuck = McvStuckStation(ros, setup, ros.MCV_PRN.PLOTTYPE)) != 0) return out;

  const McvWalkResult r = McvWalk(ros, setup, sketch);
  // pageEnd closes only pages that overflow, so the last page gets its frame here. With three
  // pages and page 5 wanted, the counter reaches 4 and the picture is cleared. With page 2 wanted
  // the walk stops early and pageCount is 2, not the length of the whole range.
  if (r.status == McvWalkResult::Done && r.pointDrawn) {
    sketch.frame();
    ++sketch.counter;
    if (sketch.counter <= page) pic.Action(PrintControl::ActStartDoc);
  }
  out.pageCounter = sketch.counter;
  out.pageCount = sketch.counter - 1;
  return out;
}
