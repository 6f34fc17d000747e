#pragma once
// The volume summary sheet ("土量集計表"): its entry from the output dialog and the printed
// sheet, item rows side by side in three or four columns with page subtotals and the total.
#include "output/MarginRoom.h"
#include "route/RosData.h"
#include "volume/summary/DrsTotals.h"

#include <QString>
#include <QStringList>

// The entry: "FILE" goes to the text writer (count1 = rows per page); otherwise the style
// file named by DRS_PRN.PFILE chooses the printed layout by its CALCNO (10 to 29). Always 0.
Integer Drs_PrintOut(Long first, Long last, const QString& file, Long count1, Long count2);

// One run of the printed sheet with the style file at path.
Integer Drs_PrintDoc(const QString& path, Long first, Long last);

// The margins the style on the page settings leaves room for (MarginLimits): the columns do
// not give way, the item rows down to one a page, drawn for the whole route as its print draws
// it (VolDoc_DrawnLimits).
MarginLimits Drs_MarginLimits(const RosData& ros, const SheetPage& page);

// Every figure the printed sheet shows for the table with perPage item rows per page: the
// item totals, the page subtotals and the totals, as printed (DORKETA decimals).
QStringList Drs_FigureTexts(const RosData& ros, const DrsColumnTable& table, Long perPage);

// Puts the entry into the output dialog's sheet entries.
void Drs_Install();
