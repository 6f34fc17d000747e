#pragma once
// The centroid volume sheet as a delimited text file: one block per output position, two
// heading lines on every page, two lines per station, page subtotals and the block's total.
#include "route/RosData.h"

#include <QString>
#include <functional>

// The rows per page of a text run, as a 16-bit count (out-of-range counts are clamped). With 1
// or less the heading lines stand only at the top of each block.
Integer Jdor_TxtRows(Long rowsPerPage);

// Gives the lines of the file for stations first..last, S rows per page (a page holds the
// heading lines and S - 1 stations), to `line`. KEIHOU must be 1.
void Jdor_TxtLines(const RosData& ros, Long first, Long last, Integer S, const std::function<void(const QString&)>& line);

// The text output: sets SOKPERPAGE to the rows per page, KOUPERPAGE and PLSPLS to 1, refuses a
// route not computed by average end areas before any file is touched, writes the file and
// reports. -1 when written, 0 when refused or given up.
Integer Jdor_TxtOut(Long first, Long last, const QString& file, Long perRow, Long rowsPerPage);
