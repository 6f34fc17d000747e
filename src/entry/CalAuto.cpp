#include "entry/CalAuto.h"

#include "entry/SokFields.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <algorithm>

namespace {

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// Added distances as running sums of the single distances; a minus station carries its own
// single distance, a plus station is measured from the last running value.
void addedFromSingle(RosData& ros, Long lastRow) {
  double sum = Val(Sdget(ros, 1, ColTuikyo));
  for (Long i = 1; i <= lastRow; ++i) {
    const QString name = Sdget(ros, i, ColName1);
    const QString tankyo = Sdget(ros, i, ColTankyo);
    if (name == u"-") {
      Sdset(ros, i, ColTuikyo, u'-' + tankyo.trimmed());
    } else if (i == 1) {
      Sdset(ros, i, ColTuikyo, FormatNum(Val(Sdget(ros, 1, ColTuikyo)), 0, ros.SOKKETA));
    } else if (name == u"+") {
      Sdset(ros, i, ColTuikyo, SokDistNumText(ColTuikyo, Val(tankyo) + sum));
      if (!blank(tankyo)) sum += Val(tankyo);
    } else {
      const QString before = Sdget(ros, i - 1, ColTuikyo);
      if (!blank(before)) sum = Val(before);
      if (!blank(tankyo)) sum += Val(tankyo);
      Sdset(ros, i, ColTuikyo, SokDistNumText(ColTuikyo, sum));
    }
  }
}

// Single distances as differences of the added distances; station 1 starts at 0.
void singleFromAdded(RosData& ros, Long lastRow) {
  for (Long i = 1; i <= lastRow; ++i) {
    if (i == 1 && Sdget(ros, 1, ColTankyo).isEmpty()) {
      Sdset(ros, 1, ColTankyo, QStringLiteral("0"));
      continue;
    }
    const QString next = Sdget(ros, i + 1, ColTuikyo);
    if (next.isEmpty()) continue;
    double d = Val(next);
    const QString here = Sdget(ros, i, ColTuikyo);
    if (!here.isEmpty()) d -= Val(here);
    Sdset(ros, i + 1, ColTankyo, SokDistNumText(ColTankyo, RoundByMode(d, Integer(40 + ros.SOKKETA))));
  }
}

} // namespace

CalAutoCells CalAuto(RosData& ros, Long lastRow) {
  lastRow = std::min(lastRow, ros.SOKCNT + 1); // never past the entry row
  if (ros.AUTOCALKYO == 0 || lastRow < 1) return {};
  if (ros.IPSOK_Ta != 0) {
    addedFromSingle(ros, lastRow);
    return {ColTuikyo, 1, lastRow};
  }
  if (ros.IPSOK_tu != 0) {
    singleFromAdded(ros, lastRow);
    const Long inArray = Long(ros.SokData.size()) - 1;
    return {ColTankyo, 1, std::min(lastRow + 1, std::max<Long>(inArray, 1))};
  }
  return {};
}
