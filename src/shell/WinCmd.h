#pragma once
// The station-menu and window commands of the main window that work on the route alone:
// the distance recalculation, the exclusion of stations and the checks of the centroid input.
// They reach the station window and the dialogs through the menu hooks.

// Distance recalculation (mnuReCalc_Click): after the movement-data warning agrees, the
// automatic distances of every station are computed whatever the setting AUTOCALKYO says.
void ReCalc_Run();
// Exclusion (mnuSoku_Jogaiset_Click): index 0 marks the selected stations excluded, 1 clears
// the mark, after the movement-data warning agrees.
void Jogaiset_Run(int index);
// The checks of the centroid input (mnuJusinSet_Click) before its window opens: switches the
// centroid-corrected distances on when the user agrees, then requires every station's single
// and added distance to be numbers. True when the window may open.
bool JusinSet_Check();
