#pragma once
// The list parser of the route data file: stores the elements of one comma list into the
// route's arrays, sizing them by the counts read before.
#include "route/RosData.h"

#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <limits>

// The memory a read may spend on the route's arrays. A count or list that would need more
// than a file of its size can fill makes the read fail before anything is allocated. A
// station's cell takes 64 bytes and needs at least two bytes of its file (a comma in each
// value set's line), a station 312 bytes and at least its 14 list elements, so 64 bytes a
// file byte hold every file the program writes, also one without its centroid sections.
struct RosReadBudget {
  std::int64_t bytesLeft;
  // The most any read may spend; a fuzzer lowers it to keep each run cheap.
  static inline std::int64_t cap = std::numeric_limits<std::int64_t>::max();
  static RosReadBudget forFileSize(std::int64_t fileBytes) {
    return RosReadBudget{std::min(cap, fileBytes * 64 + (std::int64_t(1) << 20))};
  }
  // Takes n elements of type T; false when the budget does not allow them.
  template <typename T>
  bool take(std::int64_t n) {
    if (n <= 0) return true;
    if (n > bytesLeft / std::int64_t(sizeof(T))) return false;
    bytesLeft -= n * std::int64_t(sizeof(T));
    return true;
  }
};

// Stores one list of the route data file. code names the array family ("SD", "SA",
// "IDOCALC", "SSOK", "JUKEI_X", "JUKEI_Y", "SKM", "KOU", "KUB", "KJTBL"), name the list (the
// key upper-cased; "NAME"/"KYORI", "KIRIKJ"/"MORIKJ"; the station number for station
// lines), value the text after the "=". Returns false only when the budget is exhausted. An
// element that is a number beyond the range of its floating field (a haul method's distance,
// an operation's volume) leaves the field as it was and is appended to refused.
bool DatList_Set(RosData& ros, QStringView code, QStringView name, QStringView value,
                 RosReadBudget* budget = nullptr, QStringList* refused = nullptr);

// Stores a station's value line as DatList_Set with the code "SSOK" does. Returns how many
// elements the line holds, counted up to KOUCNT + 1 (its value set and a value for every item),
// or -1 when the budget is exhausted.
std::int64_t DatList_SetValues(RosData& ros, QStringView station, QStringView value, RosReadBudget& budget);
