#pragma once
// A sheet's pages given way to the margins: margins outside the sheet's limits are refused
// before it is drawn; the sheet is drawn with the rows and item columns per page its style lays
// out, and drawn afresh with fewer while the margins push its drawing past the printable page
// (MarginRoom.h); a page that holds no fewer refuses the margin.
#include "output/MarginRoom.h"
#include "volume/VolDoc.h"

#include <functional>
#include <optional>

// How a sheet's pages give way: the rows and the item columns a page holds, each down to the
// fewest a page can take, and how far (drawing units) one fewer moves the lowest or the
// rightmost drawing back; a pitch of 0 where the sheet cannot give way so.
struct VolFit {
  Long rows = 1, fewestRows = 1;
  double rowPitch = 0;
  Long cols = 1, fewestCols = 1;
  double colPitch = 0;
};

// Refuses a paper the printer does not take (PaperOnPrinter), then margins outside `limits` (the
// sheet's own, as the sheet settings check them), in a box before anything is drawn. Otherwise starts the document (VolDoc_Start) and draws it with
// `draw`, which gives the number of pages drawn, none when the output was cancelled. While the
// margins push the drawing past the printable page, it is drawn afresh with as many fewer rows
// or columns as that takes; where a page holds no fewer, or a negative margin pushes it off,
// the margin is refused (MarginRefused) and the document discarded. A drawing that fits is
// ended (VolDoc_End): true then.
using VolDraw = std::function<std::optional<Long>(const VolFit& fit, float ratio)>;
bool VolDoc_Fit(const VolDocSetup& setup, const MarginLimits& limits, VolFit fit, const VolDraw& draw);

// False, after the refusal in a box (MarginRefused), when the margins lie outside the sheet's
// limits (MarginsOutside): as the sheet settings check them, before anything is drawn.
bool VolDoc_WithinLimits(const MarginLimits& limits, float top, float left);

// For a drawing that cannot give way (the mass curves): true when the document drawn on the
// preview's control stays on the printable page with its margins; otherwise the margin is
// refused (MarginRefused) and the document discarded.
bool VolDoc_MarginsFit(float top, float left, const LaidOutPaper& paper);

// The margins with which the smallest page of a sheet, drawn as VolDoc_Fit draws it (`draw`)
// with the fewest rows and item columns of `fit`, stays on the printable page of the document
// set up by `setup` (its margins aside), found on a probe of the page: the largest, and the
// least, 0, as the layout begins at the printable page's corner; the paper where the page
// cannot hold it at no margin. The sheet settings and the sheet's print refuse any other.
MarginLimits VolDoc_DrawnLimits(const VolDocSetup& setup, const VolFit& fit, const VolDraw& draw);
