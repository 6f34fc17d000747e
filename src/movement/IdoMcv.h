#pragma once
// The picture of the quick movement mass curve: the cumulative balances before and after the
// operations over the accumulated distance, the zero line, the station ticks and the marks
// of the current station, in the picture's own coordinates (metres to the right, cubic
// metres upwards).
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <vector>

struct QuickMcvLine {
  QPointF a, b;
  QColor color;
};
struct QuickMcvCurve {
  std::vector<QPointF> points;
  QColor color;
};

struct QuickMcvPicture {
  bool drawn = false; // false: the picture stays black (no stations, or an empty range)
  bool overflow = false; // a distance, balance or extent past the range: nothing is drawn
  QRectF window;      // left, top = (-margin, M + margin), right, bottom = (L + margin, m - margin)
  std::vector<QuickMcvLine> lines;   // zero line and station ticks
  std::vector<QuickMcvCurve> curves; // the back curve first, the front curve last
  std::vector<QPointF> marks;   // centres of the current-station circles (radius 1 along x)
};

// front 0 puts the curve before the operations in front, 1 the curve after them; current is
// the current station (0 for none). Balances missing for a station read as 0.
QuickMcvPicture IdoMcvPicture(const RosData& ros, const IdoState& st, int front, Long current);
