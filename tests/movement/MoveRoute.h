#pragma once
// Small routes for the movement tests: stations with single distances and item values,
// items with a movement order, correction classes, and balances set by hand.
#include "movement/IdoKouVol.h"
#include "movement/IdoState.h"
#include "movement/IdoZanFus.h"
#include "movement/KubList.h"
#include "route/RosData.h"
#include "route/common/ScriptedDialogs.h"

#include <QString>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

struct MoveRoute {
  RosData ros;
  IdoState st;

  MoveRoute() {
    InitRosData(ros);
    ros.DANKKOU = 0;
    ros.DSK_PRN.PLSOUT = 0; // plus stations do not take part
    ros.SOKKETA = ros.DANKETA = ros.HEIKETA = 2;
    ros.DORKETA = 1;
    ros.SKMCNT = 1;
    ros.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 0}};
    ros.AUTOSKMIDX = 1;
    ros.KouData.resize(1);
    ros.KubData.resize(1);
    ros.SokData.resize(1);
  }

  // A correction class: kind 0 cut, 1 fill.
  Long kub(const QString& name, Byte shu, const QString& ritu = {}, Integer fuka = 0, Integer ume = 0) {
    ros.KubData.push_back(KubRec{name, shu, ritu, fuka, ume});
    ros.KUBCNT = Long(ros.KubData.size()) - 1;
    return ros.KUBCNT;
  }

  // An item of class kubClass (1-based, 0 for none) with a movement order.
  Long item(Integer shu, Long kubClass, Long idopjun = 1, Integer yjun = 1) {
    KouRec k;
    k.KNAME = QStringLiteral("K") + QString::number(ros.KouData.size());
    k.SHU = shu;
    k.KETA = 2;
    k.YJUN = yjun;
    k.IDOPJUN = idopjun;
    k.KUBUN = kubClass - 1;
    ros.KouData.push_back(k);
    ros.KOUCNT = Long(ros.KouData.size()) - 1;
    for (SokRec& s : ros.SokData) s.MENCHO.resize(size_t(ros.KOUCNT) + 1);
    return ros.KOUCNT;
  }

  // A station; values are the item values of value set 1 (set 2 gets the same), in item order.
  Long station(const QString& name1, const QString& name2, const QString& tankyo,
               std::initializer_list<const char*> values = {}) {
    SokRec s;
    s.NAME1 = name1;
    s.NAME2 = name2;
    s.TANKYO = tankyo;
    s.MENCHO.resize(size_t(ros.KOUCNT) + 1);
    Long k = 1;
    for (const char* v : values) {
      s.MENCHO[size_t(k)].SIDE[1].VALUE = s.MENCHO[size_t(k)].SIDE[2].VALUE = QString::fromUtf8(v);
      ++k;
    }
    ros.SokData.push_back(s);
    ros.SOKCNT = Long(ros.SokData.size()) - 1;
    return ros.SOKCNT;
  }
  Long no(int n, const QString& tankyo = QStringLiteral("20"), std::initializer_list<const char*> values = {}) {
    return station(QStringLiteral("NO."), QString::number(n), tankyo, values);
  }

  // Stations with the given single distances and (surplus, shortage) balances, the balances
  // before any operation being the same.
  void balances(std::initializer_list<std::pair<double, double>> zanFus, const QString& tankyo = QStringLiteral("20")) {
    st.IdoZan.assign(1, 0);
    st.IdoFus.assign(1, 0);
    int n = 0;
    for (const auto& [zan, fus] : zanFus) {
      no(++n, tankyo);
      st.IdoZan.push_back(zan);
      st.IdoFus.push_back(fus);
    }
    st.IdoZan0 = st.IdoZan;
    st.IdoFus0 = st.IdoFus;
  }

  // The haul limit: one haul method of this distance.
  void limit(float kyori) {
    ros.IDO_PTNCNT = 1;
    ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{QStringLiteral("M"), kyori}};
  }

  const std::vector<ActRec>& ops(Long station) const { return ros.SokData[size_t(station)].ACTION; }
  Long count(Long station) const { return ros.SokData[size_t(station)].ACTCNT; }
  const ActRec& op(Long station, Long index) const { return ros.SokData[size_t(station)].ACTION[size_t(index)]; }
};

// A cut item of class A and a fill item of class C over NO.1..NO.4, 20 m apart, by the
// average distance method: surplus 100 at station 1, shortage 100 at stations 2 and 4.
inline MoveRoute CutFillRoute() {
  MoveRoute r;
  r.ros.KEIHOU = 2;
  r.kub("A", 0);
  r.kub("C", 1);
  r.item(ShuCut, 1, 1);
  r.item(ShuFill, 2, 2);
  r.no(1, "0", {"10", "0"});
  r.no(2, "20", {"0", "5"});
  r.no(3, "20", {"0", "0"});
  r.no(4, "20", {"0", "10"});
  return r;
}

// Movement mode's set-up of a route: class lists, item volumes, usable stations, class
// volumes, then the balances with the operations applied.
inline void EnterMovement(RosData& ros, IdoState& st) {
  st = IdoState{};
  Kub_ListSet(ros, st);
  Ido_KouDoryo(ros, st);
  if (ros.DSK_PRN.PLSOUT == 1)
    Ido_AllSokList(st);
  else
    Ido_NoKuiList(ros, st);
  Kub_DoryoCalc(ros, st);
  Ido_ZanFusCalc(ros, st);
  Ido_SagyoApply(ros, st);
}

// A haul as the tests compare them: sending station, receiving station, volume.
struct Haul {
  Long from, to;
  double ryo;
  bool operator==(const Haul&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Haul& h) {
  return os << h.from << "->" << h.to << " " << h.ryo;
}

// Every haul of the route, from its send members, in station and list order.
inline std::vector<Haul> Hauls(const RosData& ros) {
  std::vector<Haul> out;
  for (Long i = 1; i <= ros.SOKCNT; ++i)
    for (Long j = 1; j <= ros.SokData[size_t(i)].ACTCNT; ++j) {
      const ActRec& a = ros.SokData[size_t(i)].ACTION[size_t(j)];
      if (a.ACT == ActSend) out.push_back({i, a.SOK, a.RYO});
    }
  return out;
}
