/*
 * Turns a range of stations into the rows of the movement calculation sheet and keeps the sums
 * that close them. A caller passes the stations in order to visit, which yields a row or stores
 * the distance of a station without one, then hands each row it writes to add. The take methods
 * give out the sums and clear them. Order matters, because the carried distance and the last No.
 * stake pass from one visit to the next.
 */
#include "sheets/movement/IKeiRows.h"

#include "movement/IdoAuto.h"
#include "movement/IdoKouVol.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "volume/IntervalRule.h"

#include <algorithm>
#include <utility>

double IdoSheet_ClassSum(const RosData& ros, const IdoState& st, Long i, Integer col, Integer stage) {
  const Long count = col == 1 ? st.IdoKiriCnt : st.IdoMoriCnt;
  double sum = 0;
  // Positions count from 1, and the list size also bounds the loop, so a count larger than the
  // list reads nothing past its end.
  for (Long j = 1; j <= count && j < Long(st.IdoKubList.size()); ++j) {
    const Long kub = st.IdoKubList[std::size_t(j)][std::size_t(col)];
    if (kub >= 1) sum += st.IdoKubVol.value(i, kub, ros.USEMENCHO, stage);
  }
  return sum;
}

IKeiWalk::IKeiWalk(const RosData& ros, IdoState& st, Long first, Long last, double tuikyoInit)
    : lastAuto(GetLastAutoSok(ros, first)), ros(ros), st(st), first(first), last(last),
      plsout(ros.DSK_PRN.PLSOUT == 1) {
  // Only the total distance starts from the given value; page sums start from 0.
  total[0] = tuikyoInit;
  if (ros.AUTOSKMIDX >= 1 && ros.AUTOSKMIDX < Long(ros.SkmData.size()))
    noStakeName = ros.SkmData[std::size_t(ros.AUTOSKMIDX)].SNAME.toUpper();
}

std::optional<IKeiRow> IKeiWalk::visit(Long i) {
  const SokRec& rec = ros.SokData[std::size_t(i)];
  const double single = Dor_IntervalDistance(ros, i, first);
  if (!plsout && Ido_NoKuiIndex(st, i) <= 0) {
    // A skipped station's distance waits for the next row: skipped intervals of 12.5 and 7.5
    // before a row at 20 give that row 40. This keeps the summed distance complete.
    carried = i == first ? 0 : carried + single;
    return std::nullopt;
  }
  IKeiRow r;
  r.station = i;
  r.name = SokName_Make(ros, rec.NAME1, rec.NAME2);
  r.plus = IsPlusName(r.name);
  if (i != first) {
    r.d = single;
    if (!plsout) r.d += carried;
    carried = 0;
  }
  // The stake is updated before the figure place is set, since a plus station is named by stake
  // and own name together.
  if (!noStakeName.isEmpty() && rec.NAME1.toUpper() == noStakeName) lastAuto = r.name;
  FigurePlace(r.plus ? lastAuto.trimmed() + r.name : r.name);
  r.rawCut = IdoSheet_ClassSum(ros, st, i, 1, 1);
  r.cut = IdoSheet_ClassSum(ros, st, i, 1, 2);
  r.rawFill = IdoSheet_ClassSum(ros, st, i, 2, 1);
  r.fill = IdoSheet_ClassSum(ros, st, i, 2, 2);
  for (Long k = 1; k <= rec.ACTCNT && k < Long(rec.ACTION.size()); ++k) {
    const ActRec& a = rec.ACTION[std::size_t(k)];
    if (a.ACT == ActNetFill) r.F += a.RYO;
    if (a.ACT == ActWaste) r.W += a.RYO;
  }
  const double z = IdoAt(st.IdoZan0, i) + r.F - r.W;
  // The balance goes to one side only: 5 left over with 8 of waste gives -3, so the residual is 0
  // and the shortage grows by 3.
  r.zando = z >= 0 ? z : 0;
  r.fusoku = IdoAt(st.IdoFus0, i) + (z < 0 ? -z : 0);
  r.tenryu = std::min(r.fill - IdoAt(st.IdoFukaMori, i), r.cut - IdoAt(st.IdoFukaKiri, i));
  r.junmori = IdoAt(st.IdoFus, i) + IdoAt(st.IdoFukaMori, i);
  r.sutedo = IdoAt(st.IdoZan, i) + IdoAt(st.IdoFukaKiri, i);
  const Integer n = Ido_UkeList(ros, st, i, IdoKyoriSwitches(Prog(), QStringLiteral("移動計算表")));
  // The list is used from position 1. The hauls are copied into the row, so it does not depend on
  // IdoUke when the next station is visited.
  r.hauls.assign(st.IdoUke.begin() + 1, st.IdoUke.begin() + 1 + std::max<Integer>(n, 0));
  return r;
}

void IKeiWalk::add(const IKeiRow& r) {
  const Integer kyo = Integer(40 + ros.SOKKETA), dor = Integer(ros.DORRUD * 10 + ros.DORKETA);
  const IKeiSums q{r.d, r.cut, r.fill, r.zando, r.fusoku, r.tenryu, r.junmori, r.sutedo};
  // Rounding follows every addition, so a sum is built from already rounded sums. The distance has
  // its own mode; the seven volumes share one.
  for (IKeiSums* s : {&page, &total})
    for (std::size_t k = 0; k < q.size(); ++k) (*s)[k] = RoundByMode((*s)[k] + q[k], k == 0 ? kyo : dor);
}

IKeiSums IKeiWalk::takePage() { return std::exchange(page, IKeiSums{}); }
IKeiSums IKeiWalk::takeTotal() { return std::exchange(total, IKeiSums{}); }

QString IKeiWalk::num(double v, Integer decimals, bool plus) const { return FmtNumR(v, 0, decimals, plus); }

QString IKeiWalk::netFillText(const IKeiRow& r) const {
  return r.F > 0 ? u'[' + num(r.F, ros.DORKETA, ros.DORKETA >= 1) + u']' : QString();
}

QString IKeiWalk::wasteText(const IKeiRow& r) const {
  return r.W > 0 ? u'[' + num(-r.W, ros.DORKETA, true) + u']' : QString();
}
