#pragma once
// The entry of the earth accumulation table ("土積計算表", SheetKind 4) and of the run that
// feeds the mass curve (SheetKind 5), called by the output dialog.
#include "output/MarginRoom.h"
#include "route/RosData.h"

#include <QString>

// Checks the style names and the style file, groups the correction classes into the
// table's columns, refuses what does not fit (with a message; nothing is written or drawn)
// and outputs: text file for "FILE" (count1 = rows per page), otherwise the printed table
// or the mass-curve run. Always 0.
Integer DosekiOutput(Long first, Long last, const QString& file, Long count1, Long count2);

// The margins the table leaves room for on the page settings (MarginLimits): its columns, for
// the route's correction classes, do not give way, its rows down to a station and the closing
// row a page, drawn for the whole route as its print draws it (VolDoc_DrawnLimits). None when
// the table would be refused.
MarginLimits Dsk_MarginLimits(const RosData& ros, const SheetPage& page);

// Puts the entry into the output dialog's sheet entries.
void Dsk_Install();
