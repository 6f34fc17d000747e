#pragma once
// The volume calculation sheet as delimited text: per page two heading lines, two lines per
// station, the subtotal lines and an empty line; per item group the total lines.
#include "route/RosData.h"

#include <QString>

// Writes the stations first..last of the current route to the file, perGroup item positions
// side by side and rows station rows per page. A count below 1 (perGroup) or 2 (rows) counts as
// that least value. -1 when the file was written; 0 when nothing was written: the user gave
// up after a file error, or the route offers nothing to write (reported).
Integer Dor_TxtOut(Long first, Long last, const QString& file, Long perGroup, Long rows);
