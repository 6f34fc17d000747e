/*
 * Turns the send operations of a station range into balance segments. The hauls are sorted by
 * distance and split at L1, the first method's distance, and at L1 plus the stake spacing S. The
 * short group forms segments, the middle group tops these up until their average reaches L1, and
 * whatever volume is left forms the segments of method 2. Everything is built in the shared
 * Heikou(), so a new run replaces the result of the last one. Print and preview share this path
 * and differ in messages, table rows and drawing.
 */
#include "movement/balance/HeikouCalc.h"

#include "movement/balance/HeikouBlock.h"
#include "movement/balance/HeikouData.h"
#include "route/StrayHaul.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

void tell(const QString& text) { MsgBox(text, MsgIcon::Exclamation, MsgButtons::Ok, Prog().AppTitle); }

// The No.-stake spacing: its leading number, a blank counting as the route default 20; never
// below 0, so the distance groups keep their order.
double spacing(const RosData& ros) {
  const QString s = ros.AUTOKUIKYO.trimmed();
  return s.isEmpty() ? 20.0 : std::max(0.0, Val(s));
}

// One calculation over a station range. The lists live in Heikou(), while the group borders and
// the limits of the open segment live here. segments() does not reset top and cnt, so a Run serves
// for a single call.
class Run {
public:
  Run(const RosData& ros, const IdoState& st, const IdoKyoriSw& sw, bool print)
      : ros(ros), st(st), sw(sw), print(print), d(Heikou()) {}

  // Steps up to the averages; false when the run stops early with `result`.
  bool segments(Long first, Long last, Integer& result);
  Long method1End = 0; // segments 1..method1End were built from the short hauls

private:
  const RosData& ros;
  const IdoState& st;
  const IdoKyoriSw& sw;
  const bool print;
  HeikouData& d;
  double L1 = 0, S = 0;
  Long n = 0;
  // top is the position of a group's first haul in IdoMoveList and cnt its number of hauls;
  // groups() leaves top at -1 for a group it finds no start for.
  Long top[4] = {0, -1, -1, -1}, cnt[4] = {0, 0, 0, 0}; // distance groups 1..3
  // Haul count and station limits of the segment being built; they reach the segment itself in
  // close().
  Long runCnt = 0, runLow = 0, runHigh = 0;

  // The reference ends with the next emplace_back on HeikoSeg, which may move the elements, so
  // addHaul fetches it again after starting a segment.
  HeikoSegRec& current() { return d.HeikoSeg[d.HeikoSegCnt]; }
  void collect(Long first, Long last);
  void groups();
  void open(const IdoMoveRec& h);
  void close();
  void addHaul(const IdoMoveRec& h);
  void merge();
  void middlePass();
  void longHauls();
  void averages();
};

void Run::collect(Long first, Long last) {
  first = std::max<Long>(first, 1);
  last = std::min<Long>(last, std::min<Long>(ros.SOKCNT, Long(ros.SokData.size()) - 1));
  for (Long i = first; i <= last; ++i) {
    const SokRec& s = ros.SokData[i];
    for (Long j = 1; j <= s.ACTCNT && j < Long(s.ACTION.size()); ++j) {
      const ActRec& a = s.ACTION[j];
      if (a.ACT != ActSend || IsStrayHaul(ros, a)) continue;
      IdoMoveRec h;
      h.SOK_FROM = i;
      h.SOK_TO = a.SOK;
      // Rounded before the grouping, so the comparisons with L1 and L1 + S see the rounded
      // distance.
      h.KYORI = RoundByMode(Ido_Kyori(ros, st, i, a.SOK, sw), Integer(40 + ros.SOKKETA));
      h.RYO = h.RYO_ORG = RoundByMode(a.RYO, Integer(ros.DORRUD * 10 + ros.DORKETA));
      d.IdoMoveList.push_back(h);
    }
  }
  n = Long(d.IdoMoveList.size()) - 1;
}

