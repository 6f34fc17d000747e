#pragma once
// The volume benchmarks' route: 10,000 stations with 30 items of every kind, a plus station
// every fifth, one station in 97 excluded, the second value set in every third item.
#include "route/RosData.h"

#include <QString>

inline constexpr int kStations = 10000;
inline constexpr int kItems = 30;

inline void volumeRoute(RosData& ros) {
  InitRosData(ros);
  ros.DANKKOU = 0;
  ros.SKMCNT = 1;
  ros.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 3}};
  ros.KOUCNT = kItems;
  ros.KouData.resize(kItems + 1);
  for (int k = 1; k <= kItems; ++k) {
    KouRec& item = ros.KouData[k];
    item.KNAME = QStringLiteral("項目%1").arg(k);
    item.SHU = static_cast<Integer>(k % 6 + 1);
    item.KETA = 2;
    item.PJUN[2] = static_cast<Integer>(k);
  }
  ros.SOKCNT = kStations;
  ros.SokData.resize(kStations + 1);
  for (int s = 1; s <= kStations; ++s) {
    SokRec& st = ros.SokData[s];
    st.NAME1 = s % 5 == 0 ? QStringLiteral("+") : QStringLiteral("NO.");
    st.NAME2 = s % 5 == 0 ? QStringLiteral("10.5") : QString::number(s);
    st.TANKYO = s % 5 == 0 ? QStringLiteral("10.5") : QStringLiteral("20");
    st.JOGAI = s % 97 == 0;
    st.MENCHO.resize(kItems + 1);
    for (int k = 1; k <= kItems; ++k) {
      st.MENCHO[k].SIDE[1].VALUE = QString::number((s * 7 + k * 13) % 1000 / 10.0, 'f', 3);
      st.MENCHO[k].SIDE[2].VALUE = k % 3 == 0 ? QString::number((s + k) % 500 / 10.0, 'f', 3) : QString();
    }
  }
  ros.DOR_PRN.KOUPRN[2] = 1;
}
