/*
 * Works out the volume of each item at each station and keeps the list of stations usable for
 * moves. Ido_KouDoryo fills IdoKouVol by value set, item and station. NoKuiList has a filler at
 * index 0, so positions count from 1 and NoKuiCnt leaves it out. Ido_NoKuiIndex searches that list
 * by halves and relies on the rising order in which Ido_NoKuiList adds stations.
 */
#include "movement/IdoKouVol.h"

#include "route/common/Dialogs.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "volume/IntervalRule.h"
#include "volume/JusinKyori.h"

#include <algorithm>

namespace {

// The No.-stake prefix of the automatic station naming, if the route names one.
std::optional<QString> noStakePrefix(const RosData& ros) {
  if (ros.AUTOSKMIDX < 1 || ros.AUTOSKMIDX >= Long(ros.SkmData.size())) return std::nullopt;
  return ros.SkmData[size_t(ros.AUTOSKMIDX)].SNAME;
}

// The value of item k on value set s at station t before the interval rule: 0 at an
// excluded station.
double itemValue(const RosData& ros, Long t, Long k, Integer s) {
  return ros.SokData[size_t(t)].JOGAI != 0 ? 0.0 : Dor_ItemValue(ros, t, k, s);
}

QString deductionText(const RosData& ros, Long t, Long k, Integer s) {
  return ros.SokData[size_t(t)].JOGAI != 0 ? QStringLiteral("0") : Dor_ItemValueText(ros, t, k, s);
}

} // namespace

bool Ido_KouDoryo(const RosData& ros, IdoState& st, Long from, std::optional<Long> to) {
  // The whole table is reset before anything can fail, whatever range is asked for, so earlier
  // volumes do not outlast a false return.
  st.IdoKouVol.reset(ros.KOUCNT, ros.SOKCNT);
  const Long last = std::min<Long>(to.value_or(ros.SOKCNT), Long(ros.SokData.size()) - 1);
  from = std::max<Long>(from, 1);
  const bool jusin = ros.JUDOR_PRN.JUSIN_TYPE != 0;
  JusinData table;
  if (jusin && from <= last) {
    if (const std::optional<Long> bad = Jusin_KyoriCalcIdo(ros, from, last, table)) {
      MsgBox(Jusin_NoRadiusMsg(ros, *bad), MsgIcon::Exclamation);
      return false;
    }
  }
  if (ros.KEIHOU != 1 && ros.KEIHOU != 2) return true;

  for (Long k = 1; k <= ros.KOUCNT && k < Long(ros.KouData.size()); ++k) {
    const bool deduction = Dor_IsDeduction(ros.KouData[size_t(k)].SHU);
    for (Integer s = 1; s <= 2; ++s) {
      double prev = 0;
      for (Long t = from; t <= last; ++t) {
        const bool excluded = ros.SokData[size_t(t)].JOGAI != 0;
        double vol = 0;
        double cur = 0;
        // A deduction gets its volume straight from its text, without any distance; cur stays 0
        // and plays no part.
        if (deduction) {
          vol = Dor_DeductionVolume(ros, deductionText(ros, t, k, s));
        } else {
          cur = itemValue(ros, t, k, s);
          // Method 1 pairs each value with the one before it. Values 10 and 14 at the first two
          // stations are passed as 0 and 10, then as 10 and 14, each with the distance back to the
          // previous station.
          if (ros.KEIHOU == 1) {
            const double l = jusin ? table.JusinKyori(k, t, s) : Dor_IntervalDistance(ros, t, from);
            vol = Dor_AverageEndArea(ros, prev, cur, l).volume;
          } else {
            const double lp = jusin ? table.JusinKyori(k, t, s) : Dor_IntervalDistance(ros, t, from);
            // Method 2 weighs the station's own value by the distances on both sides. The last
            // station of the range has none ahead, and the distance table was built only up to it,
            // so t + 1 must not be read there.
            const double ln = t == last ? 0.0
                              : jusin   ? table.JusinKyori(k, t + 1, s)
                                        : Dor_IntervalDistance(ros, t + 1, from);
            vol = Dor_ItemVolume(ros, cur, Dor_AverageDistance(ros, lp, ln));
          }
        }
        // An ordinary item at a station that takes part stores even a volume of 0, while a
        // deduction or an excluded station leaves the cell empty unless the volume differs from 0.
        const bool always = !excluded && !deduction;
        st.IdoKouVol.set(s, k, t, always || vol != 0 ? IdoVolCell(vol) : std::nullopt);
        // An excluded station passes on 0, so the next station's average starts from 0 and not
        // from the last value before the exclusion.
        prev = cur;
      }
    }
  }
  return true;
}

void Ido_NoKuiList(const RosData& ros, IdoState& st) {
  st.NoKuiList.assign(1, 0);
  const std::optional<QString> prefix = noStakePrefix(ros);
  const QString upper = prefix ? prefix->toUpper() : QString();
  const Long last = std::min<Long>(ros.SOKCNT, Long(ros.SokData.size()) - 1);
  // The last station is included whatever its name. With five stations and matching names at 1 and
  // 3 the list becomes 0, 1, 3, 5 and the count 3; without a prefix only the last station is
  // listed.
  for (Long i = 1; i <= last; ++i)
    if ((prefix && ros.SokData[size_t(i)].NAME1.toUpper() == upper) || i == last) st.NoKuiList.push_back(i);
  st.NoKuiCnt = Long(st.NoKuiList.size()) - 1;
}

// Leaves only the filler, so Ido_NoKuiIndex then answers 0 for any station.
void Ido_AllSokList(IdoState& st) {
  st.NoKuiList.assign(1, 0);
  st.NoKuiCnt = 0;
}

Long Ido_NoKuiIndex(const IdoState& st, Long station) {
  const Long n = std::min<Long>(st.NoKuiCnt, Long(st.NoKuiList.size()) - 1);
  if (n < 1) return 0;
  const auto begin = st.NoKuiList.begin() + 1, end = st.NoKuiList.begin() + 1 + n;
  // Finds the first entry not below the station, then checks that it is equal: in 3, 7, 12 station
  // 7 gives position 2 and station 8 gives 0.
  const auto at = std::lower_bound(begin, end, station);
  return at != end && *at == station ? Long(at - begin) + 1 : 0;
}

QString Ido_SokName(const RosData& ros, Long station) {
  if (station < 1 || station >= Long(ros.SokData.size())) return {};
  const SokRec& own = ros.SokData[size_t(station)];
  QString prefix;
  const std::optional<QString> stake = noStakePrefix(ros);
  // A "+" station is named relative to a stake, so the search runs backwards to the nearest one
  // and puts its name in front. If none precedes it, the station's own name stands alone.
  if (own.NAME1 == u"+" && stake) {
    for (Long i = station; i >= 1; --i) {
      const SokRec& s = ros.SokData[size_t(i)];
      if (s.NAME1 == *stake) {
        prefix = SokName_Make(ros, s.NAME1, s.NAME2);
        break;
      }
    }
  }
  return prefix + SokName_Make(ros, own.NAME1, own.NAME2);
}