// Needs the list in ascending order of distance, since a group is everything between two first
// hits. With L1 50, S 20 and distances 30, 50, 60, 70, 90 the hits are positions 3 and 5, giving
// groups of 2, 2 and 1; a haul exactly on a limit stays in the lower group.
void Run::groups() {
  auto& list = d.IdoMoveList;
  top[1] = 1;
  const Long k1 = FindIdx(list, n, QStringLiteral(">"), L1);
  if (k1 == -1) {
    cnt[1] = n;
  } else {
    top[2] = k1;
    cnt[1] = k1 - 1;
    const Long k2 = FindIdx(list, n, QStringLiteral(">"), L1 + S);
    if (k2 == -1) {
      cnt[2] = n - k1 + 1;
    } else {
      top[3] = k2;
      cnt[3] = n - k2 + 1;
      cnt[2] = k2 - k1;
    }
  }
  // Within a group the order changes to the sending station, because addHaul compares a haul with
  // the open segment and no earlier one.
  for (int g = 1; g <= 3; ++g)
    if (cnt[g] > 1)
      std::stable_sort(list.begin() + top[g], list.begin() + top[g] + cnt[g], [](const IdoMoveRec& a, const IdoMoveRec& b) {
        return a.SOK_FROM != b.SOK_FROM ? a.SOK_FROM < b.SOK_FROM : a.KYORI < b.KYORI;
      });
}

void Run::open(const IdoMoveRec& h) {
  d.HeikoSeg.emplace_back();
  ++d.HeikoSegCnt;
  current().HAUL.push_back({h.SOK_FROM, h.SOK_TO, h.KYORI, h.RYO});
  runLow = std::min(h.SOK_FROM, h.SOK_TO);
  runHigh = std::max(h.SOK_FROM, h.SOK_TO);
  runCnt = 1;
}

void Run::close() {
  HeikoSegRec& s = current();
  s.HAULCNT = runCnt;
  s.SOK_LOW = runLow;
  s.SOK_HIGH = runHigh;
  s.FULL = 0;
}

// Adds a haul to the open segment if it overlaps it or leads out of one of its ends; otherwise
// closes that segment and starts the next. Needs a segment already started by open().
void Run::addHaul(const IdoMoveRec& h) {
  if (RangeCheck(runLow, runHigh, h.SOK_FROM, h.SOK_TO, 2)) {
    ++runCnt;
  } else {
    close();
    d.HeikoSeg.emplace_back();
    ++d.HeikoSegCnt;
    runCnt = 1;
    // 0 means that no limit is set yet; station numbers start at 1.
    runLow = runHigh = 0;
  }
  HeikoSegRec& s = current();
  s.HAUL.resize(runCnt + 1);
  s.HAUL[runCnt] = {h.SOK_FROM, h.SOK_TO, h.KYORI, h.RYO};
  // The term in fabs comes to the distance beyond L1, scaled by the share of volume still left:
  // with L1 50, a haul of 60 with 40 of 100 left gives 10 × 0.4 = 4. averages() replaces it when
  // the segment's average differs from L1.
  if (float(h.KYORI) > L1 && h.KYORI <= L1 + S && h.RYO_ORG > 0)
    s.ADDKYORI = std::fabs(h.KYORI - (L1 + S) + S) * (h.RYO / h.RYO_ORG);
  const Long lo = std::min(h.SOK_FROM, h.SOK_TO), hi = std::max(h.SOK_FROM, h.SOK_TO);
  runLow = runLow == 0 ? lo : std::min(runLow, lo);
  runHigh = runHigh == 0 ? hi : std::max(runHigh, hi);
}

// Takes later segments into the earlier one they overlap. An absorbed segment gets the limits 0
// and 0, which overlap no real range, and is removed at the end so that the numbering stays
// unchanged during the loops.
void Run::merge() {
  auto& seg = d.HeikoSeg;
  const Long count = d.HeikoSegCnt;
  for (Long a = 1; a <= count - 1; ++a) {
    if (seg[a].SOK_LOW == 0 && seg[a].SOK_HIGH == 0) continue;
    for (Long b = a + 1; b <= count; ++b) {
      if (!RangeCheck(seg[a].SOK_LOW, seg[a].SOK_HIGH, seg[b].SOK_LOW, seg[b].SOK_HIGH, 3)) continue;
      seg[a].HAUL.insert(seg[a].HAUL.end(), seg[b].HAUL.begin() + 1, seg[b].HAUL.begin() + 1 + seg[b].HAULCNT);
      seg[a].SOK_LOW = std::min(seg[a].SOK_LOW, seg[b].SOK_LOW);
      seg[a].SOK_HIGH = std::max(seg[a].SOK_HIGH, seg[b].SOK_HIGH);
      seg[a].HAULCNT += seg[b].HAULCNT;
      seg[a].FULL = 0;
      seg[b].SOK_LOW = seg[b].SOK_HIGH = 0;
    }
  }
  seg.erase(std::remove_if(seg.begin() + 1, seg.end(), [](const HeikoSegRec& s) { return s.SOK_LOW == 0 && s.SOK_HIGH == 0; }),
            seg.end());
  d.HeikoSegCnt = Long(seg.size()) - 1;
}

