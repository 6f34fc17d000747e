#pragma once
// Joins the movement windows and commands to the main window: its menus' check marks, its
// popup menus and its focus.
class mfmMain;

void InstallIdoWiring(mfmMain& main);
