#pragma once
// Access to the strokes of the route's item sides that stays within what the route holds.
#include "route/RosData.h"

// The item side (station, item, value set) when the route holds the station, the item and
// its cell, else null.
const MenchoSide* FindSide(const RosData& ros, Long station, Long item, Long side);
MenchoSide* FindSide(RosData& ros, Long station, Long item, Long side);

// The strokes 1..n of a side and the points 1..n of a stroke: the count within the list held.
Long HeldStrokes(const MenchoSide& side);
Long HeldPoints(const StrokeRec& stroke);
