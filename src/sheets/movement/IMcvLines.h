#pragma once
// The balance lines of the printed movement mass curve: found once per pass on the curve of
// the range, and drawn at the end of every page whose stations they meet, with the volume
// and the length of each average line.
#include "movement/balance/HeikouData.h"
#include "route/RosData.h"
#include "sheets/movement/BalanceChord.h"
#include "sheets/movement/IMcvPage.h"

#include <functional>
#include <vector>

struct IMcvLineRec {
  double XSTART = 0, XEND = 0; // added distances of the two ends on the curve
  double LEVEL = 0;            // cumulative volume of the line
  Integer STYLE = 0;           // HEIKO1DS + 1 for an average line, -(HEIKO2DS + 1) for a maximum line
  Long PTSTART = 0, PTEND = 0; // stations of the curve intervals holding the two ends
  double LENGTH = 0;           // the haul distance placed
  double VOLUME = 0;           // the segment's hauled volume
};

// The lines of the segments of `d` on the curve: every average line, then every maximum line.
std::vector<IMcvLineRec> IMcv_LinePrep(const BalanceCurve& curve, const HeikouData& d, Integer heiko1ds,
                                       Integer heiko2ds, const std::function<void()>& yield = {});

// Draws the lines that meet stations p..q of a page (cut at both), as the marker kind shows
// them, with the texts of the average lines.
void IMcv_DrawLines(const std::vector<IMcvLineRec>& lines, const BalanceCurve& curve, Long p, Long q,
                    const RosData& ros, const IMcvStyleRec& s, const IMcvPageGeom& g);
