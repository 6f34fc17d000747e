#pragma once
// Small routes for the earth accumulation tests: correction classes, items placed on the
// table and the mass curve, and stations with the values of value set 1.
#include "route/RosData.h"

#include <QString>
#include <initializer_list>

struct DskRoute {
  RosData ros;

  DskRoute() {
    InitRosData(ros);
    ros.SKMCNT = 1;
    ros.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 0, 0, 0}};
    ros.AUTOSKMIDX = 1;
    ros.KouData.resize(1);
    ros.SokData.resize(1);
    ros.KubData.resize(1);
    ros.KOUCNT = ros.SOKCNT = ros.KUBCNT = 0;
    ros.KEIHOU = 1;
    ros.SOKKETA = ros.DORKETA = 1;
    ros.DANKETA = ros.HEIKETA = 2;
    ros.HEIRUD = ros.DORRUD = 4;
    ros.DANKKOU = 0;
    ros.KIRIHOSE = ros.MORIHOSE = 0;
    ros.MENBA = 0;
  }

  // A class: shu 0 cut, 1 fill.
  Long kub(const QString& name, Byte shu, const QString& ritu = {}, Integer ume = 0) {
    ros.KubData.push_back(KubRec{name, shu, ritu, 0, ume});
    return ros.KUBCNT = Long(ros.KubData.size()) - 1;
  }

  // An item of class `kub` (1-based) on the table (position 4) and the mass curve (5).
  Long item(const QString& name, Integer shu, Long kub, Integer pos4 = 1, Integer pos5 = 1) {
    KouRec k;
    k.KNAME = name;
    k.SHU = shu;
    k.KETA = 2;
    k.PJUN[4] = pos4;
    k.PJUN[5] = pos5;
    k.KUBUN = kub - 1;
    ros.KouData.push_back(k);
    ros.KOUCNT = Long(ros.KouData.size()) - 1;
    for (SokRec& s : ros.SokData) s.MENCHO.resize(std::size_t(ros.KOUCNT) + 1);
    return ros.KOUCNT;
  }

  // A station; values are those of value set 1, in item order.
  Long station(const QString& name1, const QString& name2, const QString& tankyo,
               std::initializer_list<const char*> values = {}, Byte jogai = 0) {
    SokRec s;
    s.NAME1 = name1;
    s.NAME2 = name2;
    s.TANKYO = tankyo;
    s.JOGAI = jogai;
    s.MENCHO.resize(std::size_t(ros.KOUCNT) + 1);
    std::size_t k = 1;
    for (const char* v : values) s.MENCHO[k++].SIDE[1].VALUE = QString::fromUtf8(v);
    ros.SokData.push_back(s);
    return ros.SOKCNT = Long(ros.SokData.size()) - 1;
  }
  Long no(int n, const QString& tankyo, std::initializer_list<const char*> values = {}, Byte jogai = 0) {
    return station(QStringLiteral("NO."), QString::number(n), tankyo, values, jogai);
  }
  Long plus(const QString& name2, const QString& tankyo, std::initializer_list<const char*> values = {}) {
    return station(QStringLiteral("+"), name2, tankyo, values);
  }

  // Cut class 土砂 (rate 0.9), backfill class 埋戻, fill class 盛土 with one area item each.
  void threeClasses() {
    kub(QStringLiteral("土砂"), 0, QStringLiteral("0.9"));
    kub(QStringLiteral("埋戻"), 0, {}, 1);
    kub(QStringLiteral("盛土"), 1);
    item(QStringLiteral("切土"), ShuCut, 1);
    item(QStringLiteral("埋戻"), ShuCut, 2);
    item(QStringLiteral("盛土"), ShuFill, 3);
  }
};
