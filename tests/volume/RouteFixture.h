#pragma once
// Small routes for the volume tests: items placed on the volume calculation sheet and
// stations with their single distances and the item values of both value sets.
#include "route/RosData.h"

#include <QString>
#include <initializer_list>
#include <utility>

struct RouteFixture {
  RosData ros;

  RouteFixture() {
    InitRosData(ros);
    ros.DANKKOU = 0;
    ros.SKMCNT = 1;
    ros.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 0}};
    ros.AUTOSKMIDX = 1;
    ros.KouData.resize(1);
    ros.SokData.resize(1);
  }

  // An item of the given kind at an output position of the sheet (0: not placed).
  Long item(const QString& name, Integer shu, Integer pos, Byte keta = 3) {
    KouRec k;
    k.KNAME = name;
    k.SHU = shu;
    k.KETA = keta;
    k.PJUN[2] = pos;
    ros.KouData.push_back(k);
    ros.KOUCNT = static_cast<Long>(ros.KouData.size()) - 1;
    for (SokRec& s : ros.SokData) s.MENCHO.resize(ros.KOUCNT + 1);
    return ros.KOUCNT;
  }

  // A station; values gives (value set 1, value set 2) per item, in item order.
  Long station(const QString& name1, const QString& name2, const QString& tankyo,
               std::initializer_list<std::pair<const char*, const char*>> values = {}, Byte jogai = 0) {
    SokRec s;
    s.NAME1 = name1;
    s.NAME2 = name2;
    s.TANKYO = tankyo;
    s.JOGAI = jogai;
    s.MENCHO.resize(ros.KOUCNT + 1);
    Long k = 1;
    for (const auto& [one, two] : values) {
      s.MENCHO[k].SIDE[1].VALUE = QString::fromUtf8(one);
      s.MENCHO[k].SIDE[2].VALUE = QString::fromUtf8(two);
      ++k;
    }
    ros.SokData.push_back(s);
    ros.SOKCNT = static_cast<Long>(ros.SokData.size()) - 1;
    return ros.SOKCNT;
  }

  // A numbered station "NO." n with its single distance and values.
  Long no(int n, const QString& tankyo, std::initializer_list<std::pair<const char*, const char*>> values = {},
          Byte jogai = 0) {
    return station(QStringLiteral("NO."), QString::number(n), tankyo, values, jogai);
  }

  void digits(Integer all) { ros.SOKKETA = ros.DANKETA = ros.HEIKETA = ros.DORKETA = all; }
};
