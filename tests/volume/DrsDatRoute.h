#pragma once
// A small route for the tests of the summary, the data list, the official forms and the
// corrected distances: stations with single distances, items with kinds and sheet
// positions, and cell values and centroid offsets.
#include "route/RosData.h"

#include <QString>

namespace testroute {

// A new route with every digit setting 3 and half-up rounding.
inline RosData make() {
  RosData r;
  InitRosData(r);
  r.KEIHOU = 1;
  r.SOKKETA = r.DANKETA = r.HEIKETA = r.DORKETA = 3;
  r.JHANKETA = r.JCZUSIKETA = r.JZUSIKETA = r.JJUDANKETA = r.JHEIKYOKETA = 3;
  r.HEIRUD = r.DORRUD = 4;
  r.MENBA = 0;
  r.DANKKOU = 0;
  r.SokData.resize(1);
  r.KouData.resize(1);
  r.SkmData.resize(1);
  return r;
}

inline Long addStation(RosData& r, const QString& name1, const QString& name2, const QString& tankyo,
                       const QString& radius = {}) {
  SokRec& s = r.SokData.emplace_back();
  s.NAME1 = name1;
  s.NAME2 = name2;
  s.TANKYO = tankyo;
  s.JUSIN_R = radius;
  r.SOKCNT = Long(r.SokData.size() - 1);
  return r.SOKCNT;
}

// Adds n stations "NO. i" with the given single distance.
inline void addStations(RosData& r, int n, const QString& tankyo = QStringLiteral("20")) {
  for (int i = 0; i < n; ++i) addStation(r, QStringLiteral("NO."), QString::number(r.SOKCNT), tankyo);
}

// An item of a kind placed at `pos` on the given sheet (0: on no sheet).
inline Long addItem(RosData& r, Integer shu, Integer sheet, Integer pos, const QString& name = {}) {
  KouRec& k = r.KouData.emplace_back();
  k.SHU = shu;
  k.KNAME = name.isEmpty() ? QStringLiteral("K%1").arg(r.KouData.size() - 1) : name;
  if (sheet >= 1 && sheet <= 9) k.PJUN[sheet] = pos;
  r.KOUCNT = Long(r.KouData.size() - 1);
  return r.KOUCNT;
}

inline MenchoSide& side(RosData& r, Long st, Long k, Integer s) {
  auto& cells = r.SokData[st].MENCHO;
  if (Long(cells.size()) <= k) cells.resize(k + 1);
  return cells[k].SIDE[s];
}

inline void setValue(RosData& r, Long st, Long k, Integer s, const QString& v) { side(r, st, k, s).VALUE = v; }

inline void setCentroid(RosData& r, Long st, Long k, Integer s, const QString& y) {
  MenchoSide& m = side(r, st, k, s);
  m.STROKE.resize(2);
  m.STROKECNT = 1;
  m.STROKE[1].JUSIN.Y = y;
}

inline void addPrefix(RosData& r, const QString& name, Integer keta) {
  SkmRec& s = r.SkmData.emplace_back();
  s.SNAME = name;
  s.KETA = keta;
  r.SKMCNT = Integer(r.SkmData.size() - 1);
}

} // namespace testroute
