#pragma once
// The movement operations of a route file ([SOK_ACTION]) as its lines hold them: how many
// operations each of a station's six list lines gives, checked against the station's
// count (ACTCNT) once the file is read.
#include "route/RosData.h"

#include <QStringView>
#include <array>
#include <unordered_map>
#include <vector>

// The stations whose movement lines do not agree with their count, each in station order.
struct MoveMismatch {
  std::vector<Long> shortOnes; // lines holding fewer operations than the count
  std::vector<Long> longOnes;  // lines holding values past the count, which are not read
};

class MoveLines {
public:
  // Notes a list line (MAN, ACT, SOK, KOU, RYO or ETC) and its value: the station, then one
  // element for each operation.
  void note(QStringView list, QStringView value);

  // Fits every station's operations to what its lines hold: no operation is made that no
  // line holds, and a haul member whose volume line stops short takes the volume of its
  // partner's member (the same move seen from the other end). Gives the stations whose lines
  // hold fewer operations than their count, and those whose lines hold a value past it.
  MoveMismatch mend(RosData& ros) const;

private:
  using Counts = std::array<qint64, 6>; // per list, in the order above
  struct Held {
    Counts elements{}; // operations the line gives
    Counts filled{};   // operations up to the last that is not blank
  };
  Held heldAt(Long station) const {
    const auto at = lines_.find(station);
    return at == lines_.end() ? Held{} : at->second;
  }
  Counts counts(Long station) const { return heldAt(station).elements; }
  // Not a QHash: its insertion may not throw, and ends the program where memory runs out.
  std::unordered_map<Long, Held> lines_;
};
