/*
 * Sorts the items that take part in the movement calculation under their classes, then adds the
 * item volumes up to class volumes per station. Kub_ListSet fills KubKouList and IdoKubList in the
 * shared state. Kub_DoryoCalc reads KubKouList and the item volumes in IdoKouVol, so both must be
 * filled before it runs. The outcome also stays in the state: IdoKubErr is -1 or 0, and IdoRituErr
 * holds the number of a class whose rate was refused.
 */
#include "movement/KubList.h"

#include "movement/IdoKouVol.h"
#include "movement/IdoText.h"
#include "route/KubRitu.h"
#include "route/common/Dialogs.h"
#include "route/common/Rounding.h"

#include <algorithm>

namespace {

// One build of the lists from the items' movement order; false when no class has an item.
bool buildLists(const RosData& ros, IdoState& st) {
  st.IdoKubList.assign(1, Arr1<Long, 2>{});
  st.IdoKubErr = -1;
  st.IdoKiriCnt = st.IdoMoriCnt = st.IdoKubCnt = 0;
  // Slot 0 of both lists is a placeholder, so classes and rows count from 1; a negative KUBCNT
  // still leaves that slot.
  st.KubKouList.assign(size_t(std::max<Long>(ros.KUBCNT, 0)) + 1, KubKouRec{{0}, 0});
  const Long kubs = std::min<Long>(ros.KUBCNT, Long(ros.KubData.size()) - 1);
  const Long kous = std::min<Long>(ros.KOUCNT, Long(ros.KouData.size()) - 1);
  for (Long k = 1; k <= kubs; ++k) {
    KubKouRec& list = st.KubKouList[size_t(k)];
    for (Long l = 1; l <= kous; ++l) {
      const KouRec& kou = ros.KouData[size_t(l)];
      // KUBUN counts from 0 and k from 1: an item with KUBUN 0 belongs to class 1.
      if (!IdoKouShown(kou) || kou.KUBUN + 1 != k) continue;
      st.IdoKubErr = 0;
      // CNT is still 0 at a class's first item, so the class is entered in IdoKubList once however
      // many items follow. SHU 0 goes to column 1 and SHU 1 to column 2; another kind gets its
      // item list but no row.
      if (list.CNT == 0) {
        const Integer column = ros.KubData[size_t(k)].SHU == 0 ? 1 : ros.KubData[size_t(k)].SHU == 1 ? 2 : 0;
        if (column > 0) {
          Long& count = column == 1 ? st.IdoKiriCnt : st.IdoMoriCnt;
          ++count;
          // The two columns share their rows, so the table grows just when the longer one needs
          // it: two classes in column 1 and one in column 2 make rows 1 and 2.
          if (Long(st.IdoKubList.size()) <= count) st.IdoKubList.resize(size_t(count) + 1);
          st.IdoKubList[size_t(count)][size_t(column)] = k;
        }
      }
      list.KOU.push_back(l);
      list.CNT = Long(list.KOU.size()) - 1;
    }
  }
  return st.IdoKubErr == 0;
}

} // namespace

bool Kub_ListSet(RosData& ros, IdoState& st) {
  st.IdoRituErr = 0;
  if (!buildLists(ros, st)) {
    // This changes the route data itself, and the copied order stays even if the second build
    // fails too.
    for (Long l = 1; l < Long(ros.KouData.size()); ++l) ros.KouData[size_t(l)].IDOPJUN = ros.KouData[size_t(l)].YJUN;
    MsgBox(QStringList{QStringLiteral("移動計算の項目使用順が登録されていなかったので、"),
                       QStringLiteral("「面積・長さ」の使用順を移動計算での使用項目に設定しました"),
                       QStringLiteral("変更する場合は[条件]-[路線条件]にて設定してください")},
           MsgIcon::Exclamation);
    if (!buildLists(ros, st)) {
      MsgBox(QStringList{QStringLiteral("補正区分または使用項目が設定されていません"),
                         QStringLiteral("[条件]-[路線条件]にて設定してください")},
             MsgIcon::Exclamation);
      return false;
    }
  }
  if (st.IdoKiriCnt == 0 && ros.KIRIHOSE != 0) {
    MsgBox(QStringLiteral("切土補正区分が設定されていません"), MsgIcon::Critical);
    return false;
  }
  if (st.IdoMoriCnt == 0 && ros.MORIHOSE != 0) {
    MsgBox(QStringLiteral("盛土補正区分が設定されていません"), MsgIcon::Critical);
    return false;
  }
  // From here both counts are at least 1 and row 1 exists, even for a side without a class, so
  // IdoKubCnt is never below 2.
  st.IdoKiriCnt = std::max<Long>(st.IdoKiriCnt, 1);
  st.IdoMoriCnt = std::max<Long>(st.IdoMoriCnt, 1);
  if (st.IdoKubList.size() < 2) st.IdoKubList.resize(2);
  st.IdoKubCnt = st.IdoKiriCnt + st.IdoMoriCnt;
  return true;
}