// Volume and volume × distance of a segment's hauls.
std::pair<double, double> sums(const HeikoSegRec& s) {
  double v = 0, vl = 0;
  for (Long k = 1; k <= s.HAULCNT; ++k) {
    v += s.HAUL[k].RYO;
    vl += s.HAUL[k].KYORI * s.HAUL[k].RYO;
  }
  return {v, vl};
}

// Shares the middle hauls out among the short segments. A haul can be split over several of them,
// and its RYO drops by what was taken, so longHauls later sees just the rest.
void Run::middlePass() {
  if ((print && Prog().IdoMvMax == 1) || cnt[2] == 0) return;
  const Long segs = d.HeikoSegCnt;
  for (Long i = top[2]; i < top[2] + cnt[2]; ++i) {
    IdoMoveRec& m = d.IdoMoveList[i];
    for (Long si = 1; si <= segs && m.RYO > 0; ++si) {
      HeikoSegRec& s = d.HeikoSeg[si];
      if (s.FULL != 0 || !RangeCheck(s.SOK_LOW, s.SOK_HIGH, m.SOK_FROM, m.SOK_TO, 2)) continue;
      const auto [v, vl] = sums(s);
      if (!(v > 0 && vl > 0)) continue;
      // Solves (vl + x × KYORI) / (v + x) = L1 for x. With L1 50, v 100, vl 4000 and a haul of 70,
      // x = -1000 / -20 = 50, and 7500 / 150 is 50 again. The divisor is not 0, as hauls of this
      // group lie beyond L1.
      const double x = RoundByMode((vl - L1 * v) / (L1 - m.KYORI), Integer(40 + ros.SOKKETA));
      s.HAUL.push_back({m.SOK_FROM, m.SOK_TO, m.KYORI, 0});
      ++s.HAULCNT;
      // The segment has room for the whole haul; it counts as full if nothing is left over on
      // either side.
      if (x >= m.RYO) {
        s.HAUL.back().RYO = m.RYO;
        if (x == m.RYO) s.FULL = -1;
        m.RYO = 0;
      } else {
        s.HAUL.back().RYO = x;
        s.ADDKYORI = x == 0 ? 0 : (m.KYORI - L1) * (x / m.RYO_ORG);
        m.RYO -= x;
        s.FULL = -1;
      }
    }
  }
}

void Run::longHauls() {
  if (cnt[2] + cnt[3] < 1) return;
  auto& list = d.IdoMoveList;
  const Long from = top[2];
  // This sort runs across the middle and long groups together, so their border is gone afterwards;
  // middlePass has to be done before.
  if (cnt[2] + cnt[3] > 1)
    std::stable_sort(list.begin() + from, list.begin() + n + 1, [](const IdoMoveRec& a, const IdoMoveRec& b) {
      return a.SOK_FROM != b.SOK_FROM ? a.SOK_FROM < b.SOK_FROM : a.SOK_TO < b.SOK_TO;
    });
  Long i = from;
  while (i <= n && !(list[i].RYO > 0)) ++i;
  if (i > n) return;
  open(list[i]);
  for (++i; i <= n; ++i)
    if (list[i].RYO > 0) addHaul(list[i]);
  close();
}

void Run::averages() {
  for (Long i = 1; i <= d.HeikoSegCnt; ++i) {
    HeikoSegRec& s = d.HeikoSeg[i];
    const auto [v, vl] = sums(s);
    if (!(v > 0 && vl > 0)) continue;
    s.KYORI = RoundByMode(vl / v, Integer(40 + ros.SOKKETA));
    // A segment sitting at L1 keeps the ADDKYORI set while it was built. For others it runs up to
    // the farthest haul: 100 at 30 and 50 at 60 average 40, so ADDKYORI is 20.
    if (float(s.KYORI) != float(L1)) {
      double most = s.HAUL[1].KYORI;
      for (Long k = 2; k <= s.HAULCNT; ++k) most = std::max(most, s.HAUL[k].KYORI);
      s.ADDKYORI = most - s.KYORI;
    }
  }
}

