#pragma once
// The quick preview of the movement mass curve in the plot settings dialog: one page of its
// line drawing sketched onto a page document in paper millimetres (frame with the block band,
// station band outline, volume axis and ticks, zero line, gauge, the cumulative balance curve
// with station ticks and marks, the balance lines and the division lines of the calculation
// blocks; no text), from the entries typed into the dialog.
#include "movement/IdoState.h"
#include "route/RosData.h"
#include "sheets/masscurve/McvPreview.h"
#include "sheets/masscurve/McvStyle.h"

class PrintControl;

// Walks first..last and leaves page `page` on the picture (a clear picture when the range has
// fewer pages), drawing and clearing the pages before it. Entries that give no geometry (a
// tick interval or scale not above 0, no room on the page) draw nothing; a station that fits
// on no page is given back in `stuck` and nothing is drawn. `style` is the dialog's copy of
// the movement mass curve's style.
McvPrevPages IdoMcvPrev(PrintControl& pic, const RosData& ros, IdoState& st, const McvStyle& style, Long first,
                        Long last, Long page, const McvPrevInput& in);

// Fills the movement-mode provider of the plot settings dialog.
void IdoMcv_Install();
