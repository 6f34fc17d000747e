#pragma once
// The distances that are not typed: added distances summed from single distances, or
// single distances taken as differences of added distances.
#include "route/RosData.h"

// The rows of one grid column whose stored field CalAuto rewrote.
struct CalAutoCells {
  int col = 0; // 0: nothing was computed
  Long first = 1, last = 0;
};

// Recomputes the computed distance for the stations 1 to lastRow (with added distances typed,
// also the single distance of the row below lastRow when it is in the station array).
CalAutoCells CalAuto(RosData& ros, Long lastRow);
