#pragma once
// Reading the route data file and the basic-condition file.
#include "route/MoveLines.h"
#include "route/RosData.h"
#include "route/RosFileWrite.h"

#include <QString>
#include <functional>
#include <vector>
#include <QStringList>

// True when the file exists and its first characters (as many as header has), without
// blanks at the ends and upper-cased, are the header.
bool IsRosFile(const QString& path, const QString& header = QString::fromLatin1(kRosFileHeader));

// Why the file is no route data file to open, as a line for the user (missing, no regular
// file, no permission, or no header line); empty when IsRosFile holds.
QString RosFileProblem(const QString& path);

// Why a read ended without success.
enum class RosReadFailure {
  None,
  Declined,   // the user answered No to the version or movement-data question
  Unreadable,  // the file could not be opened or read, or asks for more than it can hold
  OutOfMemory, // memory ran short while the file was read
};

// Reads a route data file or a basic-condition file into ros. With commit (the default)
// the route and its route information are first reset (nothing of the last route's name,
// dates or memo is kept) and the route information read becomes the route's; without
// it only the sections that filter names (e.g. "[USER]") are read, and the route
// information stays in RosInfRead. False when the user declined a question or the file
// could not be read; why tells which. A read that fails, also for want of memory or because
// its counts claim more than the file holds (RosReadBudget), leaves ros partly filled:
// callers read into a route of their own; countProblem then gets the count to blame as a
// line for the user (RosCountProblem), or nothing (always nothing for want of memory). incomplete tells whether the file was
// cut: a station or item list shorter than its count, value lines that stop before the last
// station, or a last line without its ending. refused gets the numbers beyond the range of
// their fields (a count or setting of 1e39, a haul method's distance beyond single
// precision, an area or distance of 400 digits) and the texts of numbers that are not finite
// ("nan", "-inf", a class rate "1/nan"), which keep their values, as RosRefused
// names them: "KEY=value", a station's values after the station, the first ten, then
// "ほか n 件" for the rest. moves gets the stations whose movement lines hold fewer
// operations than their count (they keep the operations the lines hold) and those whose
// lines hold values past it (only the count's operations are read; MoveLines). seen gets
// the hash (FileHash) of the bytes read, taken as they are read. ask: how the read's questions
// (a newer file's version, movement data) are answered, true to go on; the user's boxes when
// none is given.
bool ReadRosFile(RosData& ros, const QString& path, const QString& filter = {}, bool commit = true,
                 RosReadFailure* why = nullptr, bool* incomplete = nullptr, QStringList* refused = nullptr,
                 QString* countProblem = nullptr, MoveMismatch* moves = nullptr, QByteArray* seen = nullptr,
                 const std::function<bool(const QString&)>& ask = {});

// The refresh of the windows that ends a committed read; ReadRosFile calls it itself, a
// caller that reads into a route of its own calls it once that route is the current one.
void RosReadCommitted();
