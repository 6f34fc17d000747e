#pragma once
// Small routes for the centroid volume sheet: items at output positions of the sheet and
// stations with their single distance, radius and the values and centroid offsets of both
// value sets.
#include "route/RosData.h"

#include <QString>
#include <initializer_list>

struct JdorRoute {
  RosData ros;

  JdorRoute() {
    InitRosData(ros);
    ros.KEIHOU = 1;
    ros.SKMCNT = 1;
    ros.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 0}};
    ros.AUTOSKMIDX = 1;
    ros.KouData.resize(1);
    ros.SokData.resize(1);
    ros.SOKKETA = 2;
    ros.DANKETA = ros.HEIKETA = ros.DORKETA = ros.JHANKETA = ros.JCZUSIKETA = ros.JZUSIKETA = ros.JJUDANKETA =
        ros.JHEIKYOKETA = 3;
    ros.HEIRUD = ros.DORRUD = 4;
    ros.DANKKOU = 0;
    ros.MENBA = 0;
  }

  // An item of the given kind at an output position of the sheet (0: not placed).
  Long item(const QString& name, Integer shu, Integer pos, Byte keta = 3) {
    KouRec k;
    k.KNAME = name;
    k.SHU = shu;
    k.KETA = keta;
    k.PJUN[8] = pos;
    ros.KouData.push_back(k);
    ros.KOUCNT = Long(ros.KouData.size()) - 1;
    for (SokRec& s : ros.SokData) s.MENCHO.resize(size_t(ros.KOUCNT) + 1);
    return ros.KOUCNT;
  }

  // A station "NO." n with its single distance and radius.
  Long no(int n, const QString& tankyo, const QString& r = {}, Byte jogai = 0) {
    return station(QStringLiteral("NO."), QString::number(n), tankyo, r, jogai);
  }
  Long station(const QString& name1, const QString& name2, const QString& tankyo, const QString& r = {},
               Byte jogai = 0) {
    SokRec s;
    s.NAME1 = name1;
    s.NAME2 = name2;
    s.TANKYO = tankyo;
    s.JUSIN_R = r;
    s.JOGAI = jogai;
    s.MENCHO.resize(size_t(ros.KOUCNT) + 1);
    ros.SokData.push_back(s);
    ros.SOKCNT = Long(ros.SokData.size()) - 1;
    return ros.SOKCNT;
  }

  // The value of item k at station st in value set s, and its centroid offset when given.
  void value(Long st, Long k, Integer s, const QString& v, const QString& x = QString()) {
    MenchoSide& side = ros.SokData[size_t(st)].MENCHO[size_t(k)].SIDE[s];
    side.VALUE = v;
    if (!x.isNull()) {
      side.STROKE.resize(2);
      side.STROKE[1].JUSIN.Y = x;
    }
  }
};
