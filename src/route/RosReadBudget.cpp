#include "route/RosReadBudget.h"

void RosReadBudget::hold(const QString& list, std::int64_t bytes) {
  if (bytes <= 0 || lists_.contains(list)) return;
  lists_.insert(list);
  heldBytes_ += bytes;
}

void RosReadBudget::hold(std::int64_t station, int kind, std::int64_t bytes) {
  if (bytes <= 0 || station < 0) return;
  if (std::size_t(station) >= stationKinds_.size()) stationKinds_.resize(std::size_t(station) + 1);
  std::uint16_t& kinds = stationKinds_[std::size_t(station)];
  const auto bit = std::uint16_t(1u << kind);
  if (kinds & bit) return;
  kinds |= bit;
  heldBytes_ += bytes;
}
