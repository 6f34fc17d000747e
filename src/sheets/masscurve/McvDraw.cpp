/*
 * Draws the mass curve over a range of stations. McvDraw checks the scales and the range, starts
 * the document and lets McvWalk drive a Drawing, which marks each station, collects its band texts
 * and finishes each full page. The last page is finished by McvDraw itself, after the walk. Style,
 * scale and label table are shared program state, so the settings must be confirmed before the
 * call.
 */
#include "sheets/masscurve/McvDraw.h"

#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/RosHooks.h"
#include "route/common/Rounding.h"
#include "sheets/accumulation/McvData.h"
#include "sheets/masscurve/McvBand.h"
#include "sheets/masscurve/McvDoc.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/masscurve/McvStyle.h"
#include "sheets/masscurve/McvWalk.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

#include <cmath>

namespace {

bool dxfMode() { return Prog().PrnDest == u"DXF"; }

// The cumulative volume of a station; 0 for one the accumulation run left no entry.
double ruiVol(Long i) {
  const std::vector<double>& v = Mcv().McvRuiVol;
  return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0.0;
}

// Places the stations, marks them and fills the band's label table; finishes the pages.
class Drawing : public McvWalkHandler {
public:
  Drawing(const RosData& ros, const McvDoc& doc) : ros_(ros), doc_(doc) {
    const McvStyle& st = McvStyleValues();
    const McvScaleState& sc = McvScale();
    y0_ = float(st.PRMAR);
    // The same level as the zero line of McvDrawFrame. It divides by McvYScale, which McvDraw has
    // checked to be positive before it makes a Drawing.
    yZ_ = y0_ + st.PWIDTH - st.SLMAR - RoundByMode(std::abs(sc.McvScaleBottom) * 1000 / sc.McvYScale, 43);
    xA_ = st.PTMAR + st.STMAR2 + st.DTMAR;
    marker_ = {ros.MCV_PRN.PLOTTYPE, ros.MCV_PRN.PLOTWIDTH / 2.0};
    kyori_ = PrintOut().TuikyoInit;
  }

  bool cancelled() override { return VolDoc_Cancelled(); }

  // A station that is not drawn still adds its distance, so that the next one shows the full added
  // distance.
  void passOver(Long, double d) override { addKyori(d); }

  bool place(Long i, double offset, double d, bool restart, bool pointDrawn) override {
    const McvStyle& st = McvStyleValues();
    const McvScaleState& sc = McvScale();
    const double x = xA_ + offset;
    // Positive volumes rise above the zero line: 250 at a vertical scale of 10000 lies 25 mm
    // higher.
    const double y = yZ_ - RoundByMode(ruiVol(i) * 1000 / sc.McvYScale,
                                       Integer(ros_.DORRUD * 10 + ros_.DORKETA));
    McvStationTicks(st, x, y0_ + st.PWIDTH, y0_, yZ_);
    SetLineStyle(0);
    pointDrawn = marker_.draw(x, y, pointDrawn);
    // A station repeated at the start of a page takes back the distance it had when first placed.
    // If it stood at 120 and passed-over stations have since added 5, it shows 120 again and not
    // 125.
    if (restart) {
      kyori_ = startKyori_;
    } else {
      addKyori(d);
      startKyori_ = kyori_;
    }
    const SokRec& sok = ros_.SokData[size_t(i)];
    McvLabels().push_back({x, SokName_Make(ros_, sok.NAME1, sok.NAME2),
                           FmtNum(RoundByMode(kyori_, Integer(40 + ros_.SOKKETA)), ros_.SOKKETA),
                           FmtNum(RoundByMode(ruiVol(i), Integer(ros_.DORRUD * 10 + ros_.DORKETA)),
                                  ros_.DORKETA)});
    return pointDrawn;
  }

