#pragma once
// The list parser of the route data file: stores the elements of one comma list into the
// route's arrays, within the counts read before.
#include "route/RosData.h"
#include "route/RosReadBudget.h"
#include "route/RosRefused.h"

#include <QStringView>
#include <cstdint>

// Stores one list of the route data file. code names the array family ("SD", "SA",
// "IDOCALC", "SSOK", "JUKEI_X", "JUKEI_Y", "SKM", "KOU", "KUB", "KJTBL"), name the list (the
// key upper-cased; "NAME"/"KYORI", "KIRIKJ"/"MORIKJ"; the station number for station
// lines), value the text after the "=". An array grows only as far as the line's elements
// reach, the stations as far as a station line's station within the count (the reader sizes
// each array to its count at the end); a lowered count shortens it. Returns false only when
// the budget is exhausted. An element that is a number beyond the range of its field (a whole
// number beyond its 8, 16 or 32 bits, a haul method's distance beyond single precision, an
// area, a distance or any other number beyond a double) or that is not finite ("nan", "inf")
// leaves the field as it was and is noted in refused.
bool DatList_Set(RosData& ros, QStringView code, QStringView name, QStringView value,
                 RosReadBudget* budget = nullptr, RosRefused* refused = nullptr);

// Stores a station's value line as DatList_Set with the code "SSOK" does. Returns how many
// elements the line holds, counted up to KOUCNT + 1 (its value set and a value for every item),
// or -1 when the budget is exhausted.
std::int64_t DatList_SetValues(RosData& ros, QStringView station, QStringView value, RosReadBudget& budget,
                               RosRefused* refused = nullptr);
