#pragma once
// The data set of the earlier PC version: the route list "ROSPARA.INI" (comma-separated
// values, 15 lines per route) and the tables "Item.Tbl" (item orders, one 154-byte line per
// route), "RosStr.Tbl" (item kinds and names, 32-byte records), "Sc.Tbl" (stations, 21-byte
// records in ten equal route blocks) and "Si.Tbl" (item values, 8-byte doubles).
// The parser works on the bytes of the five files so that it can be tested and fuzzed
// without a folder; every count and length it takes from them is checked.
#include "route/RosData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

inline constexpr int kPcRouteCount = 10;
inline constexpr int kPcItemCount = 51;
inline constexpr int kPcClassCount = 12;

// The contents of the five files; std::nullopt for a file that could not be read.
struct PcDataFiles {
  std::optional<QByteArray> rosPara, item, rosStr, sc, si;
};

// Error numbers of LoadPcData (0 when the route was imported).
enum PcError : Integer {
  PcOk = 0,
  PcOverflow = 6,         // a number beyond the range of its field
  PcSubscript = 9,        // a negative station count
  PcTypeMismatch = 13,    // a value of the wrong kind
  PcFileNotFound = 53,    // a table that cannot be read
  PcBadRecordLength = 59, // a byte count that does not fit its record
  PcPastEnd = 62,         // a block or record beyond the end of a file
  PcBadRecordNumber = 63, // a record number below 1 or outside the route's block
};

struct PcLoadResult {
  Integer error = PcOk;
  QString problem;       // what failed, naming the file, for the failure message
  QStringList renamed;   // texts whose "," had to be stored as "，"
};

// Imports route `route` (1..10) of the data set into `ros`, which the caller has reset.
PcLoadResult ParsePcData(const PcDataFiles& files, int route, RosData& ros);

// The route names of a ROSPARA.INI, one per complete route block read in sequence (at most
// ten); `complete` tells whether all ten blocks were read.
QStringList PcRouteNames(const QByteArray& rosPara, bool* complete = nullptr);
