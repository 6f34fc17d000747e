#pragma once
// The balance lines of a station range: its hauls, the balance segments built from them and
// the rows of the balance-line table. Every run of the balance-line calculation rebuilds
// them; the movement mass curve draws the segments and the table lists the rows. Lists are
// numbered from 1 (element 0 unused).
#include "route/RosData.h"

#include <QString>
#include <vector>

// One haul of the range (an operation of kind 32).
struct IdoMoveRec {
  Long SOK_FROM = 0, SOK_TO = 0; // sending and receiving station
  double KYORI = 0;              // haul distance
  double RYO = 0;                // volume not yet taken into a segment
  double RYO_ORG = 0;            // the starting volume
};

// One haul inside a balance segment.
struct HeikoItemRec {
  Long SOK_FROM = 0, SOK_TO = 0;
  double KYORI = 0;
  double RYO = 0; // the part of the haul's volume that belongs to the segment
};

// One balance segment: overlapping hauls with their average haul distance.
struct HeikoSegRec {
  Long SOK_LOW = 0, SOK_HIGH = 0; // stations the hauls touch; both 0 while merged away
  double KYORI = 0;               // average haul distance (the first balance line)
  Long HAULCNT = 0;
  Integer FULL = 0;               // -1 once filled up to haul method 1's distance
  double ADDKYORI = 0;            // the second balance line lies this much further
  std::vector<HeikoItemRec> HAUL{1};
};

// One area of the balance-line table, one per segment.
struct McalAreaRec {
  Long SOK_LOW = 0, SOK_HIGH = 0;
  Long PTNNO = 0; // haul method whose section lists the area
  Long HAULCNT = 0;
  std::vector<Long> FROMS{0}, TOS{0};
  std::vector<float> KYORIS{0}, RYOS{0};
};

struct HeikouData {
  std::vector<IdoMoveRec> IdoMoveList{1};
  std::vector<HeikoSegRec> HeikoSeg{1};
  Long HeikoSegCnt = 0;
  std::vector<McalAreaRec> McalArea{1};
  Long McalAreaCnt = 0;
};

// The balance lines of the last run.
HeikouData& Heikou();

// Whether haul (or interval) b1..b2 meets interval a1..a2: mode 1 sharing a point, mode 3
// overlapping by more than a point, mode 2 as mode 3 or leaving the interval from one of its
// end stations. Any other mode: false.
bool RangeCheck(Long a1, Long a2, Long b1, Long b2, Integer mode);

// The first position 1..count whose KYORI compares with value as op says ("<", ">", "<=" or
// "=<", ">=" or "=>", "="); -1 when none does.
Long FindIdx(const std::vector<IdoMoveRec>& list, Long count, const QString& op, double value);
