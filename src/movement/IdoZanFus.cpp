/*
 * Computes each station's surplus and shortage and works the operations into them. Ido_ZanFusCalc
 * sets the starting balances and keeps a copy, Ido_ZanFusReset returns to that copy, and
 * Ido_SagyoApply changes the working arrays through Ido_Take. Applying is cumulative: a second run
 * without a reset or a new calculation charges every operation twice. Ido_SagyoClear edits only
 * the operation lists, so the balances have to be rebuilt after it.
 */
#include "movement/IdoZanFus.h"

#include "route/StrayHaul.h"
#include "route/common/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<double> zeros(const RosData& ros) { return std::vector<double>(size_t(std::max<Long>(ros.SOKCNT, 0)) + 1, 0.0); }

} // namespace

double Ido_VolRound(const RosData& ros, double v) {
  return RoundByMode(v, Integer(ros.DORRUD * 10 + ros.DORKETA));
}

Long Ido_LastStation(const RosData& ros, std::optional<Long> to) {
  // The smallest of the three limits wins, so a count larger than the stored records cannot lead
  // past the array.
  return std::min<Long>({to.value_or(ros.SOKCNT), ros.SOKCNT, Long(ros.SokData.size()) - 1});
}

// While volumes are not negative and one of the two starts at 0, at least one stays 0. Taking 50
// from a balance of 30 with 0 on the other side leaves 0 and 20.
void Ido_Take(const RosData& ros, double& balance, double& other, double volume) {
  const double t = balance - volume;
  if (t >= 0) {
    balance = Ido_VolRound(ros, t);
  } else {
    balance = 0;
    other = Ido_VolRound(ros, std::fabs(t) + other);
  }
}

void Ido_ZanFusCalc(const RosData& ros, IdoState& st, Long from, std::optional<Long> to) {
  st.IdoZan = st.IdoFus = st.IdoFukaKiri = st.IdoFukaMori = zeros(ros);
  const Long positions = st.IdoKiriCnt + st.IdoMoriCnt;
  const Integer side = ros.USEMENCHO;
  const Long last = Ido_LastStation(ros, to);
  for (Long i = std::max<Long>(from, 1); i <= last; ++i) {
    double cut = 0, fill = 0;
    for (Long j = 1; j <= positions; ++j) {
      const Long c = IdoKubAt(st, j);
      if (c < 1 || c >= Long(ros.KubData.size())) continue;
      const KubRec& kub = ros.KubData[size_t(c)];
      const bool cutPosition = j <= st.IdoKiriCnt;
      const double v = st.IdoKubVol.value(i, c, side, 2);
      // Volumes that cannot be reused are collected apart and never enter the balance.
      if (kub.RYU_FUKA != 0)
        (cutPosition ? st.IdoFukaKiri : st.IdoFukaMori)[size_t(i)] += v;
      else if (!cutPosition || kub.UME_MODOSHI != 0)
        fill = Ido_VolRound(ros, v) + fill;
      else
        cut = Ido_VolRound(ros, v) + cut;
    }
    if (cut > fill)
      st.IdoZan[size_t(i)] = Ido_VolRound(ros, cut - fill);
    else if (cut < fill)
      st.IdoFus[size_t(i)] = Ido_VolRound(ros, fill - cut);
  }
  // This copy is what Ido_ZanFusReset restores, so it must be taken before any operation is
  // applied.
  st.IdoZan0 = st.IdoZan;
  st.IdoFus0 = st.IdoFus;
}

void Ido_ZanFusReset(const RosData& ros, IdoState& st) {
  st.IdoZan = st.IdoFus = zeros(ros);
  for (Long i = 1; i <= ros.SOKCNT; ++i) {
    st.IdoZan[size_t(i)] = IdoAt(st.IdoZan0, i);
    st.IdoFus[size_t(i)] = IdoAt(st.IdoFus0, i);
  }
}

void Ido_SagyoApply(const RosData& ros, IdoState& st, Long from, std::optional<Long> to) {
  // The balance arrays may be shorter than the current route, so their sizes limit the range too.
  const Long last = std::min<Long>({Ido_LastStation(ros, to), Long(st.IdoZan.size()) - 1, Long(st.IdoFus.size()) - 1});
  for (Long i = std::max<Long>(from, 1); i <= last; ++i) {
    const SokRec& s = ros.SokData[size_t(i)];
    double& zan = st.IdoZan[size_t(i)];
    double& fus = st.IdoFus[size_t(i)];
    for (Long j = 1; j <= s.ACTCNT && j < Long(s.ACTION.size()); ++j) {
      const ActRec& a = s.ACTION[size_t(j)];
      if (IsStrayHaul(ros, a)) continue;
      if (a.ACT == ActReceive || a.ACT == ActNetFill)
        Ido_Take(ros, fus, zan, a.RYO);
      else if (a.ACT == ActSend || a.ACT == ActWaste)
        Ido_Take(ros, zan, fus, a.RYO);
    }
  }
}

void Ido_SagyoClear(RosData& ros, bool all, Long from, std::optional<Long> to) {
  const Long last = Ido_LastStation(ros, to);
  for (Long i = std::max<Long>(from, 1); i <= last; ++i) {
    SokRec& s = ros.SokData[size_t(i)];
    // Element 0 is created up front so that kept operations start at index 1. Flags -1, 0, -1
    // leave the first and third operations at indexes 1 and 2, with ACTCNT 2.
    std::vector<ActRec> kept(1);
    if (!all)
      for (Long j = 1; j <= s.ACTCNT && j < Long(s.ACTION.size()); ++j)
        if (s.ACTION[size_t(j)].MAN != 0) kept.push_back(s.ACTION[size_t(j)]);
    s.ACTION = std::move(kept);
    s.ACTCNT = Long(s.ACTION.size()) - 1;
  }
}
