#include "sheets/movement/BalanceChord.h"

#include <algorithm>
#include <cmath>

std::optional<BalanceChordHit> BalanceChord(const BalanceCurve& c, Long low, Long high, double t,
                                            const std::function<void()>& yield) {
  if (c.last < c.first || Long(c.dist.size()) < c.last - c.first + 2 || Long(c.vol.size()) < c.last - c.first + 2)
    return std::nullopt;
  // One station beyond the segment on either side, within the curve; stations from a file may
  // lie anywhere in the 32-bit range, so the step is taken only inside it.
  const Long lo = std::min(low, high), hi = std::max(low, high);
  const Long a = lo > c.first ? lo - 1 : c.first;
  const Long b = hi < c.last ? hi + 1 : c.last;
  if (a > b) return std::nullopt;
  double vmax = c.V(a), vmin = c.V(a);
  Long imax = a, imin = a;
  for (Long s = a + 1; s <= b; ++s) {
    if (c.V(s) > vmax) vmax = c.V(s), imax = s;
    if (c.V(s) < vmin) vmin = c.V(s), imin = s;
  }
  const bool fromMax = std::fabs(c.V(b) - vmin) < std::fabs(vmax - c.V(a));
  const Long e = fromMax ? imax : imin;

  BalanceChordHit best; // the best chord shorter than the length so far
  double bestLen = 0;
  for (Long j = e; j >= std::max(a, c.first + 1); --j) {
    Long k = j;
    if (j + 1 <= c.last && c.V(j) == c.V(j + 1)) continue;
    const double d0 = c.D(j - 1), d1 = c.D(j), v0 = c.V(j - 1), v1 = c.V(j);
    const double step = (d1 - d0) * -1 / 100;
    if (step == 0) continue;
    for (double x = d1; x >= d0; x += step) {
      const double v = v0 + (v1 - v0) / (d1 - d0) * (x - d0);
      std::optional<double> x2;
      while (k <= b && k + 1 <= c.last) {
        if (yield) yield();
        const double dk = c.D(k), dn = c.D(k + 1), vk = c.V(k), vn = c.V(k + 1);
        if (dk >= dn) {
          ++k;
        } else if (std::min(vk, vn) <= v && v <= std::max(vk, vn)) {
          x2 = vk == vn ? dk : dk + (v - vk) * (dn - dk) / (vn - vk);
          break;
        } else {
          ++k;
        }
      }
      if (!x2) break; // no crossing to the right: on with the next interval
      const double len = *x2 - x;
      if (len < t) {
        if (len > 0 && (fromMax ? v > best.level : v < best.level)) break; // the curve turns back
        best = {x, *x2, v, j, k};
        bestLen = len;
        continue;
      }
      BalanceChordHit hit{x, *x2, v, j, k};
      if (len > t && std::fabs(t - bestLen) < std::fabs(t - len)) hit = {best.xStart, best.xEnd, best.level, j, k};
      return hit;
    }
  }
  return std::nullopt;
}
