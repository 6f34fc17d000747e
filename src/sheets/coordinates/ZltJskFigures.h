#pragma once
// What the coordinate list and the centroid sheet walk: every station of the route, the rows
// of the area grid with the items the item map gives them, and the value set being entered.
#include "route/RosData.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Rebuilds the item map from the area grid and returns the item of each row (elements
// 1..rows, element 0 unused, -1 for a row without an item).
std::vector<Long> ZltJsk_Rows();
// The same rows read from the route, the item map left as it is and nothing told: what the sheet
// settings' check of the margins draws.
std::vector<Long> ZltJsk_RowsQuiet(const RosData& ros);

// The side of the value set being entered of item k at station s; nullptr when the route holds
// no such cell (a row without an item, a station without a cell for it).
const MenchoSide* ZltJsk_Side(const RosData& ros, Long s, Long k);

// Where a sheet's text lines go, one at a time as they are made.
using TxtLineSink = std::function<void(const QString&)>;

// Writes the lines `lines` hands to its sink, each as it comes, with the completion message;
// the status text is cleared when the writing ends. Memory running out passes to the caller
// and leaves whatever stood at file untouched. -1 when written, 0 when given up.
Integer ZltJsk_WriteText(const QString& file, const std::function<void(const TxtLineSink&)>& lines);

// A coordinate text rounded half up to ZAKETA decimals as plain decimal text; nothing for a
// text that does not begin with a number.
std::optional<QString> ZltJsk_Coord(const RosData& ros, const QString& text);
// The same for a point's coordinate: nothing for one without a number.
std::optional<QString> ZltJsk_Coord(const RosData& ros, double v);

// The centroid sheet's area or length of item k at station s: the value set being entered, or
// the one MENBA names when that holds no number; DANKETA decimals, or the item's own with
// DANKKOU not 0.
QString Jsk_AreaText(const RosData& ros, Long s, Long k);
// A centroid coordinate rounded to JCZUSIKETA decimals in a field of MaxUpKeta integer digits.
QString Jsk_CentroidText(const RosData& ros, const QString& text);
