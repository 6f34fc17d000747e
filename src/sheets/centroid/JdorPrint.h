#pragma once
// The printed centroid volume sheet: its entry from the output dialog and its two layouts,
// A (CALCNO 10-29: the nine value columns of one item per block) and B (CALCNO 30-39: four
// value columns per item, several items side by side), drawn onto the preview's document.
#include "output/MarginRoom.h"
#include "route/RosData.h"

#include <QString>

// The entry: "FILE" goes to the text output (count1 = rows per page, count2 = items per
// row); otherwise the style file named by JUDOR_PRN.PFILE chooses the layout. Always 0.
Integer Jdor_PrintOut(Long first, Long last, const QString& file, Long count1, Long count2);

// One run of a layout with the style file at path; 0 in every case.
Integer Jdor_PrintDocA(const QString& path, Long first, Long last);
Integer Jdor_PrintDocB(const QString& path, Long first, Long last);

// The margins with which the smallest page of the style, one item block with a station and its
// closing row, stays on the printable page of the page settings (MarginLimits): the rows and the
// item blocks give way to the margins down to that page, drawn for the route as its print draws
// it (VolDoc_DrawnLimits).
MarginLimits Jdor_MarginLimits(const RosData& ros, const SheetPage& page);

// The pages a run draws: pages per group times the groups drawn.
Long Jdor_PageCount(Long stations, Integer perPage, Long groups);

// Puts the entry into the output dialog's sheet entries.
void Jdor_Install();