QString Kub_RituErrMsg(const RosData& ros, Long k) {
  const KubRec& kub = ros.KubData[size_t(k)];
  const QString name = kub.DKNAME.trimmed().isEmpty() ? QStringLiteral("区分No.") + QString::number(k) : kub.DKNAME;
  return QStringLiteral("補正区分「") + name + QStringLiteral("」の補正率「") + kub.RITU +
         QStringLiteral("」は使用できません\n[条件]-[路線条件]で設定してください");
}

bool Kub_DoryoCalc(const RosData& ros, IdoState& st, Long first, std::optional<Long> last) {
  const Long kubs = std::min<Long>({ros.KUBCNT, Long(ros.KubData.size()) - 1, Long(st.KubKouList.size()) - 1});
  st.IdoKubVol.reset(ros.SOKCNT, ros.KUBCNT);
  first = std::max<Long>(first, 1);
  const Long end = std::min<Long>(last.value_or(ros.SOKCNT), ros.SOKCNT);
  const bool allStations = ros.DSK_PRN.PLSOUT == 1;

  // Indexed by the side s, 1 or 2. With 10 at an unusable station and 5 at the usable one after
  // it, the first gets 0 and the second 15.
  double carry[3] = {0, 0, 0};
  for (Long k = 1; k <= kubs; ++k) {
    const KubKouRec& list = st.KubKouList[size_t(k)];
    for (Long n = 1; n <= list.CNT && n < Long(list.KOU.size()); ++n) {
      const Long d = list.KOU[size_t(n)];
      for (Long e = first; e <= end; ++e) {
        const bool usable = allStations || Ido_NoKuiIndex(st, e) > 0;
        for (Integer s = 1; s <= 2; ++s) {
          const double v = st.IdoKouVol.value(s, d, e);
          if (allStations) {
            st.IdoKubVol.set(e, k, s, 1, st.IdoKubVol.value(e, k, s, 1) + v);
          } else if (usable) {
            st.IdoKubVol.set(e, k, s, 1, st.IdoKubVol.value(e, k, s, 1) + v + carry[s]);
            carry[s] = 0;
          } else {
            st.IdoKubVol.set(e, k, s, 1, 0.0);
            carry[s] = carry[s] + v;
          }
        }
      }
    }
  }

  bool noItems = true;
  for (Long k = 1; k < Long(st.KubKouList.size()); ++k) noItems = noItems && st.KubKouList[size_t(k)].CNT == 0;
  st.IdoKubErr = noItems ? -1 : 0;
  st.IdoRituErr = 0;
  // The rounding mode sits in the tens and the number of digits in the units: DORRUD 4 with
  // DORKETA 1 gives 41.
  const Integer volCode = Integer(ros.DORRUD * 10 + ros.DORKETA);
  for (Long k = 1; k <= std::min<Long>(ros.KUBCNT, Long(ros.KubData.size()) - 1); ++k) {
    const KubRec& kub = ros.KubData[size_t(k)];
    // A class whose side is switched off is looked up with a blank rate, so its own rate text
    // plays no part.
    const bool off = (kub.SHU == 0 && ros.KIRIHOSE == 0) || (kub.SHU == 1 && ros.MORIHOSE == 0);
    const std::optional<double> rate = KubRitu(off ? QString() : kub.RITU);
    // The test on IdoRituErr limits the run to one message, for the lowest such class; the loop
    // still goes on to fill stage 2 of the others.
    if (!rate && k <= kubs && st.KubKouList[size_t(k)].CNT > 0 && st.IdoRituErr == 0) {
      st.IdoRituErr = k;
      st.IdoKubErr = -1;
      MsgBox(Kub_RituErrMsg(ros, k), MsgIcon::Exclamation);
    }
    for (Long e = first; e <= end; ++e)
      for (Integer s = 1; s <= 2; ++s)
        st.IdoKubVol.set(e, k, s, 2, RoundByMode(st.IdoKubVol.value(e, k, s, 1) * rate.value_or(0), volCode));
  }
  return true;
}
