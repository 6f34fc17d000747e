#pragma once
// The document of the movement mass curve: the cumulative balance of the movement plan drawn
// against the added distance over first..last, page by page with a one-station overlap, with
// the station band, the balance lines and the text blocks of the balance-line calculation, to
// PrnDest: the printer (or plotter), the preview or one DXF file per page. Afterwards it
// offers the balance-line table.
#include "output/MarginRoom.h"
#include "route/RosData.h"

#include <QString>

// file: the DXF file chosen for "DXF", empty otherwise. Returns -1.
Integer IMcv_Prn(Long first, Long last, const QString& file);
// The number of pages (DXF files) a drawing of the range starts.
Long IMcv_Pages(Long first, Long last);

// Installs the output run of the movement mass curve as the output dialog's entry.
void IMcv_Install();

// The largest margins with which the page furniture of the style stays on the printable page
// of the page settings' paper: a mass curve cannot give way. None with the plotter.
MarginLimits IMcv_MarginLimits(const RosData& ros, const SheetPage& page);
