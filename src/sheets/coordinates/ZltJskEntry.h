#pragma once
// The entries of the coordinate list and the centroid sheet from the output dialog: text
// output for "FILE", otherwise the printed sheet of the style PFILE names when its CALCNO is 1.
// Both always cover every station of the route and return 0.
#include "output/MarginRoom.h"
#include "route/RosData.h"
#include "sheets/coordinates/ZltJskStyle.h"
#include "volume/VolDoc.h"

#include <QString>

Integer Zlt_PrintOut(float first, float last, const QString& file);
Integer Jsk_PrintOut(float first, float last, const QString& file);

// The margins each sheet's style leaves room for on the page settings (MarginLimits): its
// columns do not give way, its lines down to one a page, drawn for the route as its print draws
// it (VolDoc_DrawnLimits).
MarginLimits Zlt_MarginLimits(const RosData& ros, const SheetPage& page);
MarginLimits Jsk_MarginLimits(const RosData& ros, const SheetPage& page);
// The document of either sheet's style on the page settings.
VolDocSetup ZltJsk_DocSetup(const ZltJskStyle& st, const SheetPage& page);

// Puts both entries into the output dialog's sheet entries.
void ZltJsk_Install();
