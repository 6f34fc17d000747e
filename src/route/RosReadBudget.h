#pragma once
// The memory a read of a route data file may spend on the route's arrays, tied to what the
// file holds rather than to what its counts claim.
//
// While the lines are read, an array grows only as far as the elements at hand reach (a list
// of n characters holds at most n elements; the stations up to the one a station's line
// names, when the lists stopped short of it), so lines that fill nothing, repeated lines and
// elements past a count make nothing; this growth stays within 64 bytes a file byte. A
// station's cell takes 64 bytes and needs at least two bytes of its file (a comma in each
// value set's line), a station 312 bytes and at least its 14 list elements or its value line
// ("9=1," and its line end), so that holds every file the program writes, also one without
// its centroid sections. What the counts
// claim beyond what the lines filled (a file cut short) is made at the end, and only while
// the route stays within 64 bytes for each character of the elements the file holds, each
// line counted once however often it comes.
#include <QHashFunctions> // std::hash<QString>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

class RosReadBudget {
public:
  static constexpr std::int64_t kPerByte = 64;
  static constexpr std::int64_t kBase = std::int64_t(1) << 20;
  // The most any read may spend; a fuzzer lowers it to keep each run cheap.
  static inline std::int64_t cap = std::numeric_limits<std::int64_t>::max();

  // A budget whose growth may take `bytes`.
  explicit RosReadBudget(std::int64_t bytes) : growthLeft_(bytes) {}
  static RosReadBudget forFileSize(std::int64_t fileBytes) {
    return RosReadBudget(std::min(cap, fileBytes * kPerByte + kBase));
  }

  // Takes n elements of type T for elements at hand; false when the budget does not allow them.
  template <typename T>
  bool take(std::int64_t n) {
    if (n <= 0) return true;
    if (n > growthLeft_ / std::int64_t(sizeof(T))) return false;
    growthLeft_ -= n * std::int64_t(sizeof(T));
    spent_ += n * std::int64_t(sizeof(T));
    return true;
  }
  // Takes n elements of type T that a count claims: only within the allowance as well.
  template <typename T>
  bool claim(std::int64_t n) {
    return n <= 0 || (n <= (allowance() - spent_) / std::int64_t(sizeof(T)) && take<T>(n));
  }
  // What the route may take in all: 64 bytes for each character of the elements held, and 1 MB.
  std::int64_t allowance() const { return std::min(cap, held_ * kPerByte + kBase); }

  // Counts the characters of a line's elements as held when it is the first line of its list (a
  // list of settings, items or the like, named by its section code and name) ...
  void hold(const QString& list, std::int64_t length);
  // ... or the first line of its kind (0..15) for a station.
  void hold(std::int64_t station, int kind, std::int64_t length);

private:
  std::int64_t growthLeft_;
  std::int64_t spent_ = 0;
  std::int64_t held_ = 0; // characters
  std::unordered_set<QString> lists_; // not a QSet: memory that runs out as it grows must throw
  std::vector<std::uint16_t> stationKinds_; // a bit for each kind of line a station had
};
