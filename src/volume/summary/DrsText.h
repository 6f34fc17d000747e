#pragma once
// The volume summary as a delimited text file: the cut, fill, slope and base columns side by
// side, page by page with a heading line, page subtotals and the totals.
#include "route/RosData.h"
#include "volume/summary/DrsTotals.h"

#include <QString>
#include <QStringList>

// The lines of the file for stations first..last with the given rows per page (below 1:
// one row per page). Computes the totals as the printed sheet does; a refused computation
// gives no lines.
DrsCalcResult Drs_TxtLines(const RosData& ros, Long first, Long last, Long rowsPerPage, QStringList& lines);

// The text writer of the summary's entry: writes the file and reports; -1 when written, 0
// when the run was refused (reported) or given up after a file error.
Integer Drs_TxtOut(Long first, Long last, const QString& file, Long rowsPerPage);
