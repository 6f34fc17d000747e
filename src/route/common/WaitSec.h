#pragma once
#include <cstdint>

// Returns after the given number of seconds (at once for 0 or less), processing the events
// of the user interface meanwhile. Measured on a monotonic clock, so a wait across midnight
// or a change of the system time lasts just as long.
void WaitSec(std::int32_t seconds);

// Lets pending user-interface events run, at most once every 50 ms so that a caller may
// yield inside a long loop cheaply. Does nothing outside the user-interface thread.
void DoEvents();
