/*
 * Keeps the one set of balance data that its callers share, and holds the interval test and list
 * search used to build it.
 */
#include "movement/balance/HeikouData.h"

#include <algorithm>

HeikouData& Heikou() {
  static HeikouData data;
  return data;
}

// Either pair may come in any order, but mode 2 also reads the haul's direction: against 3..7, a
// haul 7 to 9 or 3 to 1 passes, while 9 to 7 does not.
bool RangeCheck(Long a1, Long a2, Long b1, Long b2, Integer mode) {
  const Long a = std::min(a1, a2), b = std::max(a1, a2);
  const Long c = std::min(b1, b2), d = std::max(b1, b2);
  const bool overlap = (c < a && a < d) || (a <= c && c < b) || (a == b && b == c && a < d);
  switch (mode) {
  case 1: return c <= b && d >= a;
  case 3: return overlap;
  case 2:
    if (overlap) return true;
    if (c == b) return b1 < b2;
    if (d == a) return b1 > b2;
    return false;
  default: return false;
  }
}

Long FindIdx(const std::vector<IdoMoveRec>& list, Long count, const QString& op, double value) {
  const auto match = [&](double k) {
    if (op == u"<") return k < value;
    if (op == u">") return k > value;
    if (op == u"<=" || op == u"=<") return k <= value;
    if (op == u">=" || op == u"=>") return k >= value;
    if (op == u"=") return k == value;
    return false;
  };
  for (Long i = 1; i <= count && i < Long(list.size()); ++i)
    if (match(list[i].KYORI)) return i;
  return -1;
}
