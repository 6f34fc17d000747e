#pragma once
// The data-entry windows of the program. Each is created on first use and handed to the main
// window (EntryHook().Place); the station window and the area window then live until the
// main window unloads them, the palette until volume mode is left.
class frmSokKyo;
class frmMencho;
class frmSkmPalet;

frmSokKyo& SokKyoWin();
frmMencho& MenchoWin();
frmSkmPalet& SkmPaletWin();
// The window when it exists, else null.
frmSokKyo* SokKyoLoaded();
frmMencho* MenchoLoaded();
frmSkmPalet* SkmPaletLoaded();

// Unloads the palette (leaving volume mode); its rectangle is written.
void UnloadSkmPalet();
// Unloads every data-entry window (the main window closing); their settings are written.
void UnloadEntryWindows();

// Whether the area window, the palette and the coordinate monitor are shown: the check marks
// of their menu entries.
bool MenchoShown();
bool PaletteShown();
bool MonitorShown();

// Fills the route's hooks through which the route reader refreshes these windows, and the
// shell's hooks through which the main window shows, hides and refreshes them.
void InstallEntryHooks();
