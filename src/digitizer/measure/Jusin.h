#pragma once
// Centroids of item sides: area-weighted over the fan triangles of cut and fill area strokes,
// length-weighted over the segments of slope-length and base-width strokes; stored in JUSIN of
// stroke 1 as the elevation (X − CenterX + CenterH) and the lateral offset (Y − CenterY),
// rounded half up to 3 decimals.
#include "route/RosData.h"

struct DigiStateRec;
class MonSurface;

// Mode 0: the item side being read, strokes 1..DigiStrokeNo, marked with a yellow cross on
// `mark` when given; mode 1: every item side of the route, both value sets, strokes
// 1..STROKECNT; any other mode does nothing. Item sides without strokes keep their JUSIN, and
// so do those whose sums overflow (nothing is marked for them).
void Jusin_Calc(RosData& ros, const DigiStateRec& digi, Integer mode, MonSurface* mark);

// The same on the running program's route and reading state; mode 0 marks the centroid while
// the monitor is open.
void Jusin_Calc(Integer mode);
