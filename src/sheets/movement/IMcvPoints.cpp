/*
 * Turns the stations of a range into the cumulative balance curve and places the balance lines of
 * the segments on it. IMcv_Points makes one point per station from stationBalance, leaving out the
 * balance of stations that IMcv_PassOver reports. IMcv_Chords searches that curve through
 * BalanceChord, and IMcv_HeikoLines collects its hits.
 */
#include "sheets/movement/IMcvPoints.h"

#include "route/common/Format.h"
#include "route/common/Rounding.h"
#include "volume/IntervalRule.h"

bool IMcv_PassOver(const RosData& ros, Long s, Long last) {
  if (ros.DSK_PRN.PLSOUT != 0 || s == last) return false;
  const QString prefix = ros.AUTOSKMIDX >= 0 && ros.AUTOSKMIDX < Long(ros.SkmData.size())
                             ? ros.SkmData[std::size_t(ros.AUTOSKMIDX)].SNAME.toUpper()
                             : QString();
  return ros.SokData[std::size_t(s)].NAME1.toUpper() != prefix;
}

namespace {

// What station s adds to the cumulative balance.
double stationBalance(const RosData& ros, const IdoState& st, Long s) {
  double v = IdoAt(st.IdoZan0, s) - IdoAt(st.IdoFus0, s);
  const SokRec& rec = ros.SokData[std::size_t(s)];
  // ACTION is read from index 1, and the size test keeps a too large ACTCNT inside the vector.
  // With a surplus of 120, a shortage of 50, waste of 30 and net fill of 10 the station adds 50.
  for (Long k = 1; k <= rec.ACTCNT && k < Long(rec.ACTION.size()); ++k) {
    const ActRec& a = rec.ACTION[std::size_t(k)];
    if (a.ACT == ActWaste) v -= a.RYO;
    if (a.ACT == ActNetFill) v += a.RYO;
  }
  return v;
}

} // namespace

BalanceCurve IMcv_Points(const RosData& ros, const IdoState& st, Long first, Long last) {
  BalanceCurve c;
  c.first = first;
  c.last = last;
  const Integer code = Integer(40 + ros.SOKKETA);
  double D = 0, V = 0;
  for (Long s = first; s <= last; ++s) {
    const double d = Dor_IntervalDistance(ros, s, first);
    D = RoundByMode(D + d, code);
    // A passed-over station still gets its point, with V unchanged, so point s - first belongs to
    // station s.
    if (!IMcv_PassOver(ros, s, last)) V += stationBalance(ros, st, s);
    c.dist.push_back(D);
    c.vol.push_back(V);
  }
  return c;
}

void IMcv_Chords(const BalanceCurve& curve, const HeikouData& d, const std::function<void()>& yield,
                 const IMcvChordFn& found) {
  for (Integer kind = 1; kind <= 2; ++kind) {
    for (Long g = 1; g <= d.HeikoSegCnt && g < Long(d.HeikoSeg.size()); ++g) {
      const HeikoSegRec& seg = d.HeikoSeg[std::size_t(g)];
      // Written as a negation so that a NaN is skipped too. A segment of KYORI 300 and ADDKYORI 80
      // is searched for 300 in the first round and 380 in the second.
      if (kind == 2 && !(seg.ADDKYORI > 0)) continue;
      const double t = kind == 1 ? seg.KYORI : seg.KYORI + seg.ADDKYORI;
      if (const std::optional<BalanceChordHit> hit = BalanceChord(curve, seg.SOK_LOW, seg.SOK_HIGH, t, yield))
        found(kind, seg, *hit, t);
    }
  }
}

std::vector<HeikoLineRec> IMcv_HeikoLines(const BalanceCurve& curve, const HeikouData& d,
                                          const std::function<void()>& yield) {
  std::vector<HeikoLineRec> lines;
  IMcv_Chords(curve, d, yield, [&](Integer kind, const HeikoSegRec&, const BalanceChordHit& hit, double t) {
    lines.push_back({hit.xStart, hit.xEnd, hit.level, kind, hit.ptStart, hit.ptEnd, t});
  });
  return lines;
}
