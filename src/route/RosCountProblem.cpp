#include "route/RosCountProblem.h"

#include "route/DatList.h"

#include <algorithm>

namespace {

struct Need {
  const char* key;
  std::int64_t count;
  double bytes; // double: a product of two lying counts overflows 64 bits
};

template <typename T>
Need need(const char* key, std::int64_t count) {
  return {key, count, double(std::max<std::int64_t>(count, 0)) * double(sizeof(T))};
}

} // namespace

QString RosCountProblem(const RosData& ros, std::int64_t fileBytes) {
  Long actions = 0; // the station asking for the most moves
  for (const SokRec& s : ros.SokData) actions = std::max(actions, s.ACTCNT);
  const std::int64_t stations = std::max(std::int64_t(ros.SOKCNT), std::int64_t(ros.SokData.size()));
  Need items = need<KouRec>("KOUCNT", ros.KOUCNT);
  items.bytes += double(std::max<Long>(ros.KOUCNT, 0)) * double(stations) * double(sizeof(MenchoRec)); // the cells
  const Need needs[] = {need<SokRec>("SOKCNT", ros.SOKCNT),
                        items,
                        need<KubRec>("KUBCNT", ros.KUBCNT),
                        need<SkmRec>("SKMCNT", ros.SKMCNT),
                        need<Arr1<QString, 2>>("KIRIKJCNT", ros.KIRIKJCNT),
                        need<Arr1<QString, 2>>("MORIKJCNT", ros.MORIKJCNT),
                        need<IdoPtnRec>("IDO_PTNCNT", ros.IDO_PTNCNT),
                        need<ActRec>("ACTCNT", actions)};
  double total = 0;
  for (const Need& n : needs) total += n.bytes;
  if (total <= double(RosReadBudget::forFileSize(fileBytes).bytesLeft)) return {};
  const Need& most =
      *std::max_element(std::begin(needs), std::end(needs), [](const Need& a, const Need& b) { return a.bytes < b.bytes; });
  return QStringLiteral("件数 %1=%2 がファイルの大きさに対して大きすぎます").arg(QLatin1String(most.key)).arg(most.count);
}
