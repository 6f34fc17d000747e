#pragma once
// A movement route of 10,000 stations for the benchmarks: No. stakes with a plus station
// between each pair, two haul methods, 20 no-move boundaries and cut and fill rising and
// falling in waves of different length, so that surplus and shortage alternate.
#include "route/RosData.h"

#include <cmath>

inline constexpr Long kStations = 10000;

inline RosData bigRoute() {
  RosData r;
  InitRosData(r);
  r.DSK_PRN.PLSOUT = 0;
  r.KEIHOU = 1;
  r.SKMCNT = 1;
  r.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 1, 3, 0}};
  r.KUBCNT = 3;
  r.KubData = {KubRec{}, KubRec{QStringLiteral("土砂"), 0, QStringLiteral("0.9")},
               KubRec{QStringLiteral("埋戻"), 0, {}, 0, -1}, KubRec{QStringLiteral("盛土"), 1, QStringLiteral("1/1.1")}};
  r.MORIHOSE = 1;
  r.KOUCNT = 3;
  r.KouData.assign(4, KouRec{});
  for (Long k = 1; k <= 3; ++k) {
    r.KouData[size_t(k)].SHU = k == 3 ? ShuFill : ShuCut;
    r.KouData[size_t(k)].KUBUN = k - 1;
    r.KouData[size_t(k)].IDOPJUN = k;
  }
  r.IDO_PTNCNT = 2;
  r.IdoPtn = {IdoPtnRec{}, IdoPtnRec{QStringLiteral("ブルドーザ"), 60}, IdoPtnRec{QStringLiteral("ダンプ"), 1000}};
  r.SOKCNT = kStations;
  r.SokData.resize(size_t(kStations) + 1);
  for (Long i = 1; i <= kStations; ++i) {
    SokRec& s = r.SokData[size_t(i)];
    const bool plus = i % 2 == 0;
    s.NAME1 = plus ? QStringLiteral("+") : QStringLiteral("NO.");
    s.NAME2 = plus ? QStringLiteral("10") : QString::number(i / 2);
    s.TANKYO = i == 1 ? QStringLiteral("0") : QStringLiteral("10");
    s.IDOFUNO = i % (kStations / 21) == 0 && i < kStations ? -1 : 0;
    s.MENCHO.assign(4, MenchoRec{});
    const double cut = 30 + 25 * std::sin(i / 37.0), back = 3 + 2 * std::sin(i / 11.0);
    const double fill = 30 + 25 * std::cos(i / 53.0);
    for (Long k = 1; k <= 3; ++k)
      for (Integer side = 1; side <= 2; ++side)
        s.MENCHO[size_t(k)].SIDE[side].VALUE = QString::number(k == 1 ? cut : k == 2 ? back : fill, 'f', 2);
  }
  return r;
}

