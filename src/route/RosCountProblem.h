#pragma once
// Why a route data file was refused for its counts: the count that asks for more than a file
// of its size can hold, as a line for the user.
#include "route/RosData.h"

#include <QString>
#include <cstdint>

// Looks at the route a failed read left behind (counts as far as they were read) and names
// the count that needs the most memory, "KEY=count", when the counts together need more than
// the read of a file of fileBytes allows; empty otherwise.
QString RosCountProblem(const RosData& ros, std::int64_t fileBytes);
