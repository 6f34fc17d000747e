#pragma once
// The printed movement calculation sheet: framed pages of station blocks with their hauls, a
// subtotal at the foot of each page and the total at the end, drawn through the print layer.
#include "output/MarginRoom.h"
#include "route/RosData.h"

#include <QString>

// Draws the stations first..last with the style file at path; always 0.
Integer IKei_Prn(const QString& path, Long first, Long last);

// The margins the style leaves room for on the page settings (MarginLimits): its columns do not
// give way, its station blocks down to one with the closing block a page, drawn for the whole
// route as its print draws it (VolDoc_DrawnLimits).
MarginLimits IKei_MarginLimits(const SheetPage& page);
