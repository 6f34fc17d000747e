/*
 * Keeps the scale handed over by the dialog in one state shared by the whole program, and works
 * out tick limits, scales and extremes from plain numbers. The factors of 1000 convert between
 * metres and sheet millimetres.
 */
#include "sheets/masscurve/McvScale.h"

#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <cmath>

McvScaleState& McvScale() {
  static McvScaleState state;
  return state;
}

McvWalkSetup McvScaleWalk(const RosData& ros, Long first, Long last, double usable) {
  const McvScaleState& sc = McvScale();
  return {first, last, sc.McvXScale, usable, sc.McvOnePage != 0, ros.DSK_PRN.PLSOUT};
}

// With a maximum of 230, a minimum of -120 and a pitch of 100 the limits are 300 and -200.
std::optional<McvLimits> McvScaleLimits(double max, double min, double pitch) {
  const std::optional<double> top = CeilPitch(max, pitch);
  const std::optional<double> bottom = CeilPitch(min, pitch);
  if (!top || !bottom) return std::nullopt;
  return McvLimits{*top, *bottom};
}

// For 3450 and -820 the larger magnitude has 4 integer digits, which gives 1000.
double McvDefaultPitch(double max, double min) {
  return std::pow(10.0, double(IntDigits(std::max(std::abs(min), max)) - 1));
}

std::optional<double> McvOnePageScale(double distance, double usableLength) {
  if (!(usableLength > 0)) return std::nullopt;
  return std::floor(distance * 1000 / usableLength);
}

std::optional<double> McvSmallestVScale(const McvLimits& limits, double usableHeight) {
  if (!(usableHeight > 0)) return std::nullopt;
  // Adding 1 after rounding down leaves the limits strictly inside the height: 300 and -200 on 250
  // mm give 500 / 0.25 = 2000, so 2001.
  return std::floor((std::abs(limits.bottom) + limits.top) / (usableHeight / 1000)) + 1;
}

McvDosCalc run_DosCalc(const RosData& ros, Long first, Long last, const std::vector<double>& drawn) {
  McvDosCalc r;
  if (ros.SOKCNT == 0) return r;
  for (Long i = first; i <= last && i <= ros.SOKCNT; ++i) {
    const size_t k = size_t(i - first);
    const double s = k < drawn.size() ? drawn[k] : 0.0;
    if (r.notFinite == 0 && !std::isfinite(s)) r.notFinite = i;
    // A value that is not a number upsets the running extremes, so max and min can be used only
    // while notFinite is 0.
    r.max = std::max(s, r.max);
    r.min = std::min(s, r.min);
    r.kyoriSum += Val(ros.SokData[i].TANKYO);
  }
  return r;
}

Long McvNotFinite(const std::vector<double>& rui, Long first, Long last) {
  // Here the index is the station number itself, unlike `drawn` in run_DosCalc, which counts from
  // first.
  for (Long i = std::max<Long>(first, 0); i <= last && i < Long(rui.size()); ++i)
    if (!std::isfinite(rui[size_t(i)])) return i;
  return 0;
}
