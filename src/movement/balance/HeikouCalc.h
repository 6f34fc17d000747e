#pragma once
// The balance-line calculation: the hauls of a station range grouped into balance segments
// with their average haul distances, split between the two haul methods, and the text block
// beside the movement mass curve that shows how each area's average was obtained.
#include "movement/IdoAuto.h"
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <QString>
#include <functional>

// What the text blocks are drawn with: the movement mass curve's style values and origin.
// XSTRT, the left edge of the next block, is advanced by every block drawn.
struct HeikouBlockStyle {
  double XTMAR = 0, XWIDTH = 0, XSTRT = 0, XSTRM = 0; // millimetres
  QString XEDAT1, XEDAT2, XEDAT3, MATERSTR;           // labels and unit text
  float FONTSMALLESIZE = 0, FONTNOMALSIZE = 0;        // points
  float IMcvOrgX = 0, IMcvOrgY = 0;                   // origin of the drawing, millimetres
  float IMcvFontRate = 1;                             // factor on the printer font sizes
};

// The print run over stations first..last of the route (the movement mass curve passes its
// condensed copy): fills the hauls, the segments and the table rows of Heikou() and draws the
// text blocks through the print layer. 0 when the route does not have exactly two haul
// methods (told), -1 otherwise (also when the range holds no haul, which is told).
Integer HeikouCalc(const RosData& ros, const IdoState& st, const IdoKyoriSw& sw, Long first, Long last,
                   HeikouBlockStyle& block);

// A division line of a block, in millimetres of the preview's paper.
using HeikouBarFn = std::function<void(double x1, double y1, double x2, double y2)>;

// The preview run: the same segments, always with the middle-distance pass, without table
// rows or messages; draws only the two division lines of each block through `bar`.
Integer HeikouCalcPrev(const RosData& ros, const IdoState& st, const IdoKyoriSw& sw, Long first, Long last,
                       HeikouBlockStyle& block, const HeikouBarFn& bar);
