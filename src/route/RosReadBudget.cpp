/*
 * Raises the held count behind allowance(), remembering list names and station bits so repeats add
 * nothing.
 */
#include "route/RosReadBudget.h"

void RosReadBudget::hold(const QString& list, std::int64_t length) {
  if (length <= 0 || !lists_.insert(list).second) return;
  held_ += length;
}

void RosReadBudget::hold(std::int64_t station, int kind, std::int64_t length) {
  if (length <= 0 || station < 0) return;
  // At least doubling keeps rising station numbers from resizing every time: size 4, station 4
  // gives 8.
  if (std::size_t(station) >= stationKinds_.size())
    stationKinds_.resize(std::max(std::size_t(station) + 1, 2 * stationKinds_.size()));
  std::uint16_t& kinds = stationKinds_[std::size_t(station)];
  const auto bit = std::uint16_t(1u << kind);
  if (kinds & bit) return;
  kinds |= bit;
  held_ += length;
}
