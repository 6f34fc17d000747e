#pragma once
// The data list as a delimited text file: per item group and page two header lines, then
// two lines per station with its number, name, single distance and the stored values.
#include "route/RosData.h"

#include <QStringList>

// The lines of the file for stations first..last. Counts below 1 are taken as 1.
QStringList Dat_TxtLines(const RosData& ros, Long first, Long last, Long itemsPerRow, Long rowsPerPage);
