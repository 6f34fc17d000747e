#include "route/SokAry.h"

#include "route/common/Format.h"
#include "route/RosValue.h"

#include <QVariant>
#include <algorithm>
#include <utility>

namespace {

// Clears a station's names, distances, curve texts, centroid radius, cells and flags; the
// curve type and the movement operations are left as they are.
void blankStation(SokRec& s, Long kouCnt) {
  s.NAME1.clear();
  s.NAME2.clear();
  s.TANKYO.clear();
  s.TUIKYO.clear();
  s.CL_MH.clear();
  s.CL_A1.clear();
  s.CL_R.clear();
  s.CL_A2.clear();
  s.CL_STN.clear();
  s.JUSIN_R.clear();
  s.JOGAI = 0;
  s.IDOFUNO = 0;
  s.MENCHO.assign(std::size_t(std::max(kouCnt, Long(0))) + 1, MenchoRec{});
}

// Renumbers CL_STN of stations 1..last with shift(v, station) for every numeric reference
// v with from <= v <= to.
template <typename Shift>
void renumber(RosData& ros, Long last, Long from, Long to, Shift shift) {
  for (Long k = 1; k <= last; ++k) {
    QString& ref = ros.SokData[std::size_t(k)].CL_STN;
    const std::optional<double> v = NumericValue(ref);
    if (v && *v >= from && *v <= to) ref = VTrim(QVariant(shift(*v, k)));
  }
}

} // namespace

void SokAry_Insert(RosData& ros, Long start, Long count) {
  const Long old = ros.SOKCNT;
  if (count < 1 || start < 1 || start > old + 1) return;
  ros.SokData.resize(std::size_t(old) + std::size_t(count) + 1);
  for (Long i = old; i >= start; --i) ros.SokData[std::size_t(i + count)] = std::move(ros.SokData[std::size_t(i)]);
  // An inserted station starts empty: no curve type and no operations of the station
  // that stood at its index before.
  for (Long j = start; j < start + count; ++j) {
    SokRec fresh;
    blankStation(fresh, ros.KOUCNT);
    ros.SokData[std::size_t(j)] = std::move(fresh);
  }
  renumber(ros, old + count, start, old, [&](double v, Long) { return v + count; });
}

void SokAry_Delete(RosData& ros, Long start, Long count, bool remove) {
  const Long old = ros.SOKCNT;
  if (count < 1 || start < 1 || start + count - 1 > old || std::size_t(old) >= ros.SokData.size()) return;
  if (!remove) {
    for (Long i = start; i < start + count; ++i) blankStation(ros.SokData[std::size_t(i)], ros.KOUCNT);
    return;
  }
  for (Long i = start + count; i <= old; ++i) ros.SokData[std::size_t(i - count)] = std::move(ros.SokData[std::size_t(i)]);
  ros.SokData.resize(std::size_t(std::max(old - count, Long(1))) + 1);
  renumber(ros, old - count, start, old, [&](double v, Long k) { return std::max(v - count, double(k)); });
}
