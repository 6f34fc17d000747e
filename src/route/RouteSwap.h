#pragma once
// A command that replaces the current route by one it read and then has the windows show it
// (open, new route, the imports) runs in RunReplacing. Until it is done, the route that was
// open is held aside; memory that runs short anywhere in the command puts that route back,
// has the windows show it again and says which file could not be read.
//
// No exception passes back through Qt (its models, layouts and painting end the program with
// it), so memory never runs short inside the windows: each step that calls into them to show
// the new route is taken only once the room for the windows to show it is there (ShowWith), else
// memory runs short in the program's own code before it. From the moment the new route replaces
// the open one, the room to show that one again is held aside, and given back for its put-back,
// or for the repaint once the command is done.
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
// lacks the room for the windows to show the current route; elsewhere (nothing would catch it)
// does nothing.
void RoomToShowRoute();

// Calls a window's hook that shows the current route, once RoomToShowRoute finds the room.
template <typename Hook, typename... Args>
void ShowWith(const Hook& hook, Args&&... args) {
  RoomToShowRoute();
  CallHook(hook, std::forward<Args>(args)...);
}

// The box of a read or a refill that ran out of memory.
void OutOfMemoryBox(const QString& file);
