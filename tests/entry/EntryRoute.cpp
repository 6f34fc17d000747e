/*
 * Builds a small route in memory: entryRoute sets up prefixes and items, and addStations then
 * appends station lines to it.
 */
#include "EntryRoute.h"

RosData entryRoute() {
  RosData r;
  InitRosData(r);
  const char* names[] = {"NO.", "BC.", "SP.", "EC.", "KA.", "KE."};
  r.SKMCNT = 6;
  r.SkmData.assign(7, SkmRec{});
  // Prefixes 1 to 6 get key numbers 3 to 8.
  for (int i = 1; i <= 6; ++i) r.SkmData[std::size_t(i)] = SkmRec{QString::fromLatin1(names[i - 1]), 1, Integer(i + 2), 0};
  r.KOUCNT = 2;
  r.KouData.assign(3, KouRec{});
  r.KouData[1].KNAME = QStringLiteral("切土");
  r.KouData[1].SHU = ShuCut;
  r.KouData[1].YJUN = 1;
  r.KouData[1].KETA = 2;
  r.KouData[2].KNAME = QStringLiteral("盛土");
  r.KouData[2].SHU = ShuFill;
  r.KouData[2].YJUN = 2;
  r.KouData[2].KETA = 2;
  // Leaves only element 0, so the first station added becomes element 1.
  r.SokData.resize(1);
  return r;
}

void addStations(RosData& ros, std::initializer_list<SokLine> lines) {
  for (const SokLine& l : lines) {
    // Counted first, so the new last element is station SOKCNT.
    ros.SOKCNT += 1;
    ros.SokData.resize(std::size_t(ros.SOKCNT) + 1);
    SokRec& s = ros.SokData.back();
    s.NAME1 = QString::fromUtf8(l.name1);
    s.NAME2 = QString::fromUtf8(l.name2);
    s.TANKYO = QString::fromUtf8(l.tankyo);
    s.TUIKYO = QString::fromUtf8(l.tuikyo);
    s.MENCHO.assign(std::size_t(ros.KOUCNT) + 1, MenchoRec{});
  }
}
