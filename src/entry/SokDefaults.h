#pragma once
// The station name or distance proposed when an empty cell of the station grid is opened:
// the stake prefix, the next stake number, the stake interval, plus and minus stations and
// the end stake of a curve.
#include "entry/SokFields.h"

#include <optional>

struct SokDefault {
  QString text;
  bool store = true; // false: only shown in the cell (the prefix of column 1)
};

// The default of cell (row, col), or nothing (also for a distance that does not fit its
// column, SokDistFits). cells reads the station grid's cells; the stored fields are read from
// the route.
std::optional<SokDefault> SokDefaultFor(const RosData& ros, const SokCells& cells, Long row, int col);

// The prefix of a registered index (AUTOSKMIDX, KUIBC, KUISP, KUIEC); "" for index 0 and for
// an index outside the list.
QString SkmPrefix(const RosData& ros, Long index);
