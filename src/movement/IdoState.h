#pragma once
// The working data of movement mode, kept beside the route and passed to every movement
// calculation: item volumes, usable stations, class lists, class volumes, the surplus and
// shortage of each station and the received-transfer list of the movement sheets. None of it
// is stored in the route data file; the movement set-up builds it anew for the current route.
#include "route/RosData.h"

#include <QString>
#include <optional>
#include <vector>

// A volume cell of the item or class volumes: no text, or the number its decimal text
// (15 significant digits) stands for. An empty cell reads as 0.
using IdoVolCell = std::optional<double>;

// Item volumes IdoKouVol, addressed (value set 1..2, item 0..KOUCNT, station 0..SOKCNT).
struct IdoKouVolTable {
  Long kouCnt = 0, sokCnt = 0;
  std::vector<IdoVolCell> cells;

  // Re-creates the table empty for the given counts.
  void reset(Long kouCount, Long sokCount);
  // The cell; empty outside the table.
  IdoVolCell cell(Integer s, Long k, Long t) const;
  double value(Integer s, Long k, Long t) const { return cell(s, k, t).value_or(0); }
  // The cell as the system's decimal text ("" for an empty cell).
  QString text(Integer s, Long k, Long t) const;
  // Stores a number (kept as its 15-digit text reads back) or an empty cell.
  void set(Integer s, Long k, Long t, IdoVolCell v);
};

// Class volumes IdoKubVol, addressed (station 1..SOKCNT, class 1..KUBCNT, value set 1..2,
// stage 1..2): stage 1 the raw sum of the class's item volumes, stage 2 after the class rate
// and the volume rounding.
struct IdoKubVolTable {
  Long sokCnt = 0, kubCnt = 0;
  std::vector<IdoVolCell> cells;

  void reset(Long sokCount, Long kubCount);
  IdoVolCell cell(Long e, Long k, Integer s, Integer stage) const;
  double value(Long e, Long k, Integer s, Integer stage) const { return cell(e, k, s, stage).value_or(0); }
  QString text(Long e, Long k, Integer s, Integer stage) const;
  void set(Long e, Long k, Integer s, Integer stage, IdoVolCell v);
};

// The items of one correction class that take part in the movement calculation.
struct KubKouRec {
  std::vector<Long> KOU; // item numbers 1..CNT ascending (element 0 unused)
  Long CNT = 0;
};

// One transfer a station receives, as the movement sheets print it.
struct IdoUkeRec {
  float KYORI = 0; // haul distance, metres
  Long SOK = 0;    // sending station
  double RYO = 0;  // volume, cubic metres
};

struct IdoState {
  IdoKouVolTable IdoKouVol;

  // Usable stations: ascending station indexes 1..NoKuiCnt (element 0 unused); a count of 0
  // means every station takes part (PLSOUT 1).
  std::vector<Long> NoKuiList = std::vector<Long>(1);
  Long NoKuiCnt = 0;

  // Class lists: per class 1..KUBCNT its items; IdoKubList positions 1.. with column 1 the
  // cut classes and column 2 the fill classes (0 where a column holds no class).
  std::vector<KubKouRec> KubKouList;
  std::vector<Arr1<Long, 2>> IdoKubList = std::vector<Arr1<Long, 2>>(1);
  Long IdoKiriCnt = 0, IdoMoriCnt = 0, IdoKubCnt = 0;
  // -1 while no class has an item that takes part, or while a class's rate cannot be used
  // (IdoRituErr names that class).
  Integer IdoKubErr = 0;
  Long IdoRituErr = 0;

  IdoKubVolTable IdoKubVol;

  // Surplus and shortage per station 0..SOKCNT (element 0 unused): after the operations
  // applied so far, and before any operation; the non-reusable cut and fill volumes.
  std::vector<double> IdoZan, IdoFus, IdoZan0, IdoFus0, IdoFukaKiri, IdoFukaMori;

  // Received transfers of the station last asked (Ido_UkeList), 1..count (element 0 unused).
  std::vector<IdoUkeRec> IdoUke = std::vector<IdoUkeRec>(1);
};

// The movement data of the running program.
IdoState& Ido();

// Element i of a per-station array; 0 outside it (an array not yet rebuilt for this route).
double IdoAt(const std::vector<double>& v, Long i);

// The class at position j of both columns taken together (cut classes 1..IdoKiriCnt, then
// fill classes); 0 for a position that holds no class.
Long IdoKubAt(const IdoState& st, Long j);
