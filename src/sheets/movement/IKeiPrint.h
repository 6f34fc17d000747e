#pragma once
// The printed movement calculation sheet: framed pages of station blocks with their hauls, a
// subtotal at the foot of each page and the total at the end, drawn through the print layer.
#include "output/MarginRoom.h"
#include "route/RosData.h"

#include <QString>

// Draws the stations first..last with the style file at path; always 0.
Integer IKei_Prn(const QString& path, Long first, Long last);

// The largest left margin with which the frame of the style stays on the printable page of
// the page settings: the station blocks give way to the top margin, the columns do not.
MarginLimits IKei_MarginLimits(const SheetPage& page);
