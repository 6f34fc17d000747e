#pragma once
// Output of a mass curve on the plotter (UsePlotter set): the print queue named PlotterName
// becomes the control's device and the style's paper is set when the plotter's maker is
// known. Shared by both mass curves.
#include <QPageSize>
#include <QString>
#include <optional>

class PrintControl;

// The first of "HP ", "GRAPHTEC " and "MUTOH " found in the upper-cased plotter name, else
// in the upper-cased make and model of its queue; empty when neither holds one.
QString PlotterMakerWord(const QString& plotterName, const QString& makeAndModel);

// The page size of a style's PAPERNAME: "A0" to "A4" and "B4" (JIS); invalid for any other.
QPageSize PlotterPageSize(const QString& paperName);

// Makes the queue named PlotterName the control's device and starts the document. With a
// known maker, a paper the queue takes becomes the document's paper, landscape; otherwise
// the user is told to set the paper on the plotter, and paperSet is false. Returns the device
// the control had before; empty (after saying so, nothing started) when no queue has that name.
std::optional<QString> PlotterSetup(PrintControl& vp, const QString& paperName, bool& paperSet);

// Makes the remembered device the control's device again: the program's printer (a PDF file
// too), or an installed printer.
void PlotterRestore(PrintControl& vp, const QString& device);
