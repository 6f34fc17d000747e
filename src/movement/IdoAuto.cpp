#include "movement/IdoAuto.h"

#include "movement/IdoKouVol.h"
#include "movement/IdoSagyo.h"
#include "movement/IdoZanFus.h"
#include "route/StrayHaul.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

double tankyo(const RosData& ros, Long k) { return Val(ros.SokData[size_t(k)].TANKYO); }

// The assignment of one segment: its cumulative distances and the number of stations of the
// kind the current mode pairs against that still hold a balance.
struct Segment {
  RosData& ros;
  IdoState& st;
  Long from, to;
  std::vector<double> rui; // IdoKyoriRui, from..to
  float limit = 0;
  Long opposite = 0;

  double& zan(Long i) { return st.IdoZan[size_t(i)]; }
  double& fus(Long i) { return st.IdoFus[size_t(i)]; }
  bool own(int type, Long i) { return type == 1 ? zan(i) > 0 : fus(i) > 0; }
  bool other(int type, Long i) { return type == 1 ? fus(i) > 0 : zan(i) > 0; }
  double kyoriRui(Long i) const { return rui[size_t(i - from)]; }

  struct Candidate {
    Long station = 0;
    float distance = 0;
    double walked = 0;
  };

  // Walks from s by step until the limit, a station of the own kind or one of the other kind.
  template <typename Step>
  Candidate walk(int type, Long s, Long step, Step distanceOf) {
    double d = 0;
    for (Long t = s + step; t >= from && t <= to; t += step) {
      d = d + distanceOf(t);
      if (float(d) > limit || own(type, t)) return {};
      if (other(type, t)) return {t, float(d), d};
    }
    return {};
  }

  // Ido_AutoPair: one pairing of station s; true when a haul was recorded.
  bool pair(int type, Long s) {
    const Candidate back = walk(type, s, -1, [this](Long t) { return std::fabs(kyoriRui(t + 1) - kyoriRui(t)); });
    const Candidate ahead = walk(type, s, +1, [this](Long o) { return tankyo(ros, o); });
    if (back.station == 0 && ahead.station == 0) return false;
    const bool forward = back.distance >= ahead.distance ? ahead.station != 0 : back.station == 0;
    const Candidate& c = forward ? ahead : back;
    const Long t = c.station;
    double& mine = type == 1 ? zan(s) : fus(s);
    double& theirs = type == 1 ? fus(t) : zan(t);
    const double volume = std::min(mine, theirs);
    const double a = mine, b = theirs;
    mine = Ido_VolRound(ros, std::max(a - b, 0.0));
    theirs = Ido_VolRound(ros, std::max(b - a, 0.0));
    if (!(theirs > 0)) --opposite;
    if (type == 1)
      Ido_AddMove(ros, s, t, volume, c.walked, false);
    else
      Ido_AddMove(ros, t, s, volume, c.walked, false);
    return true;
  }
};

} // namespace

void Idofuno_Reset(RosData& ros) {
  for (SokRec& s : ros.SokData) s.IDOFUNO = 0;
}

void Ido_AutoRun(RosData& ros, IdoState& st, Long collect) { Ido_KukanRun(ros, st, 1, ros.SOKCNT, collect); }

void Ido_KukanRun(RosData& ros, IdoState& st, Long /*from*/, std::optional<Long> to, Long collect) {
  const Long end = std::min<Long>({Ido_LastStation(ros, to), Long(st.IdoZan.size()) - 1, Long(st.IdoFus.size()) - 1});
  for (Long start = 1; start <= end;) {
    Long segEnd = start;
    while (segEnd < end && ros.SokData[size_t(segEnd)].IDOFUNO != -1) ++segEnd;
    if (segEnd > start) {
      if (collect == kIdoNoCollect) {
        Ido_AutoKukan(ros, st, start, segEnd);
      } else if (start <= collect && collect <= segEnd) {
        Ido_ZanShuseki(ros, st, start, segEnd, collect);
        return;
      }
    }
    start = segEnd + 1;
  }
}

void Ido_AutoKukan(RosData& ros, IdoState& st, Long from, Long to) {
  to = std::min<Long>({to, Long(st.IdoZan.size()) - 1, Long(st.IdoFus.size()) - 1, Long(ros.SokData.size()) - 1});
  from = std::max<Long>(from, 1);
  if (from > to) return;
  Segment seg{ros, st, from, to, {}, 0, 0};
  double sumFus = 0, sumZan = 0;
  Long surplus = 0, shortage = 0;
  for (Long i = from; i <= to; ++i) {
    sumFus += seg.fus(i);
    sumZan += seg.zan(i);
    surplus += seg.zan(i) > 0 ? 1 : 0;
    shortage += seg.fus(i) > 0 ? 1 : 0;
  }
  const int mode = sumFus > sumZan ? 2 : 1;
  seg.rui.resize(size_t(to - from + 1));
  seg.rui[0] = tankyo(ros, from);
  for (Long d = from + 1; d <= to; ++d) seg.rui[size_t(d - from)] = tankyo(ros, d) + seg.rui[size_t(d - from - 1)];
  const Long ptn = ros.IDO_PTNCNT;
  seg.limit = ptn >= 0 && ptn < Long(ros.IdoPtn.size()) ? ros.IdoPtn[size_t(ptn)].IDO_KYORI : 0.0f;
  if (surplus == 0 || shortage == 0) return;

  const int type = mode == 1 ? 1 : 3;
  seg.opposite = mode == 1 ? shortage : surplus;
  bool last = false;
  while (!last) {
    bool paired = false;
    for (Long cur = from; cur <= to && !last; ++cur) {
      if (!seg.own(type, cur)) continue;
      if (!seg.pair(type, cur)) continue;
      paired = true;
      last = seg.opposite <= 0;
    }
    if (!paired) break;
  }
}

