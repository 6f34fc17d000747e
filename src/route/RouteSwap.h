#pragma once
// A command that replaces the current route by one it read and then has the windows show it
// (open, new route, the imports) runs in RunReplacing. Until it is done, the route that was
// open is held aside; memory that runs short anywhere in the command puts that route back,
// has the windows show it again and says which file could not be read.
//
// No exception passes back through Qt (its models, layouts and painting end the program with
// it): memory that runs short inside the windows as they show the new route is met by the
// spare (MemorySpare.h), and the command ends at its next step in the program's own code, each
// step that calls into the windows to show the new route being taken only while the spare is
// held (ShowWith); the route that was open is shown again in the room the spare gave.
#include "route/RosData.h"
#include "route/RosHooks.h"

#include <QString>
#include <functional>
#include <utility>

// Runs command; false when memory ran short in it (the box has said so and the route that
// was open is back). `file` is the file the box names; without one, the file of the first
// route the command put in place. A command run inside another is part of it: the route is
// held until the outer one is done.
bool RunReplacing(const std::function<void()>& command, const QString& file = {});

// Makes fresh, read from file, the current route. Inside RunReplacing the route that was open
// is held aside (the first one, when the command replaces the route twice); otherwise it is
// dropped.
void ReplaceRoute(RosData&& fresh, const QString& file);

// Inside RunReplacing (once it knows the file its box names), throws std::bad_alloc where memory
// ran short (the spare given up and not to be had again); elsewhere (nothing would catch it) does
// nothing.
void RoomToShowRoute();

// Calls a window's hook that shows the current route, once RoomToShowRoute finds the room.
template <typename Hook, typename... Args>
void ShowWith(const Hook& hook, Args&&... args) {
  RoomToShowRoute();
  CallHook(hook, std::forward<Args>(args)...);
}

// The box of a read or a refill that ran out of memory.
void OutOfMemoryBox(const QString& file);
