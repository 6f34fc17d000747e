#pragma once
// The coordinate list ("座標ﾘｽﾄ"): every point of every digitized stroke of the value set being
// entered, a block per stroke headed by its station, its item and the column captions.
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <vector>

// The lines of the text file for the items of the area-grid rows (elements 1..rows).
QStringList Zlt_TxtLines(const RosData& ros, const std::vector<Long>& rows);

// The text output of every station of the route: -1 when written, 0 when given up.
Integer Zlt_TxtOut(const QString& stylePath, float first, float last, const QString& file);

// The printed list with the style file at path, to the printer or the preview. Always 0.
Integer Zlt_PrintDoc(const QString& path, float first, float last);