  bool pageEnd() override {
    const McvStyle& st = McvStyleValues();
    McvDrawFrame(st, McvFrameOf(st), McvScale());
    // Counted up before McvDocNextPage, which needs the number of the page to be started.
    ++page_;
    McvDrawLabels(st, McvFrameOf(st), McvLabels());
    failed_ = !McvDocNextPage(doc_, page_, st.FONTNOMALSIZE);
    return !failed_;
  }

  Long page() const { return page_; }
  bool failed() const { return failed_; }

private:
  void addKyori(double d) {
    // The rounded sum is carried on, so each later distance is added to the figure as it is
    // printed.
    kyori_ = RoundByMode(kyori_ + RoundByMode(d, 48), Integer(40 + ros_.SOKKETA));
  }

  const RosData& ros_;
  const McvDoc& doc_;
  double y0_ = 0, yZ_ = 0, xA_ = 0;
  McvMarker marker_;
  double kyori_ = 0, startKyori_ = -1;
  Long page_ = 1;
  bool failed_ = false;
};

} // namespace

// Uses the same walk setup as McvDraw, so that the count fits the files a drawing will start.
Long McvDrawPages(Long first, Long last) {
  const RosData& ros = Ros();
  return McvPageCount(ros, McvScaleWalk(ros, first, last, McvStyleValues().DHEIGHT), ros.MCV_PRN.PLOTTYPE);
}

bool McvDraw(Long first, Long last, const QString& file) {
  const RosData& ros = Ros();
  ProgState& prog = Prog();
  const McvStyle& st = McvStyleValues();
  const McvScaleState& sc = McvScale();
  prog.PrnSokSt = first;
  prog.PrnSokEd = last;
  if (!(sc.McvXScale > 0) || !(sc.McvYScale > 0)) return true; // the dialog confirms only positive scales
  const McvWalkSetup setup = McvScaleWalk(ros, first, last, McvStyleValues().DHEIGHT);
  // Checked before the document starts, so nothing has to be abandoned when a station is stuck.
  if (const Long stuck = McvStuckStation(ros, setup, ros.MCV_PRN.PLOTTYPE)) {
    McvStuckMessage(ros, stuck, QStringLiteral("印刷"));
    return true;
  }
  VolDoc_PageState(1);
  // Declared ahead of every later return, so that its destructor gives the plotter back on each of
  // them.
  McvDoc doc{file, {}};
  if (!McvDocStart(doc, st.STYLENAME, st.PAPERNAME, ros.MCV_PRN.PAPERSIZE, st.FONTNOMALSIZE)) return true;
  PrevPageInit();
  SetLineStyle(0); // the ticks come before the first marker sets it
  Prn().PrnOffsetX = ros.MCV_PRN.LFTMAR;
  Prn().PrnOffsetY = ros.MCV_PRN.TOPMAR;
  McvLabels().clear();
  Drawing drawing(ros, doc);
  const McvWalkResult r = McvWalk(ros, setup, drawing);
  Long page = drawing.page();
  // Only a DXF page can fail to start, hence the DXF message without a look at PrnDest.
  if (drawing.failed()) {
    McvLabels().clear();
    McvDxfFailed();
    return true;
  }
  // Finishes the page still open, if it holds a point. The count then stands one past the last
  // finished page: with two pages it goes from 1 to 2 in pageEnd and to 3 here, and VolDoc_End
  // gets 2.
  if (r.pointDrawn) {
    McvDrawLabels(st, McvFrameOf(st), McvLabels());
    McvDrawFrame(st, McvFrameOf(st), McvScale());
    ++page;
  }
  McvLabels().clear();
  if (dxfMode()) {
    CallHook(Hooks().ShowState, QString());
    McvDxfFinish(doc);
    return true;
  }
  // Left out where the user sets the plotter's paper, as the page then says nothing about the real
  // sheet.
  if (doc.paperKnown && !VolDoc_MarginsFit(ros.MCV_PRN.TOPMAR, ros.MCV_PRN.LFTMAR, McvLaidOutPaper(st, ros.MCV_PRN.PAPERSIZE)))
    return true;
  VolDoc_End(page - 1);
  return true;
}
