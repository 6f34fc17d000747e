/*
 * Estimates the memory that a route's counts ask for and names the largest asker when the total is
 * over the limit. needs turns each count into a key, the number to show and its bytes; both public
 * functions add up the same list, so the size and the refusal cannot disagree.
 */
#include "route/RosCountProblem.h"

#include <algorithm>
#include <array>

namespace {

struct Need {
  const char* key;
  std::int64_t count; // the count as the message names it
  double bytes;       // double: a product of two lying counts overflows 64 bits
};

template <typename T>
Need need(const char* key, std::int64_t count) {
  // A negative count asks for no memory, but keeps its value for the message.
  return {key, count, double(std::max<std::int64_t>(count, 0)) * double(sizeof(T))};
}

std::array<Need, 8> needs(const RosData& ros) {
  Long actions = 0; // the station asking for the most moves names them
  // Two stations with 3 and 5 moves are named as 5 but take the bytes of 8.
  double allActions = 0;
  for (const SokRec& s : ros.SokData) {
    actions = std::max(actions, s.ACTCNT);
    allActions += double(std::max<Long>(s.ACTCNT, 0));
  }
  // The count and the records may differ after a broken read; the larger one is used.
  const std::int64_t stations = std::max(std::int64_t(ros.SOKCNT), std::int64_t(ros.SokData.size()));
  Need items = need<KouRec>("KOUCNT", ros.KOUCNT);
  // 51 items at 100 stations take 5100 cells, so this product can outweigh the item records
  // themselves.
  items.bytes += double(std::max<Long>(ros.KOUCNT, 0)) * double(stations) * double(sizeof(MenchoRec)); // the cells
  const Need moves{"ACTCNT", actions, allActions * double(sizeof(ActRec))};
  return {need<SokRec>("SOKCNT", ros.SOKCNT),
          items,
          need<KubRec>("KUBCNT", ros.KUBCNT),
          need<SkmRec>("SKMCNT", ros.SKMCNT),
          need<Arr1<QString, 2>>("KIRIKJCNT", ros.KIRIKJCNT),
          need<Arr1<QString, 2>>("MORIKJCNT", ros.MORIKJCNT),
          need<IdoPtnRec>("IDO_PTNCNT", ros.IDO_PTNCNT),
          moves};
}

double total(const std::array<Need, 8>& all) {
  double sum = 0;
  for (const Need& n : all) sum += n.bytes;
  return sum;
}

} // namespace

double RosCountBytes(const RosData& ros) { return total(needs(ros)); }

QString RosCountProblem(const RosData& ros, std::int64_t allowedBytes) {
  const std::array<Need, 8> all = needs(ros);
  if (total(all) <= double(allowedBytes)) return {};
  const Need& most = *std::max_element(all.begin(), all.end(), [](const Need& a, const Need& b) { return a.bytes < b.bytes; });
  return QStringLiteral("件数 %1=%2 がファイルの大きさに対して大きすぎます").arg(QLatin1String(most.key)).arg(most.count);
}
