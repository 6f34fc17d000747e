#include "volume/VolFit.h"

#include "output/MarginRoom.h"
#include "output/PaperSize.h"
#include "output/PrevHost.h"
#include "output/Printers.h"
#include "output/PrnLayer.h"
#include "route/RosHooks.h"
#include "route/common/Figures.h"

#include <QScopeGuard>
#include <cmath>
#include <utility>

namespace {

// One fewer per pitch of the overrun, down to the fewest; false when none can go.
bool giveWay(Long& count, Long fewest, double pitch, double over) {
  if (over <= 0) return true;
  if (!(pitch > 0) || count <= fewest) return false;
  count = std::max(fewest, count - Long(std::ceil(over / pitch)));
  return true;
}

void refuse(const MarginOverrun& over, const LaidOutPaper& paper, float top, float left) {
  PrevVp().KillDoc();
  CallHook(Hooks().ShowState, QString());
  MarginRefused(over, paper, top, left);
}

// The sheet's paper, for a style laid out on its own paper and orientation (the sheet's where the
// style names none).
LaidOutPaper laidOut(const VolDocSetup& setup) {
  const Integer orient = setup.ORGORIENT == 1 || setup.ORGORIENT == 2 ? setup.ORGORIENT : setup.ORIENT;
  return {setup.PAPERSIZE,
          GetPaperName(setup.ORGPAPERSIZE).trimmed() + (orient == 2 ? QStringLiteral(" 横") : QStringLiteral(" 縦"))};
}

} // namespace

bool VolDoc_Fit(const VolDocSetup& setup, const MarginLimits& limits, VolFit fit, const VolDraw& draw) {
  // A paper the printer does not take is told before the margins measured on it.
  if (!PaperOnPrinter(setup.PAPERSIZE)) {
    CallHook(Hooks().ShowState, QString());
    return false;
  }
  if (!VolDoc_WithinLimits(limits, setup.TOPMAR, setup.LFTMAR)) return false;
  for (;;) {
    const std::optional<float> ratio = VolDoc_Start(setup);
    if (!ratio) return false;
    const std::optional<Long> pages = draw(fit, *ratio);
    if (!pages) return false;
    MarginOverrun over = MarginOverrunOf(PrevVp(), setup.TOPMAR, setup.LFTMAR);
    // A figure too long for its cell is refused as such (VolDoc_End), whatever it reaches.
    if (!over.any() || FigureRefusal(PrevVp().FiguresFrom())) {
      VolDoc_End(*pages);
      return true;
    }
    const bool rows = giveWay(fit.rows, fit.fewestRows, fit.rowPitch * Prn().PrnScaleY, over.bottom);
    const bool cols = giveWay(fit.cols, fit.fewestCols, fit.colPitch * Prn().PrnScaleX, over.right);
    const bool givesWay = over.right > 0 || over.bottom > 0;
    if (givesWay && rows && cols && over.left <= 0 && over.top <= 0) continue;
    if (rows) over.bottom = 0; // only the side that cannot give way is named
    if (cols) over.right = 0;
    refuse(over, laidOut(setup), setup.TOPMAR, setup.LFTMAR);
    return false;
  }
}

bool VolDoc_WithinLimits(const MarginLimits& limits, float top, float left) {
  const MarginLimits out = MarginsOutside(limits, top, left);
  if (!out.any()) return true;
  CallHook(Hooks().ShowState, QString());
  MarginRefused(top, left, out);
  return false;
}

bool VolDoc_MarginsFit(float top, float left, const LaidOutPaper& paper) {
  const MarginOverrun over = MarginOverrunOf(PrevVp(), top, left);
  if (over.any()) refuse(over, paper, top, left);
  return !over.any();
}

MarginLimits VolDoc_DrawnLimits(const VolDocSetup& setup, const VolFit& fit, const VolDraw& draw) {
  PrintControl probe;
  SetProbePaper(probe, setup.PAPERSIZE, OrientFromCode(setup.ORIENT - 1));
  probe.FontName = Prog().PrnFontName;
  Integer& paper = CurrentPrinter().Papersize;
  const Integer kept = paper;
  const float ratio = GetPaperRatio(setup.PAPERSIZE, setup.ORGPAPERSIZE);
  paper = kept;
  if (!(std::abs(setup.x2 - setup.x1) > 0) || !(std::abs(setup.y2 - setup.y1) > 0)) return {}; // refused when drawn
  VolFit fewest = fit;
  fewest.rows = fit.fewestRows;
  fewest.cols = fit.fewestCols;
  bool drawn = false;
  // The probe's pages are no page of the print: their states are not shown, until the probe
  // ends however it ends (memory may run out in it).
  auto shown = std::exchange(Hooks().ShowState, nullptr);
  const auto showAgain = qScopeGuard([&] { Hooks().ShowState = std::move(shown); });
  const QRectF reach = PrnProbe(probe, [&] {
    if (!SetScaleFit(setup.x1, setup.y1, setup.x2, setup.y2, &probe)) return;
    probe.FontSize = setup.FONTNOMALSIZE * ratio;
    // A figure too long for its cell is the print's to refuse, not the paper.
    drawn = draw(fewest, ratio).has_value() && !FigureRefusal(probe.FiguresFrom());
  });
  const QRectF page = probe.PrintableRect();
  if (!drawn || reach.isNull()) return {};
  MarginLimits limits;
  if (PastPrintablePage(page, reach)) {
    limits.paper = laidOut(setup);
    return limits;
  }
  limits.leastTop = limits.leastLeft = 0;
  limits.left = MarginLimit(page.right(), reach.right());
  limits.top = MarginLimit(page.bottom(), reach.bottom());
  return limits;
}