bool Run::segments(Long first, Long last, Integer& result) {
  d.IdoMoveList.assign(1, {});
  d.HeikoSeg.assign(1, {});
  d.HeikoSegCnt = 0;
  if (print) { // a refused run never leaves an earlier run's table behind
    d.McalArea.assign(1, {});
    d.McalAreaCnt = 0;
  }
  result = -1;
  // Size 3 because slot 0 is unused and methods 1 and 2 follow it.
  if (ros.IDO_PTNCNT != 2 || ros.IdoPtn.size() < 3) {
    if (print) tell(QStringLiteral("平衡線計算を印字する際に使用できる移動方法は２種類です"));
    result = 0;
    return false;
  }
  L1 = double(ros.IdoPtn[1].IDO_KYORI);
  S = spacing(ros);
  collect(first, last);
  if (n == 0) {
    if (print) tell(QStringLiteral("移動処理が行われていないため、平衡線計算が実行できませんでした"));
    return false;
  }
  std::stable_sort(d.IdoMoveList.begin() + 1, d.IdoMoveList.end(),
                   [](const IdoMoveRec& a, const IdoMoveRec& b) { return a.KYORI < b.KYORI; });
  groups();
  // Short-haul segments. Without any haul within method 1's distance none is opened, so the
  // longer hauls are counted once, by the long-haul segments.
  if (cnt[1] > 0) {
    open(d.IdoMoveList[1]);
    for (Long i = 2; i <= cnt[1]; ++i) addHaul(d.IdoMoveList[i]);
    close();
  }
  if (d.HeikoSegCnt > 1) merge();
  middlePass();
  // With no middle haul, longHauls starts right behind the short group.
  if (cnt[2] == 0) top[2] = top[1] + cnt[1];
  // Must be taken between the two passes: segments up to here belong to method 1, those longHauls
  // appends to method 2.
  method1End = d.HeikoSegCnt;
  longHauls();
  averages();
  return true;
}

Integer heikou(const RosData& ros, const IdoState& st, const IdoKyoriSw& sw, Long first, Long last,
               HeikouBlockStyle& block, const HeikouBarFn* bar) {
  Run run(ros, st, sw, bar == nullptr);
  Integer result = -1;
  if (!run.segments(first, last, result)) return result;
  HeikouData& d = Heikou();
  // A missing bar function means the print run; the preview leaves the table rows untouched.
  if (!bar) {
    d.McalAreaCnt = d.HeikoSegCnt;
    d.McalArea.assign(d.HeikoSegCnt + 1, {});
    for (Long i = 1; i <= d.HeikoSegCnt; ++i) {
      const HeikoSegRec& s = d.HeikoSeg[i];
      McalAreaRec& a = d.McalArea[i];
      a.SOK_LOW = s.SOK_LOW;
      a.SOK_HIGH = s.SOK_HIGH;
      a.HAULCNT = s.HAULCNT;
      a.PTNNO = i <= run.method1End ? 1 : 2;
      for (Long k = 1; k <= s.HAULCNT; ++k) {
        a.FROMS.push_back(s.HAUL[k].SOK_FROM);
        a.TOS.push_back(s.HAUL[k].SOK_TO);
        a.KYORIS.push_back(float(s.HAUL[k].KYORI));
        a.RYOS.push_back(float(s.HAUL[k].RYO));
      }
    }
  }
  HeikouBlocks(ros, d, run.method1End, block, bar);
  return -1;
}

} // namespace

Integer HeikouCalc(const RosData& ros, const IdoState& st, const IdoKyoriSw& sw, Long first, Long last,
                   HeikouBlockStyle& block) {
  return heikou(ros, st, sw, first, last, block, nullptr);
}

Integer HeikouCalcPrev(const RosData& ros, const IdoState& st, const IdoKyoriSw& sw, Long first, Long last,
                       HeikouBlockStyle& block, const HeikouBarFn& bar) {
  return heikou(ros, st, sw, first, last, block, &bar);
}
