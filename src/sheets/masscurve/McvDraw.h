#pragma once
// The mass-curve drawing: the stations of a range against their added distance at the scale
// the plot settings dialog confirmed, page by page with a one-station overlap, to PrnDest:
// the printer (or plotter), the preview or one DXF file per page.
#include "route/RosData.h"

#include <QString>

// file: the DXF file chosen for "DXF", empty otherwise. The result is always true.
bool McvDraw(Long first, Long last, const QString& file);
// The number of pages (DXF files) a drawing of the range starts.
Long McvDrawPages(Long first, Long last);
