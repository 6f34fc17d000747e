#pragma once
// A small sheet drawn through the print layer the way the sheets draw, in millimetres:
// a framed title, a ruled table with centred Japanese texts and right-aligned numbers in
// Gothic, every line style and a few circles.
#include <QString>

class PrintControl;

// Draws `pages` pages on the control for printing or the preview (PrnDest "PRN" or "DSP"):
// starts the document, sets A4 landscape and the font, draws and ends the document.
void DrawTestSheet(PrintControl& vp, int pages);

// Writes `pages` DXF files of the same drawing (PrnDest "DXF"): -1, or the first failure.
int WriteTestDxf(const QString& fileName, int pages);

// The title of page n, as drawn.
QString TestSheetTitle(int page);
