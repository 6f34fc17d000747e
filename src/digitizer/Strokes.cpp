/*
 * Guards access to the route's 1-based lists: a side is looked up with its indexes checked against
 * both the counts and the lists, and stroke and point counts are cut to what is held.
 */
#include "digitizer/Strokes.h"

#include <algorithm>
#include <utility>

const MenchoSide* FindSide(const RosData& ros, Long station, Long item, Long side) {
  if (station < 1 || station > ros.SOKCNT || station >= Long(ros.SokData.size())) return nullptr;
  const SokRec& sok = ros.SokData[std::size_t(station)];
  if (item < 1 || item > ros.KOUCNT || item >= Long(sok.MENCHO.size()) || item >= Long(ros.KouData.size()))
    return nullptr;
  if (side < 1 || side > 2) return nullptr;
  return &sok.MENCHO[std::size_t(item)].SIDE[std::size_t(side)];
}

MenchoSide* FindSide(RosData& ros, Long station, Long item, Long side) {
  return const_cast<MenchoSide*>(FindSide(std::as_const(ros), station, item, side));
}

Long HeldStrokes(const MenchoSide& side) {
  // Element 0 is not counted: a list of 5 gives at most 4, an empty one 0.
  return std::max<Long>(0, std::min<Long>(side.STROKECNT, Long(side.STROKE.size()) - 1));
}

Long HeldPoints(const StrokeRec& stroke) {
  return std::max<Long>(0, std::min<Long>(stroke.PNTCNT, Long(stroke.PNT.size()) - 1));
}
