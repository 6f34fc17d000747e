#pragma once
// The areas and lengths of one station as the area window lists them: one row per display
// order (YJUN), both value sets, stored as the text of the number with the row's decimals.
#include "route/Arr1.h"
#include "route/RosData.h"

#include <QString>
#include <optional>
#include <vector>

// Stored texts of the grid, by row (element 0 unused) and value set 1 and 2.
using MenchoTexts = std::vector<Arr1<QString, 2>>;

// The number of rows: the highest display order between 1 and KOUCNT that an item has.
Long MenchoRowCount(const RosData& ros);

// Decimals of an item's values: DORKETA for deductions (kinds 5 and 6), otherwise the item's
// own KETA when DANKKOU is set, otherwise DANKETA.
Integer MenchoKeta(const RosData& ros, Long item);

// The shown text of a stored value: its leading number with the row's decimals; blank for a
// blank text.
QString MenchoShow(const RosData& ros, Long row, const QString& stored);

// The stored text of a typed value: "" for a blank text, the number with the row's decimals
// for a number or a sum written with "+" ("1.5+2.25"); nothing for any other text and for a
// number or sum past the range of a double.
std::optional<QString> MenchoTyped(const RosData& ros, Long row, const QString& typed);

// The shown text of a refused edit: the stored text with the row's decimals when it is a
// number, else a blank.
QString MenchoPutBack(const RosData& ros, Long row, const QString& stored);

// The texts of a station's rows; blank where the station, the row's item or its cell is
// missing.
MenchoTexts MenChoEd(const RosData& ros, Long station, Long rows);

// Stores the rows into the station's values (rows without an item are skipped); a missing
// station or cell is created first. Strokes and SOKCNT are left alone.
void MenChoSv(RosData& ros, Long station, const MenchoTexts& texts);

// The value of a row's item at a station, "" where it is missing.
QString MenchoValue(const RosData& ros, Long station, Long row, Integer side);

// Drops the digitized strokes of a row's item at a station for a value set.
void MenchoDiscardStrokes(RosData& ros, Long station, Long row, Integer side);

// The caption: "面積・長さ [3/12] : NO.2".
QString MenchoCaption(Long station, Long sokcnt, const QString& name1, const QString& name2);
