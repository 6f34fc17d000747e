#pragma once
// Where the X server has the keyboard now, asked at the moment: what the program last heard of
// it is late while it works without reading the window system's news.
#include <optional>

// True where another program's window has the keyboard; false where one of the program's windows
// has it, with what the window manager put around it, or where no window has it (none, the root
// window, the window manager's own window that holds it meanwhile). Nothing off X11.
std::optional<bool> X11KeysInAnotherProgram();
