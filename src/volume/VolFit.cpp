#include "volume/VolFit.h"

#include "output/MarginRoom.h"
#include "output/PageRender.h"
#include "output/PaperSize.h"
#include "output/PrevHost.h"
#include "output/Printers.h"
#include "output/PrnLayer.h"
#include "route/RosHooks.h"

#include <cmath>

namespace {

// One fewer per pitch of the overrun, down to the fewest; false when none can go.
bool giveWay(Long& count, Long fewest, double pitch, double over) {
  if (over <= 0) return true;
  if (!(pitch > 0) || count <= fewest) return false;
  count = std::max(fewest, count - Long(std::ceil(over / pitch)));
  return true;
}

void refuse(const MarginOverrun& over, float top, float left) {
  PrevVp().KillDoc();
  CallHook(Hooks().ShowState, QString());
  MarginRefused(over, top, left);
}

} // namespace

bool VolDoc_Fit(const VolDocSetup& setup, const MarginLimits& limits, VolFit fit,
                const std::function<std::optional<Long>(const VolFit& fit, float ratio)>& draw) {
  if (!VolDoc_WithinLimits(limits, setup.TOPMAR, setup.LFTMAR)) return false;
  for (;;) {
    const std::optional<float> ratio = VolDoc_Start(setup);
    if (!ratio) return false;
    const std::optional<Long> pages = draw(fit, *ratio);
    if (!pages) return false;
    MarginOverrun over = MarginOverrunOf(PrevVp(), setup.TOPMAR, setup.LFTMAR);
    if (!over.any()) {
      VolDoc_End(*pages);
      return true;
    }
    const bool rows = giveWay(fit.rows, fit.fewestRows, fit.rowPitch * Prn().PrnScaleY, over.bottom);
    const bool cols = giveWay(fit.cols, fit.fewestCols, fit.colPitch * Prn().PrnScaleX, over.right);
    if (rows && cols && over.left <= 0 && over.top <= 0) continue;
    if (rows) over.bottom = 0; // only the side that cannot give way is named
    if (cols) over.right = 0;
    refuse(over, setup.TOPMAR, setup.LFTMAR);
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

bool VolDoc_MarginsFit(float top, float left) {
  const MarginOverrun over = MarginOverrunOf(PrevVp(), top, left);
  if (over.any()) refuse(over, top, left);
  return !over.any();
}

MarginLimits VolDoc_Limits(const VolDocSetup& setup, const VolReach& reach) {
  const QRectF page = PrintablePage(setup.PAPERSIZE, OrientFromCode(setup.ORIENT - 1));
  const double dx = std::abs(setup.x2 - setup.x1), dy = std::abs(setup.y2 - setup.y1);
  if (!(dx > 0) || !(dy > 0) || page.isEmpty()) return {};
  const double sx = page.width() / dx, sy = page.height() / dy;
  const double pen = PenReach(10 * reach.pen); // SetLineWidth of the frames
  MarginLimits limits;
  limits.leastTop = limits.leastLeft = 0;
  // The sheet's normal font at the paper's ratio, as VolDoc_Start sets it.
  Integer& paper = CurrentPrinter().Papersize;
  const Integer kept = paper;
  PrintControl probe;
  probe.FontName = Prog().PrnFontName;
  probe.FontSize = setup.FONTNOMALSIZE * GetPaperRatio(setup.PAPERSIZE, setup.ORGPAPERSIZE);
  paper = kept;
  // The furthest of a frame and a text along one side; none for a side with neither.
  const auto furthest = [&](double origin, double scale, double frame, double text, double cell) {
    std::optional<double> far;
    if (frame >= 0) far = origin + frame * scale + pen;
    if (text >= 0) far = std::max(far.value_or(-1e300), origin + text * scale + cell);
    return far;
  };
  const QString cell = QStringLiteral("0");
  if (const auto right = furthest(page.left(), sx, reach.frameRight, reach.textRight, probe.TextWidth(cell)))
    limits.left = MarginLimit(page.right(), *right);
  if (const auto bottom = furthest(page.top(), sy, reach.frameBottom, reach.textBottom, probe.TextHeight(cell)))
    limits.top = MarginLimit(page.bottom(), *bottom);
  return limits;
}
