#pragma once
#include <cstdint>

// Returns after the given number of seconds (at once for 0 or less), processing the events
// of the user interface meanwhile. Measured on a monotonic clock, so a wait across midnight
// or a change of the system time lasts just as long.
void WaitSec(std::int32_t seconds);

// Lets pending user-interface events run, at most once every 50 ms so that a caller may
// yield inside a long loop cheaply. Does nothing outside the user-interface thread.
void DoEvents();

// Lets pending user-interface events run now; while this program holds a route (RouteLock), or
// without userInput, what the user does waits, so that nothing he starts asks him while it is
// held. They run only while memory is not short (the spare held, MemorySpare.h): where it is, the
// command that runs ends first, and they wait for a later call. Does nothing outside the
// user-interface thread.
void HandleEvents(bool userInput = true);

// While an object lives, DoEvents and UiYield let no event run: a check that draws a sheet only
// to measure it, which may run while memory is short, never repaints a window midway (painting
// a window is no place to run out of memory).
class YieldsHeld {
public:
  YieldsHeld() { ++count(); }
  ~YieldsHeld() { --count(); }
  YieldsHeld(const YieldsHeld&) = delete;
  YieldsHeld& operator=(const YieldsHeld&) = delete;
  static bool Now() { return count() > 0; }

private:
  static int& count() {
    static int held = 0;
    return held;
  }
};
