#pragma once
// Memory kept spare for the whole process from its start. Where the system refuses an
// allocation (C++ `new` and the C allocator alike, in the program's code, Qt's or any library's),
// the spare is given up and the allocation asked again, so that no allocation fails inside code
// that cannot pass the failure back (Qt's models, layouts and painting): memory that runs short
// is found by the program's own code, at the points that ask whether the spare is held, and the
// user is told (MemoryShort.h). The spare is taken again only once the system has the room.
//
// The address checker brings its own allocator: in a build with it, nothing gives the spare up.
#include <cstddef>

// The room kept spare: what a command's windows and boxes take beyond the point where memory ran
// short, to the end of the command, with a wide margin (a repaint of the main window of a large
// screen takes some 8 MB, a grid of 1,000 stations half a megabyte).
inline constexpr std::size_t kMemorySpare = std::size_t(32) << 20;

// Takes the spare; at the process's start, before anything else runs.
void TakeMemorySpare();

// True while the spare is held: where it was given up, it is taken again first if the system has
// the room now.
bool MemorySpareHeld();

// How many times the spare was given up since the start.
unsigned MemorySpareGivenUp();