void Ido_ZanShuseki(RosData& ros, IdoState& st, Long start, Long end, Long collect) {
  end = std::min<Long>({end, Long(st.IdoZan.size()) - 1, Long(st.IdoFus.size()) - 1, Long(ros.SokData.size()) - 1});
  if (collect < start || collect > end || start < 1) return;
  std::vector<double>& zan = st.IdoZan;
  // Each link carries what the sender holds, and the receiver's sum is rounded as applying
  // the receipt rounds it, so the next link sends exactly what the light update leaves there.
  const auto haul = [&](Long p, Long i) {
    zan[size_t(i)] = Ido_VolRound(ros, zan[size_t(p)] + zan[size_t(i)]);
    Ido_AddMove(ros, p, i, zan[size_t(p)], 0, true);
    zan[size_t(p)] = 0;
  };
  Long prev = 0;
  for (Long i = start; i <= collect; ++i) {
    if (!(zan[size_t(i)] > 0) && i != collect) continue;
    if (prev > 0) haul(prev, i);
    prev = i;
  }
  prev = 0;
  for (Long j = end; j >= collect; --j) {
    if (j == collect) {
      if (prev > 0) haul(prev, collect);
      break;
    }
    if (!(zan[size_t(j)] > 0)) continue;
    if (prev > 0) haul(prev, j);
    prev = j;
  }
  // The balances are then those the light update computes from the same operations: what
  // arrived at the station is netted against its shortage receipt by receipt.
  Ido_ZanFusReset(ros, st);
  Ido_SagyoApply(ros, st);
}

IdoKyoriSw IdoKyoriSwitches(const ProgState& prog, const QString& sheetName) {
  return {sheetName == u"ﾏｽｶｰﾌﾞ" || sheetName == u"移動ﾏｽｶｰﾌﾞ", prog.HCalc2};
}

namespace {

// Calls f(k, D(k)) for the stations lo..hi in order, D being the distance a station adds to
// a haul: its own single distance plus those of the unused stations just before it.
template <typename F>
void walkDistances(const RosData& ros, const IdoState& st, const IdoKyoriSw& sw, Long lo, Long hi, F f) {
  const bool plsout = ros.DSK_PRN.PLSOUT == 1;
  const auto counts = [&](Long k) { return sw.allStations || Ido_NoKuiIndex(st, k) > 0; };
  double c = 0;
  if (!plsout) {
    Long j = lo - 1;
    while (j >= 1 && !counts(j)) --j;
    for (Long x = j + 1; x < lo; ++x) c = c + tankyo(ros, x);
  }
  for (Long k = lo; k <= hi; ++k) {
    if (plsout) {
      f(k, tankyo(ros, k));
    } else if (counts(k)) {
      f(k, tankyo(ros, k) + c);
      c = 0;
    } else {
      c = c + tankyo(ros, k);
      f(k, 0.0);
    }
  }
}

double distanceOf(const RosData& ros, const IdoState& st, const IdoKyoriSw& sw, Long k) {
  double d = 0;
  walkDistances(ros, st, sw, k, k, [&d](Long, double v) { d = v; });
  return d;
}

} // namespace

double Ido_Kyori(const RosData& ros, const IdoState& st, Long a, Long b, const IdoKyoriSw& sw) {
  if (a == b) return 0;
  const Long last = std::min<Long>(ros.SOKCNT, Long(ros.SokData.size()) - 1);
  if (a < 1 || b < 1 || a > last || b > last) return -999;
  const Long lo = std::min(a, b), hi = std::max(a, b);
  double g = 0;
  if (ros.KEIHOU == 2 && sw.HCalc2 != 1)
    g = distanceOf(ros, st, sw, b) / 2 + distanceOf(ros, st, sw, a) / 2;
  else if (ros.KEIHOU == 1 || ros.KEIHOU == 2)
    g = distanceOf(ros, st, sw, hi);
  if (hi - lo > 1) walkDistances(ros, st, sw, lo + 1, hi - 1, [&g](Long, double v) { g = g + v; });
  return RoundByMode(g, Integer(40 + ros.SOKKETA));
}

Integer Ido_UkeList(const RosData& ros, IdoState& st, Long station, const IdoKyoriSw& sw) {
  if (station < 1 || station >= Long(ros.SokData.size())) return 0;
  const SokRec& s = ros.SokData[size_t(station)];
  std::vector<IdoUkeRec> list(1);
  for (Long j = 1; j <= s.ACTCNT && j < Long(s.ACTION.size()); ++j) {
    const ActRec& a = s.ACTION[size_t(j)];
    if (a.ACT == ActReceive && !IsStrayHaul(ros, a)) list.push_back({float(Ido_Kyori(ros, st, station, a.SOK, sw)), a.SOK, a.RYO});
  }
  const Integer count = Integer(list.size() - 1);
  if (count > 0) st.IdoUke = std::move(list);
  return count;
}
