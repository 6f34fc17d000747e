#pragma once
// Joins the data-entry windows (station window, area and length window, station-name
// palette) to the main window: the main window places them in its child area and reaches
// them from its mode switch, file commands and menus; they reach its check marks, toggles,
// station menu and station-dependent commands.
class mfmMain;

// Fills the hooks of both sides for the running program (the windows fill the route's and
// the shell's, the main window those of the windows and of its menus); the windows write
// their settings when the program ends.
void InstallEntryWindows(mfmMain& main);
