#pragma once
// The movement operations of a route file ([SOK_ACTION]) as its lines hold them: how many
// operations each of a station's six list lines gives, checked against the station's
// count (ACTCNT) once the file is read.
#include "route/RosData.h"

#include <QHash>
#include <QStringView>
#include <array>
#include <vector>

class MoveLines {
public:
  // Notes a list line (MAN, ACT, SOK, KOU, RYO or ETC) and its value: the station, then one
  // element for each operation.
  void note(QStringView list, QStringView value);

  // Fits every station's operations to what its lines hold: no operation is made that no
  // line holds, and a haul member whose volume line stops short takes the volume of its
  // partner's member (the same move seen from the other end). The stations whose lines hold
  // fewer operations than their count, in order.
  std::vector<Long> mend(RosData& ros) const;

private:
  using Counts = std::array<qint64, 6>; // operations per list, in the order above
  Counts counts(Long station) const { return lines_.value(station, Counts{}); }
  QHash<Long, Counts> lines_;
};
