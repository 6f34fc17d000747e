#pragma once
// The movement mass curve's view of the route while plus stations are left out: a copy
// condensed to the usable stations, renumbered 1..NoKuiCnt, each carrying the single
// distances of the stations skipped before it. The full route is held aside and put back.
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <QString>
#include <optional>
#include <vector>

struct IMcvSavedRoute {
  Long SOKCNT = 0;
  std::vector<SokRec> SokData;
  std::vector<double> IdoZan0, IdoFus0, IdoZan, IdoFus;
  Long first = 0, last = 0; // the caller's range
};

// Condenses the route and its four balance arrays in place and turns first/last (and the
// print range PrnSokSt/PrnSokEd) into positions of the usable list. A blank single distance
// reads as 0. When one is not a number nothing is changed, its station's name goes to
// *badStation and the result is empty.
std::optional<IMcvSavedRoute> IMcv_Condense(RosData& ros, IdoState& st, Long& first, Long& last,
                                            QString* badStation);

// Puts the full route, its balances and the caller's range back.
void IMcv_Restore(RosData& ros, IdoState& st, IMcvSavedRoute& saved, Long& first, Long& last);

// One pass's condensed view of the program's route (Ros, Ido): the full route, its balances
// and the caller's range are put back when it goes out of scope, however the pass ends
// (memory running out included).
class IMcvCondensed {
public:
  IMcvCondensed(Long& first, Long& last) : first_(first), last_(last) {}
  ~IMcvCondensed();
  IMcvCondensed(const IMcvCondensed&) = delete;
  IMcvCondensed& operator=(const IMcvCondensed&) = delete;
  // IMcv_Condense of the program's route: false, with nothing changed, when it refuses.
  bool condense(QString* badStation);

private:
  Long& first_;
  Long& last_;
  std::optional<IMcvSavedRoute> saved_;
};
