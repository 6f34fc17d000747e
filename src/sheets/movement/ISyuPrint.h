#pragma once
// The printed movement summary: the head with the totals on the first page, then the haul
// listing by haul method, row by row over as many pages as it needs.
#include "output/MarginRoom.h"
#include "route/RosData.h"

#include <QString>

// Draws the summary of stations start..end with the style file at path; always 0.
Integer ISyu_Prn(const QString& path, Long start, Long end);

// The margins the style leaves room for on the page settings (MarginLimits): its columns do not
// give way, its listing down to the fewest lines a page, drawn for the whole route as its print
// draws it (VolDoc_DrawnLimits).
MarginLimits ISyu_MarginLimits(const SheetPage& page);
