#pragma once
// The station fields as the station grid's columns address them, the texts the grid shows
// for them, and the entry row: the element SOKCNT + 1 of the station array that holds what
// is typed below the last station until it is counted as a station.
#include "route/RosData.h"

#include <QString>
#include <functional>

// Columns of the station grid.
enum SokCol : int { ColName1 = 1, ColName2 = 2, ColTankyo = 3, ColTuikyo = 4 };

// Reads the text of a cell of the station grid (row, column).
using SokCells = std::function<QString(Long row, int col)>;

// The field of the column (1 NAME1, 2 NAME2, 3 TANKYO, 4 TUIKYO) of one station as stored;
// "" for a row outside the station array or another column.
QString Sdget(const RosData& ros, Long row, int col);
// Stores one field; a row beyond the array first enlarges it to end at that row (its new
// elements get no item cells). SOKCNT does not change.
void Sdset(RosData& ros, Long row, int col, const QString& text);

// The cell text the station grid shows for a stored field: the registered form of the
// prefix, the number as stored, the distances with SOKKETA decimals; blank for a field that
// is blank.
QString SokCellText(const RosData& ros, Long row, int col);

// The rounding code of typed distances: the held setting SokKyoRud (ten times the stored
// rounding kind) plus SOKKETA.
Integer SokRudCode(const RosData& ros, Integer sokKyoRud);

// The typed distance as it is stored: with exactly SOKKETA decimals after the rounding code.
QString SokDistText(const RosData& ros, double v, Integer sokKyoRud);

// The entry row is complete when every open column group holds something (for the names at
// least one of the two cells). cells reads the entry row's cells by column.
bool EntryRowComplete(const RosData& ros, const std::function<QString(int col)>& cells);

// Counts the entry row as a new station: SOKCNT grows by one, the fields already stored in
// the entry row stay, and the station gets empty cells for items 0 to KOUCNT.
void AddStation(RosData& ros);

// The decimal text of a number, as the automatic names and distances are written; blank for
// a sum past the range of a number, so that no cell holds "inf" or "nan".
QString NumText(double v);

// True when a distance of the column (ColTankyo, ColTuikyo) lies below its limit
// (kTankyoLimit, kTuikyoLimit), so that the sheets print it and the sums of the route whole.
bool SokDistFits(int col, double v);
// The decimal text of an automatic distance of the column, as NumText writes it; blank for one
// that does not fit.
QString SokDistNumText(int col, double v);
