#pragma once
// Figures that are not finite numbers (a sum that overflowed, the difference of two such sums)
// are never written. The sheets name the place they are writing, a station's name or a
// total's label; formatting or drawing a figure that is not finite records it with that place.
// Every writer (text file, DXF file, printed document) takes a mark when its output begins and
// refuses the output when such a figure was recorded since, naming the place.
#include <QString>
#include <QtGlobal>
#include <optional>

// The place of the figures that follow.
void FigurePlace(const QString& place);
// True for a finite v; otherwise v is recorded with the current place.
bool FigureFinite(double v);

// A point in the course of the figures recorded.
using FigureMark = quint64;
// The mark from which a writer watches; the place is forgotten until a sheet names one.
FigureMark FigureWatch();
// The refusal when a figure was recorded since the mark: FigureOverflow with the place of
// the first one recorded since the latest mark taken.
std::optional<QString> FigureRefusal(FigureMark since);
// "オーバーフローしました。" and, on the next line, the place when there is one.
QString FigureOverflow(const QString& place);
