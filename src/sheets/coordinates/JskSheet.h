#pragma once
// The centroid sheet ("重心計算表"): a row per station and area-grid row whose item side of the
// value set being entered holds digitized figures, with its area or length and the centroid.
#include "route/RosData.h"
#include "sheets/coordinates/ZltJskFigures.h"

#include <QString>
#include <vector>

// Hands the lines of the text file for the items of the area-grid rows (elements 1..rows) to
// `line`, each as it is made.
void Jsk_TxtLines(const RosData& ros, const std::vector<Long>& rows, const TxtLineSink& line);

// The text output of every station of the route: -1 when written, 0 when given up.
Integer Jsk_TxtOut(const QString& stylePath, float first, float last, const QString& file);

// The printed sheet with the style file at path, to the printer or the preview. Always 0.
Integer Jsk_PrintDoc(const QString& path, float first, float last);
