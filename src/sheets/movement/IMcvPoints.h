#pragma once
// The curve of the movement mass curve's quick preview and the balance lines placed on it:
// one point per station of the range (added distance, cumulative balance before the moves
// with the net fill and waste of each station), and for every balance segment the line of
// its average haul distance and, where it has one, of its maximum haul distance.
#include "movement/IdoState.h"
#include "movement/balance/HeikouData.h"
#include "route/RosData.h"
#include "sheets/movement/BalanceChord.h"

#include <functional>
#include <vector>

// One balance line on the curve.
struct HeikoLineRec {
  double X_ST = 0, X_ED = 0; // added distances of the left and right crossing
  double LEVEL = 0;          // cumulative balance of the line
  Integer KIND = 0;          // 1 average haul distance, 2 maximum haul distance
  Long SOK_ST = 0, SOK_ED = 0; // stations of the curve intervals holding the crossings
  double KYORI = 0;          // the haul distance placed
};

// Whether the curve passes over station s of the range first..last: with PLSOUT 0 every
// station but the No. stakes and the last.
bool IMcv_PassOver(const RosData& ros, Long s, Long last);

// The curve points of first..last, the cumulative balance every drawing of the movement mass
// curve places and the plot settings take their extremes from: each station adds its surplus
// less its shortage before the moves, less its waste, plus its net fill; a station the curve
// passes over keeps the balance.
BalanceCurve IMcv_Points(const RosData& ros, const IdoState& st, Long first, Long last);

// Searches the chords of the segments: every average line (kind 1) in segment order, then
// every maximum line (kind 2) of the segments that have one, and hands each one found to
// `found` with its segment and wanted length. `yield` runs at every step of the search.
using IMcvChordFn = std::function<void(Integer kind, const HeikoSegRec& seg, const BalanceChordHit& hit, double length)>;
void IMcv_Chords(const BalanceCurve& curve, const HeikouData& d, const std::function<void()>& yield,
                 const IMcvChordFn& found);

// The balance lines of the segments, in the order IMcv_Chords finds them.
std::vector<HeikoLineRec> IMcv_HeikoLines(const BalanceCurve& curve, const HeikouData& d,
                                          const std::function<void()>& yield = {});
