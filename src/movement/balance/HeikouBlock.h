#pragma once
// The text blocks beside the movement mass curve: per balance area (haul method 1, then 2)
// the sum of volume × distance over the sum of volumes, term by term and as numbers, with the
// resulting average haul distance.
#include "movement/balance/HeikouCalc.h"
#include "movement/balance/HeikouData.h"

#include <QString>

// The texts of one area's block.
struct HeikouBlockText {
  double VL = 0, V = 0;    // Σ volume × distance, Σ volume over the area's segments
  QString numerator;       // "V×L ＋ V×L ..."
  QString denominator;     // "V ＋ V ..."
  bool empty() const { return numerator.isEmpty(); }
};

// The blocks of the segments: areas split after segment method1End.
std::vector<HeikouBlockText> HeikouBlockTexts(const RosData& ros, const HeikouData& d, Long method1End);

// Draws every block: through the print layer (bar empty) or only its two division lines
// through `bar` (the preview); advances block.XSTRT. An area without segments draws nothing.
void HeikouBlocks(const RosData& ros, const HeikouData& d, Long method1End, HeikouBlockStyle& block,
                  const HeikouBarFn* bar);
