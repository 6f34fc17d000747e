#pragma once
// The area or length of the stroke being read: points 1..DigiPtNo of stroke DigiStrokeNo of
// the current item side, every coordinate rounded half up to ZAKETA decimals first.
#include "route/RosData.h"

#include <QString>
#include <optional>

struct DigiStateRec;

// "MENSEKI": the area of the closed figure, its running sum rounded to 2 × ZAKETA decimals
// after every term; "NORISIKI": the length of the open line. Unless AFTERRUD is set the area
// is rounded once, the length after every segment, to the item's decimals. Any other kind
// gives 0. Nullopt, with nothing changed, when the position lies outside the route, the
// stroke has fewer points than its figure needs (3 for an area, 2 for a length), the closing
// term of an area holds a Y that is not a number or the figure's sums overflow.
std::optional<double> ZahyoKeisan(const RosData& ros, const DigiStateRec& digi, const QString& kind);

// The same on the running program's route and reading state.
std::optional<double> ZahyoKeisan(const QString& kind);
