#pragma once
// Inserting, removing and blanking stations and marking them as excluded. The counts are
// held to the stations that exist; the entry row below the last station keeps what was typed
// into it unless the command takes it along.
#include "route/RosData.h"

#include <QString>

// Inserts n empty stations at pos (held to 1..SOKCNT + 1); SOKCNT grows by n.
void SokInsertLines(RosData& ros, Long pos, Long n);
// The most stations a route holds: insertions beyond it are refused.
inline constexpr Long kMaxStations = 9999;

// Removes up to n stations from first on; with entryToo the entry row is emptied as well.
// Returns the number of stations removed.
Long SokDeleteLines(RosData& ros, Long first, Long n, bool entryToo);

// Blanks up to n stations from first on in place; with entryToo the entry row's fields are
// emptied as well. Returns the number of stations blanked.
Long SokBlankLines(RosData& ros, Long first, Long n, bool entryToo);

// Marks (excluded true) or clears the exclusion of the stations first..last that exist.
void SokJogaiSet(RosData& ros, Long first, Long last, bool excluded);

// The row header of station n: "(n)" when it is excluded, else n.
QString JogaiLabel(const RosData& ros, Long n);
