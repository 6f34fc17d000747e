#pragma once
// Import of one route of a PC-version data set into the current route.
#include "route/PcData.h"

// Reads the data set whose route list is `path` (the tables beside it, their names in any
// letter case) and imports route `route` into `ros`, which it resets first.
PcLoadResult LoadPcData(const QString& path, int route, RosData& ros);

// Imports the route into a fresh route that replaces the current one only when the whole
// route was read, and completes it as a new, modified route. False after a failure, which
// it reports; memory that runs short puts the route that was open back.
bool ReadPcData(const QString& path, int route);
