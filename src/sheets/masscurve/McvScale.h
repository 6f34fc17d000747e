#pragma once
// The scale of a mass-curve drawing as the plot settings dialog hands it over, and the
// arithmetic the dialog and both mass curves share.
#include "route/RosData.h"
#include "sheets/masscurve/McvWalk.h"

#include <optional>
#include <vector>

struct McvScaleState {
  double McvPitch = 0;                        // volume tick interval
  double McvScaleTop = 0, McvScaleBottom = 0; // McvMax, McvMin moved outward onto the ticks
  double McvXScale = 0, McvYScale = 0;        // scale denominators
  Integer McvOnePage = 0;                     // -1: the whole range on one page
  Integer McvDlgOK = 0;                       // -1: the dialog was confirmed
};
McvScaleState& McvScale();
// The walk of first..last at the scale the dialog handed over, its station axis `usable`
// millimetres long.
McvWalkSetup McvScaleWalk(const RosData& ros, Long first, Long last, double usable);

struct McvLimits {
  double top = 0, bottom = 0;
};
// The maximum and minimum moved outward onto the tick grid; empty when the pitch is not
// above 0 or the grid would need more than 32767 steps.
std::optional<McvLimits> McvScaleLimits(double max, double min, double pitch);

// The default tick interval: 10 to the power (integer digits of the larger magnitude) - 1.
double McvDefaultPitch(double max, double min);

// The horizontal scale at which a distance fits the usable length (whole number), and the
// smallest vertical scale at which the limits fit the usable height; empty for a usable
// length or height of 0.
std::optional<double> McvOnePageScale(double distance, double usableLength);
std::optional<double> McvSmallestVScale(const McvLimits& limits, double usableHeight);

// The extremes and the distance of a movement mass curve from the cumulative balance it draws
// (`drawn`, element k for station first + k; a missing one counts as 0). The extremes include
// 0; the distance sums the single distances of first..last, a blank or non-numeric one as 0.
struct McvDosCalc {
  double max = 0, min = 0, kyoriSum = 0;
  Long notFinite = 0; // the first station whose cumulative balance is not a finite number, or 0
};
McvDosCalc run_DosCalc(const RosData& ros, Long first, Long last, const std::vector<double>& drawn);

// The first station of first..last whose cumulative volume (McvRuiVol) is not a finite
// number, or 0.
Long McvNotFinite(const std::vector<double>& rui, Long first, Long last);
