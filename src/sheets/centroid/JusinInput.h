#pragma once
// The centroid input: each station's centre radius (a number or a radius mark) and, per item
// shown in the area window and per value set, the lateral offset of the item's centroid.
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The radius cell of a stored JUSIN_R: the number with JHANKETA decimals, a radius mark as
// it stands, blank for anything else.
QString JusinRCell(const RosData& ros, const QString& jusinR);

// The centroid cell of a stored offset: the number with 3 decimals, blank otherwise.
QString JusinXCell(const QString& stored);

// A cell the user has edited: numbers are formatted (the radius with JHANKETA decimals, an
// offset with 3); a radius mark stays as typed, in an item column too; any other text is
// cleared.
QString JusinCheckCell(const RosData& ros, const QString& text, bool radius);

// What a column of radius cells lacks before it can be stored.
struct JusinRRefusal {
  QString message;
  int row = 0; // the first offending row (from 1), 0 when the message is about the column
};
// A radius cell that reads 0 is refused ("半径に０は設定できません"), and so is a column with a
// radius mark but no radius at all. Empty when the column can be stored.
std::optional<JusinRRefusal> JusinCheckR(const QStringList& radii);

// A centroid column: the item and value set its cells belong to.
struct JusinColumn {
  Long item = 0;
  Integer set = 1;
};
// The columns of the items shown in the area window (display order 1, 2, … up to KOUCNT,
// orders without an item skipped), first every item of value set 1, then of value set 2.
std::vector<JusinColumn> JusinColumns(const RosData& ros);

// Stores the radius of every station (radii, from station 1) and the centroid cells of each
// column (cells[c][i - 1] for station i), creating the first stroke of an item side that has
// none yet.
void JusinStore(RosData& ros, const QStringList& radii, const std::vector<JusinColumn>& columns,
                const std::vector<QStringList>& cells);
