#pragma once
// A command that replaces the current route by one it read and then has the windows show it
// (open, new route, the imports) runs in RunReplacing. Until it is done, the route that was
// open is held aside; memory that runs short anywhere in the command puts that route back,
// has the windows show it again and says which file could not be read.
#include "route/RosData.h"

#include <QString>
#include <functional>

// Runs command; false when memory ran short in it (the box has said so and the route that
// was open is back). `file` is the file the box names; without one, the file of the first
// route the command put in place. A command run inside another is part of it: the route is
// held until the outer one is done.
bool RunReplacing(const std::function<void()>& command, const QString& file = {});

// Makes fresh, read from file, the current route. Inside RunReplacing the route that was open
// is held aside (the first one, when the command replaces the route twice); otherwise it is
// dropped.
void ReplaceRoute(RosData&& fresh, const QString& file);

// The box of a read or a refill that ran out of memory.
void OutOfMemoryBox(const QString& file);
