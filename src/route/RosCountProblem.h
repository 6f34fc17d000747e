#pragma once
// Why a route data file was refused for its counts: the count that asks for more than the
// file holds, as a line for the user.
#include "route/RosData.h"

#include <QString>
#include <cstdint>

// The bytes a route's arrays take at their counts (as far as they were read): the stations,
// the items with every station's cell for each, the classes, prefixes, table rows, haul
// methods and moves.
double RosCountBytes(const RosData& ros);

// Looks at the route a failed read left behind (counts as far as they were read) and names
// the count that needs the most memory, "KEY=count", when the counts together need more than
// allowedBytes (what the read allowed, RosReadBudget::allowance); empty otherwise.
QString RosCountProblem(const RosData& ros, std::int64_t allowedBytes);
