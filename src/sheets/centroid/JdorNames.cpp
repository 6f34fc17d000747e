/*
 * Builds station names and tracks the latest No. stake; take must be called in station order,
 * since lastNo carries over between calls.
 */
#include "sheets/centroid/JdorNames.h"

#include "route/common/Lookups.h"

void JdorStakeNames::start(const RosData& ros, Long first) { lastNo = GetLastAutoSok(ros, first); }

QString JdorStakeNames::take(const RosData& ros, Long st) {
  const SokRec& rec = ros.SokData[size_t(st)];
  const QString name = SokName_Make(ros, rec.NAME1, rec.NAME2);
  const Long a = ros.AUTOSKMIDX;
  if (a >= 1 && a < Long(ros.SkmData.size()) && rec.NAME1.toUpper() == ros.SkmData[size_t(a)].SNAME.toUpper())
    lastNo = name;
  return name;
}
