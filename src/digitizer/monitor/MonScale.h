#pragma once
// The monitor's drawing extent: the box of the points drawn on the monitor since the last
// reset, and the fitting of the monitor surface to it (Y across, X upward, 5 units of margin).
#include "route/RosData.h"

#include <QString>
#include <optional>

struct MonExtent {
  double MonXmin = 999999, MonYmin = 999999;
  double MonXmax = -999999, MonYmax = -999999;
};

// The extent of the running program.
MonExtent& MonBox();

// Empties the box and gives MonPic the reset coordinate system; the surface is not cleared.
void Mon_ScaleReset();

// Grows the box by the point (X vertical, Y horizontal) and refits MonPic when a bound moved:
// -1 then, 0 when the point lay inside the box or on its edge.
Integer MonScaleSet(double x, double y);
// The same for coordinate texts; nullopt, with nothing changed, when a text is not a number.
std::optional<Integer> MonScaleSet(const QString& x, const QString& y);
