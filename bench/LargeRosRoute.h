/*
 * Fills a route in memory from fixed formulas, so repeated runs work on equal data. The item list
 * is sized before the stations, and each station then gets its own value list; records count from
 * 1 and index 0 stays unused.
 */
#pragma once
// The large route of the route file benchmarks: 10,000 stations with 30 items, both value
// sets filled (a file of 5.6 MB).
#include "route/RosData.h"

inline constexpr Long kLargeRosStations = 10000;
inline constexpr Long kLargeRosItems = 30;

inline RosData LargeRosRoute() {
  RosData r;
  InitRosData(r);
  r.DANKKOU = 0;
  r.RosInf.ORGDATE = QStringLiteral("20240401");
  r.KOUCNT = kLargeRosItems;
  r.KouData.resize(kLargeRosItems + 1);
  for (Long k = 1; k <= kLargeRosItems; ++k) {
    KouRec& it = r.KouData[std::size_t(k)];
    it.KNAME = QStringLiteral("項目%1").arg(k);
    it.SHU = Integer(k % 6 + 1);
    it.KETA = 2;
    it.YJUN = Integer(k);
    for (std::size_t p = 1; p <= 9; ++p) it.PJUN[p] = Integer(k);
  }
  r.SOKCNT = kLargeRosStations;
  r.SokData.resize(kLargeRosStations + 1);
  for (Long s = 1; s <= kLargeRosStations; ++s) {
    SokRec& st = r.SokData[std::size_t(s)];
    const bool plus = s % 5 == 0;
    st.NAME1 = plus ? QStringLiteral("+") : QStringLiteral("NO.");
    st.NAME2 = plus ? QStringLiteral("10.000") : QString::number(s);
    st.TANKYO = QStringLiteral("20.000");
    // The running distance counts each station as 20 m, plus stations included, in step with
    // TANKYO: station 3 gets "60.000".
    st.TUIKYO = QString::number(s * 20.0, 'f', 3);
    st.MENCHO.resize(kLargeRosItems + 2);
    // Station 1, item 1 gives 21 and 22, so its two sides read "0.21" and "0.22".
    for (Long k = 1; k <= kLargeRosItems; ++k)
      for (std::size_t v = 1; v <= 2; ++v)
        st.MENCHO[std::size_t(k)].SIDE[v].VALUE = QString::number((s * 7 + k * 13 + Long(v)) % 10000 / 100.0, 'f', 2);
  }
  return r;
}
