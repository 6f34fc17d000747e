/*
 * Steps through a station range, turns the distances into offsets along the station axis and
 * breaks the page when the next station does not fit. McvWalk keeps the position and page logic,
 * while the handler draws and answers whether a point now stands on the page and whether to go on.
 * DryWalk runs the same logic without drawing, to count pages or find a station that cannot be
 * placed.
 */
#include "sheets/masscurve/McvWalk.h"

#include "route/common/Dialogs.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "volume/IntervalRule.h"

McvWalkResult McvWalk(const RosData& ros, const McvWalkSetup& setup, McvWalkHandler& handler) {
  const QString noPrefix = ros.AUTOSKMIDX >= 0 && ros.AUTOSKMIDX < Long(ros.SkmData.size())
                               ? ros.SkmData[ros.AUTOSKMIDX].SNAME.toUpper()
                               : QString();
  McvWalkResult result;
  double offset = 0;
  bool pointDrawn = false;
  Long pageStart = -1;
  Long placedOnPage = 0;
  Long i = setup.first;
  while (i <= setup.last) {
    if (handler.cancelled()) {
      result.status = McvWalkResult::Cancelled;
      break;
    }
    const SokRec& sok = ros.SokData[i];
    const double d = Dor_IntervalDistance(ros, i, setup.first);
    if (setup.PLSOUT == 0 && sok.NAME1.toUpper() != noPrefix && i != setup.last) {
      // The distance of a station passed over still counts, but unrounded; before the first point
      // of a page it is dropped.
      if (pointDrawn) offset += d * 1000 / setup.xScale;
      handler.passOver(i, d);
      ++i;
      continue;
    }
    const double s = RoundByMode(d * 1000 / setup.xScale, 43);
    // At a scale of 1000 a distance of 20 m takes 20 mm; with the offset at 330 and 340 usable,
    // 350 does not fit and the page ends.
    if (offset + s > setup.usable && !setup.onePage) {
      // A page holding one station only would be drawn again and again.
      if (placedOnPage <= 1) {
        result.status = McvWalkResult::Stuck;
        result.station = i;
        break;
      }
      if (!handler.pageEnd()) {
        result.status = McvWalkResult::Stopped;
        // pageEnd has already closed this page, and a true value would make McvPrev frame it
        // again.
        pointDrawn = false;
        break;
      }
      offset = 0;
      pointDrawn = false;
      placedOnPage = 0;
      // The last station placed is drawn again at offset 0 of the new page, so the curve carries
      // on from there. Stations passed over after it are walked again too.
      i = pageStart;
      continue;
    }
    if (pointDrawn) offset += s;
    if (d == 0 && i != setup.first && ros.KEIHOU == 1) {
      handler.notPlaced(i, pointDrawn);
      ++i;
      continue;
    }
    FigurePlace(SokName_Make(ros, sok.NAME1, sok.NAME2).trimmed());
    pointDrawn = handler.place(i, offset, d, i == pageStart, pointDrawn);
    // Set only after place, so its fourth argument is true just for the station repeated at the
    // start of a page.
    pageStart = i;
    ++placedOnPage;
    ++i;
  }
  result.pointDrawn = pointDrawn;
  return result;
}

namespace {
class DryWalk : public McvWalkHandler {
public:
  // Has to agree with what the drawing handler's place returns, as in Sketch, where types 0 to 2
  // draw a mark; otherwise the offsets and page breaks of the dry walk would differ from the
  // drawing.
  explicit DryWalk(Integer plotType) : marks_(plotType >= 0 && plotType <= 2) {}
  bool place(Long, double, double, bool, bool pointDrawn) override { return pointDrawn || marks_; }
  bool pageEnd() override {
    ++pages_;
    return true;
  }
  Long pages() const { return pages_; }

private:
  bool marks_;
  // Starts at 1 because pageEnd counts breaks: two breaks make three pages.
  Long pages_ = 1;
};
} // namespace

Long McvStuckStation(const RosData& ros, const McvWalkSetup& setup, Integer plotType) {
  DryWalk dry(plotType);
  const McvWalkResult r = McvWalk(ros, setup, dry);
  return r.status == McvWalkResult::Stuck ? r.station : 0;
}

Long McvPageCount(const RosData& ros, const McvWalkSetup& setup, Integer plotType) {
  DryWalk dry(plotType);
  // The status is ignored, so for a stuck walk the count covers only the pages up to that station;
  // McvStuckStation tells the two cases apart.
  McvWalk(ros, setup, dry);
  return dry.pages();
}

void McvStuckMessage(const RosData& ros, Long station, const QString& caption) {
  const SokRec& sok = ros.SokData[station];
  MsgBox(QStringLiteral("測点 ") + SokName_Make(ros, sok.NAME1, sok.NAME2).trimmed() +
             QStringLiteral(" までの距離がこの縮尺では１頁に収まりません"),
         MsgIcon::Exclamation, MsgButtons::Ok, caption);
}
