#pragma once
// Readers of the two station files a route can start from: the longitudinal records of a
// SIMA survey file and a CSV list of station names and single distances. Both read bytes
// (code page 932) and return the stations with the lines they could not use, so that the
// import flows and the fuzz targets share them.
#include "route/RosData.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A line whose distance is not a number: the station is kept with a blank distance.
struct ImportLine {
  Long line = 0; // counted from 1
  QString text;
};

// Where a SIMA file left the reader: no "H00" seen, a block without its "H99", or ended.
enum class SimaState { NoBlock, InBlock, Ended };

struct StationList {
  std::vector<SokRec> SokData = std::vector<SokRec>(1); // stations 1..SOKCNT
  Long SOKCNT = 0;
  QString ROSNAME; // SIMA: route name of the block that was kept
  SimaState state = SimaState::NoBlock;
  std::vector<ImportLine> badLines;
};

// Reads the block of "H00" (route name), "H01" (station name, added distance) and "H99"
// (end) records; every "H00" before the end record starts the list afresh. The single
// distance of a station is the difference of its added distance and the one before it.
StationList ParseSima(const QByteArray& bytes);

// Reads "name,single distance" lines up to the first line whose name is blank; the first
// line is a header unless firstRowData.
StationList ParseCsv(const QByteArray& bytes, bool firstRowData);
