/*
 * Works out the figures of the movement summary without printing them. ISyu_SumSet adds up a
 * station range, ISyu_KyoriSet merges the received volumes into distance classes, and ISyu_Walk
 * hands these to a listing, haul method by haul method. The walk goes through the classes once and
 * relies on their ascending order.
 */
#include "sheets/movement/ISyuCalc.h"

#include "movement/IdoAuto.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"
#include "sheets/movement/IKeiRows.h"

#include <algorithm>

ISyuSum ISyu_SumSet(const RosData& ros, const IdoState& st, Long start, Long end, bool textForm, double tuikyoInit) {
  ISyuSum s;
  s.Tuikyo = textForm ? tuikyoInit : 0;
  const Integer dor = Integer(ros.DORRUD * 10 + ros.DORKETA), kyo = Integer(40 + ros.SOKKETA);
  for (Long i = start; i <= end; ++i) {
    const double cut = IdoSheet_ClassSum(ros, st, i, 1, 2), fill = IdoSheet_ClassSum(ros, st, i, 2, 2);
    s.Kiri = RoundByMode(s.Kiri + cut, 48);
    s.Mori = RoundByMode(s.Mori + fill, 4);
    // Cut and fill are each reduced by their IdoFuka part and the smaller rest counts: 100 less 10
    // against 80 less 0 adds 80.
    s.Tenryu = RoundByMode(s.Tenryu + std::min(cut - IdoAt(st.IdoFukaKiri, i), fill - IdoAt(st.IdoFukaMori, i)), dor);
    s.Junmori = RoundByMode(s.Junmori + IdoAt(st.IdoFus, i) + IdoAt(st.IdoFukaMori, i), dor);
    s.Sutedo = RoundByMode(s.Sutedo + IdoAt(st.IdoZan, i) + IdoAt(st.IdoFukaKiri, i), dor);
    // The printed length leaves out the first station's distance, which leads up to the range: 20,
    // 20 and 15 give 35 printed and 55 in the text form started at 0.
    if (textForm || i != start) s.Tuikyo = RoundByMode(s.Tuikyo + Val(ros.SokData[std::size_t(i)].TANKYO), kyo);
  }
  return s;
}

std::vector<ISyuKyoriRec> ISyu_KyoriSet(const RosData& ros, IdoState& st, Long start, Long end) {
  std::vector<ISyuKyoriRec> out;
  const IdoKyoriSw sw = IdoKyoriSwitches(Prog(), QStringLiteral("移動集計表"));
  for (Long i = start; i <= end; ++i) {
    const Integer n = Ido_UkeList(ros, st, i, sw);
    for (Integer k = 1; k <= n; ++k) {
      const IdoUkeRec& u = st.IdoUke[std::size_t(k)];
      const double kyori = u.KYORI;
      const auto at = std::find_if(out.begin(), out.end(), [&](const ISyuKyoriRec& c) { return c.Kyori == kyori; });
      if (at != out.end()) at->Ryo += u.RYO;
      else out.push_back({kyori, u.RYO});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const ISyuKyoriRec& a, const ISyuKyoriRec& b) { return a.Kyori < b.Kyori; });
  return out;
}

void ISyu_Walk(const RosData& ros, const std::vector<ISyuKyoriRec>& classes, ISyuListing& out) {
  std::size_t k = 0;
  bool open = false;
  double V = 0, P = 0;
  // Classes 40 by 10 and 60 by 30 give a product of 2200 and, over the volume 40, an average of
  // 55. The test on V avoids a division by zero for a method without classes.
  const auto group = [&] {
    const double product = RoundByMode(P, Integer(40 + ros.DORKETA));
    out.group(V, product, V == 0 ? 0 : RoundByMode(P / V, Integer(40 + ros.SOKKETA)));
    V = P = 0;
    open = false;
  };
  for (Long m = 1; m <= ros.IDO_PTNCNT && m < Long(ros.IdoPtn.size()); ++m) {
    if (k >= classes.size()) break;
    out.method(ros.IdoPtn[std::size_t(m)].IDO_NAME);
    const float low = m == 1 ? 0.0f : ros.IdoPtn[std::size_t(m - 1)].IDO_KYORI, high = ros.IdoPtn[std::size_t(m)].IDO_KYORI;
    while (k < classes.size()) {
      // Compared as float because the limits are float; a distance equal to a limit stays with the
      // lower method.
      const float kyori = float(classes[k].Kyori);
      if (kyori < low || kyori > high) {
        group();
        break;
      }
      out.kyoriClass(classes[k]);
      V += classes[k].Ryo;
      P += RoundByMode(classes[k].Kyori, Integer(40 + ros.SOKKETA)) * RoundByMode(classes[k].Ryo, Integer(40 + ros.DORKETA));
      open = true;
      ++k;
    }
  }
  // The classes can run out inside a method, whose group is then still to be emitted.
  if (open) group();
}
