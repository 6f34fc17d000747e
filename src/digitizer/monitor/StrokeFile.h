#pragma once
// The stroke files beside the route data file (".DZ1" value set 1, ".DZ2" value set 2): for
// every station a line "S" & station, then for each item with strokes "X" & item, one line of
// X texts per stroke, "Y" & item and one line of Y texts per stroke; texts joined by ",",
// CR LF line ends, code page 932.
#include "route/RosData.h"
#include "route/RosHooks.h"

#include <QByteArray>
#include <QString>

class FilesTogether;

// Writes the strokes of value set `side` to the file at path. A file that cannot be written
// is reported in the writer's Retry/Cancel box; after Cancel whatever stood at path is left
// untouched. Strokes without points are left out. True when the file was written. With
// together, the file written whole is held there, to be put in place with the route it goes
// with; a stroke file made new takes the route file's group, modes and access list.
bool SaveZahyo(const RosData& ros, const QString& path, Integer side, FilesTogether* together = nullptr);

// Reads the stroke file at path into value set `side`: 0 when it was read to its end,
// kStrokesPassedOver when it was but lines of it went nowhere, else a non-zero error number
// (kStrokesOverBudget for a file over the reader's budget) with nothing changed. A CR LF, a lone CR or a lone LF ends a line. A large file is read in pieces, twice,
// its budget first: a read failing the second time leaves what was read before it. Lines
// addressing a station or item outside the route change nothing, nor do the lines after a
// station or item number that does not fit 32 bits, up to the next station or item line; item
// sides the file does not mention keep their strokes. Throws std::bad_alloc when memory runs
// short, leaving ros partly filled.
int LoadZahyo(RosData& ros, const QString& path, Integer side);

// The reader's budget, checked before anything is allocated: what a file's strokes may take in
// memory (points, strokes and the file's text) is at most kStrokeBudgetPerByte times the file's
// bytes plus kStrokeBudgetBase. Ordinary coordinates take about a third of it; a file of
// one-character values in huge strokes is over it.
inline constexpr double kStrokeBudgetPerByte = 4;
inline constexpr double kStrokeBudgetBase = 16 * 1024 * 1024;
bool StrokesWithinBudget(const QByteArray& bytes);

// The reading of a stroke file's contents (code page 932) into value set `side`: 0,
// kStrokesPassedOver, or kStrokesOverBudget with nothing changed.
int ReadStrokes(RosData& ros, const QByteArray& bytes, Integer side);

// The strokes of a route just loaded are in: the open monitor redraws station 1, row 1.
void StrokesLoaded();

// A number read from the start of a text as the stroke files read it: blanks, tabs and line
// feeds skipped, an optional sign, digits with one point and an exponent ("E" or "D"), or a
// whole number after "&H" (hexadecimal) or "&O" (octal); 0 when the text holds none.
double StrokeVal(QStringView text);
