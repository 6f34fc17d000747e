#pragma once
// The movement calculation sheet as a delimited text file, laid out by the fixed layout file
// "I_KEI01f.QXP": heading blocks, three lines per row station, subtotals and the total.
#include "route/RosData.h"

#include <QString>

// Writes the stations first..last to `file`, `rows` lines to a page. -1 when the file was
// written and reported, 0 when the layout cannot be read or the user gave up.
Integer IKei_TxtOut(Long first, Long last, const QString& file, Long rows);
