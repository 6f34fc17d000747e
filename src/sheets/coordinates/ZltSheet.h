#pragma once
// The coordinate list ("座標ﾘｽﾄ"): every point of every digitized stroke of the value set being
// entered, a block per stroke headed by its station, its item and the column captions.
#include "route/RosData.h"
#include "sheets/coordinates/ZltJskFigures.h"

#include <QString>
#include <vector>

// Hands the lines of the text file for the items of the area-grid rows (elements 1..rows) to
// `line`, each as it is made.
void Zlt_TxtLines(const RosData& ros, const std::vector<Long>& rows, const TxtLineSink& line);

// The text output of every station of the route: -1 when written, 0 when given up.
Integer Zlt_TxtOut(const QString& stylePath, float first, float last, const QString& file);

// The printed list with the style file at path, to the printer or the preview. Always 0.
Integer Zlt_PrintDoc(const QString& path, float first, float last);
