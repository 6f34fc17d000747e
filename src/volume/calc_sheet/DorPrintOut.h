#pragma once
// The entry of the volume calculation sheet ("土量計算表") from the output dialog.
#include "route/RosData.h"

#include <QString>

// Outputs the stations first..last of the current route by PrnDest: "FILE" writes the
// text file `file` with perGroup items per row and rows rows per page; "PRN" and "DSP"
// print or preview the layout that CALCNO of the style file (PFILE of DOR_PRN) selects.
// Returns the status of the path taken; 0 when nothing was output.
Integer Dor_PrintOut(Long first, Long last, const QString& file, Long perGroup, Long rows);

// Fills the sheet's entry of the output run.
void Dor_InstallEntry();
