#pragma once
// The quick preview of the plot settings dialog: one page of the mass curve sketched onto
// a page document in sheet millimetres (frame, station band box, volume axis and ticks,
// zero line, station ticks and marks; no text), with the entries typed into the dialog.
#include "route/RosData.h"
#include "sheets/masscurve/McvStyle.h"

#include <QString>
#include <QPageSize>
#include <array>
#include <optional>
#include <vector>

class PrintControl;

// What the preview reads of the dialog: the five boxes (scale maximum, scale minimum, tick
// interval, horizontal and vertical scale) and value (3), the one-page horizontal scale.
struct McvPrevInput {
  std::array<QString, 5> box;
  QString value3;
};

struct McvPrevPages {
  Long pageCount = 0;   // pages drawn by the walk
  Long pageCounter = 1; // one past the last page drawn
  Long stuck = 0;       // a station that fits on no page (nothing drawn), else 0
  double max = 0, min = 0; // the scale maximum and minimum read from the boxes
};

// The paper of the preview for a style's PAPERNAME (upper-cased): A0 to A4, B1 to B4
// (JIS B), landscape; empty for any other name.
std::optional<QPageSize> McvPrevPaper(const QString& paperName);

// Walks first..last and leaves page `page` on the picture (a clear picture when the range
// has fewer pages), drawing and clearing the pages before it. Entries that give no geometry
// (an interval, scale or usable length not above 0, a grid of more than 32767 ticks) draw
// nothing. DHeight, DWidth: the usable length and height of the dialog's style copy.
McvPrevPages McvPrev(PrintControl& pic, const RosData& ros, const McvStyle& st, double DHeight, double DWidth,
                     const std::vector<double>& ruiVol, Long first, Long last, Long page, const McvPrevInput& in);
