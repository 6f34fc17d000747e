/*
 * Shifts, removes, blanks and marks stations while protecting the entry row, which sits in the
 * same array at SOKCNT + 1. Inserting and deleting follow one order: take the entry out, shift the
 * stations, adjust SOKCNT, then put the entry back at its new position.
 */
#include "entry/SokLines.h"

#include "route/SokAry.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Leaves an empty record behind, so the shift cannot carry a second copy of the typed row along.
std::optional<SokRec> takeEntry(RosData& ros) {
  const auto i = std::size_t(ros.SOKCNT) + 1;
  if (ros.SOKCNT < 0 || ros.SokData.size() <= i) return std::nullopt;
  return std::exchange(ros.SokData[i], SokRec{});
}

// Empties every element past the stations and puts the entry row back after the last one.
void putEntry(RosData& ros, std::optional<SokRec> entry) {
  const auto i = std::size_t(ros.SOKCNT) + 1;
  for (std::size_t k = i; k < ros.SokData.size(); ++k) ros.SokData[k] = SokRec{};
  if (!entry) return;
  if (ros.SokData.size() <= i) ros.SokData.resize(i + 1);
  ros.SokData[i] = std::move(*entry);
}

// With 10 stations, a request for 5 from station 8 is held to 3; a start past the last station
// gives 0.
Long stationsFrom(const RosData& ros, Long first, Long n) {
  if (first < 1) return 0;
  return std::clamp<Long>(std::min<Long>(n, ros.SOKCNT - first + 1), 0, ros.SOKCNT);
}

} // namespace

void SokInsertLines(RosData& ros, Long pos, Long n) {
  if (n < 1) return;
  pos = std::clamp<Long>(pos, 1, ros.SOKCNT + 1);
  std::optional<SokRec> entry = takeEntry(ros);
  SokAry_Insert(ros, pos, n);
  // The count must change before putEntry, which finds the entry row's place from SOKCNT and
  // empties everything from there on.
  ros.SOKCNT += n;
  putEntry(ros, std::move(entry));
}

Long SokDeleteLines(RosData& ros, Long first, Long n, bool entryToo) {
  const Long k = stationsFrom(ros, first, n);
  std::optional<SokRec> entry = takeEntry(ros);
  if (k > 0) {
    SokAry_Delete(ros, first, k, true);
    ros.SOKCNT -= k;
  }
  putEntry(ros, entryToo ? std::nullopt : std::move(entry));
  return k;
}

Long SokBlankLines(RosData& ros, Long first, Long n, bool entryToo) {
  const Long k = stationsFrom(ros, first, n);
  if (k > 0) SokAry_Delete(ros, first, k, false);
  // Only the four typed fields are cleared here; the entry row's other members stay as they are.
  if (entryToo) {
    const auto i = std::size_t(ros.SOKCNT) + 1;
    if (i < ros.SokData.size()) {
      SokRec& e = ros.SokData[i];
      e.NAME1.clear();
      e.NAME2.clear();
      e.TANKYO.clear();
      e.TUIKYO.clear();
    }
  }
  return k;
}

void SokJogaiSet(RosData& ros, Long first, Long last, bool excluded) {
  last = std::min(last, ros.SOKCNT);
  for (Long n = std::max<Long>(first, 1); n <= last && std::size_t(n) < ros.SokData.size(); ++n)
    ros.SokData[std::size_t(n)].JOGAI = excluded ? 1 : 0;
}

QString JogaiLabel(const RosData& ros, Long n) {
  const bool excluded = n >= 1 && std::size_t(n) < ros.SokData.size() && ros.SokData[std::size_t(n)].JOGAI == 1;
  return excluded ? QStringLiteral("(%1)").arg(n) : QString::number(n);
}
