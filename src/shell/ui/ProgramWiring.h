#pragma once
// What the program installs around its main window, as it starts: the dialogs, printing and
// sheet hooks before the window exists, the entry, movement and digitizer windows once it does.
class mfmMain;

void InstallProgramParts();
void InstallMainWindowParts(mfmMain& window);
