#pragma once
// A sheet's pages given way to the margins: the sheet is drawn with the rows and item columns
// per page its style lays out, and drawn afresh with fewer while the margins push its drawing
// past the printable page (MarginRoom.h); a page that holds no fewer refuses the margin.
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

// Starts the document (VolDoc_Start) and draws it with `draw`, which gives the number of pages
// drawn, none when the output was cancelled. While the margins push the drawing past the
// printable page, it is drawn afresh with as many fewer rows or columns as that takes; where
// a page holds no fewer, the margin is refused (MarginRefused) and the document discarded.
// A drawing that fits is ended (VolDoc_End): true then.
bool VolDoc_Fit(const VolDocSetup& setup, VolFit fit,
                const std::function<std::optional<Long>(const VolFit& fit, float ratio)>& draw);

// For a drawing that cannot give way (the mass curves): true when the document drawn on the
// preview's control stays on the printable page with its margins; otherwise the margin is
// refused (MarginRefused) and the document discarded.
bool VolDoc_MarginsFit(float top, float left);

// What a page of a sheet that cannot give way reaches, in its style's drawing units: the right
// and bottom edges of its ruled frame (drawn with a pen of 3), and the x at which the last
// character cell of its rightmost right-aligned text begins, which reaches a cell of the
// normal font beyond; a negative value where the page has none.
struct VolReach {
  double frameRight = -1, frameBottom = -1, textRight = -1;
};
// The largest margins with which such a page stays on the printable page of the document set
// up by `setup` (its margins aside): the sheet settings refuse any more (MarginsRefused).
MarginLimits VolDoc_Limits(const VolDocSetup& setup, const VolReach& reach);
