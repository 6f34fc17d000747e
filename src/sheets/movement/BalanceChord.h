#pragma once
// Where a balance line meets the movement mass curve: the horizontal chord of the curve whose
// length is a segment's haul distance, searched from the curve's highest or lowest point in
// the segment's stations outward. The quick preview and the printed movement mass curve both
// place their balance lines with it.
#include "route/RosData.h"

#include <functional>
#include <optional>
#include <vector>

// The curve of stations first..last: the added distance and the cumulative volume of station
// s at index s - first + 1 (element 0 unused).
struct BalanceCurve {
  Long first = 1, last = 0;
  std::vector<double> dist{0}, vol{0};
  double D(Long s) const { return dist[s - first + 1]; }
  double V(Long s) const { return vol[s - first + 1]; }
};

// A chord found: its two ends (added distances), its level (cumulative volume), the station
// whose curve interval from the station before holds the left end and the station whose
// interval to the next holds the right end.
struct BalanceChordHit {
  double xStart = 0, xEnd = 0, level = 0;
  Long ptStart = 0, ptEnd = 0;
};

// The chord of `length` for the segment touching stations low..high (either order). The search
// keeps to the curve's stations; a level curve interval at the searched level meets it at its
// left end. `yield` runs at every step of the walk to the right crossing. Nothing when no
// chord reaches the length.
std::optional<BalanceChordHit> BalanceChord(const BalanceCurve& curve, Long low, Long high, double length,
                                            const std::function<void()>& yield = {});
