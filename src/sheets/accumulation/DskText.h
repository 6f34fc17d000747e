#pragma once
// The earth accumulation table as a delimited text file: pages of a heading pair, station
// rows of two lines each and a closing subtotal or total pair, each page followed by an
// empty line.
#include "sheets/accumulation/DskCalc.h"

#include <QString>
#include <QStringList>

// The first-station texts of the style the table's print settings name.
struct DskBars {
  QString DORBAR, DORBAR2, RYUBAR;
};

// The lines of the table over the calculation's range with rowsPerPage slots per page
// (at least 2).
QStringList Dsk_TextLines(DskCalc& calc, const DskBars& bars, Long rowsPerPage);

// Writes the lines to the file with the writer's Retry/Cancel handling and reports
// completion. True when the file was written.
bool DosekiCalcFile(const RosData& ros, const DskColumns& cols, const DskCalcSetup& setup, const DskBars& bars,
                    Long first, Long last, const QString& file, Long rowsPerPage);
