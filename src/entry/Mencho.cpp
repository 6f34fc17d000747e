/*
 * Reads, formats and writes the area and length values of the stations, addressed by window row.
 * GetKouByYjun turns a row into an item, which selects both the cell and the number of decimals.
 * Reading goes through sideOf and accepts missing cells, while MenChoSv writes through makeSide,
 * which creates them.
 */
#include "entry/Mencho.h"

#include "entry/TypedNumber.h"
#include "route/RosValue.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"

#include <algorithm>

namespace {

// The cell of an item at a station, or null where it is missing.
template <typename R>
auto sideOf(R& ros, Long station, Long item, Integer side) -> decltype(&ros.SokData[0].MENCHO[0].SIDE[1]) {
  // Callers pass the looked-up item unchecked, so a row without an item has to end here as null.
  if (station < 1 || std::size_t(station) >= ros.SokData.size() || item < 1 || side < 1 || side > 2)
    return nullptr;
  auto& s = ros.SokData[std::size_t(station)];
  if (std::size_t(item) >= s.MENCHO.size()) return nullptr;
  return &s.MENCHO[std::size_t(item)].SIDE[std::size_t(side)];
}

// Expects station and item of at least 1 and side 1 or 2. With SOKCNT 10, station 4 grows the list
// to at least 11 records and station 11 to 12. Growing can move the records, so do not keep an
// earlier reference across a call.
MenchoSide& makeSide(RosData& ros, Long station, Long item, Integer side) {
  const auto need = std::size_t(std::max(station, ros.SOKCNT)) + 1;
  if (ros.SokData.size() < need) ros.SokData.resize(need);
  SokRec& s = ros.SokData[std::size_t(station)];
  if (s.MENCHO.size() <= std::size_t(item)) s.MENCHO.resize(std::size_t(item) + 1);
  return s.MENCHO[std::size_t(item)].SIDE[std::size_t(side)];
}

} // namespace

Long MenchoRowCount(const RosData& ros) {
  // Searches from the end, so gaps are counted: items on rows 1 and 4 give 4.
  for (Long r = ros.KOUCNT; r >= 1; --r)
    if (GetKouByYjun(ros, r) > 0) return r;
  return 0;
}

Integer MenchoKeta(const RosData& ros, Long item) {
  if (item >= 1 && std::size_t(item) < ros.KouData.size()) {
    const KouRec& k = ros.KouData[std::size_t(item)];
    // The deduction kinds are tested first, so they use DORKETA even when DANKKOU gives the other
    // items their own digits.
    if (k.SHU == ShuCutDeduct || k.SHU == ShuFillDeduct) return ros.DORKETA;
    if (ros.DANKKOU != 0) return k.KETA;
  }
  return ros.DANKETA;
}

QString MenchoShow(const RosData& ros, Long row, const QString& stored) {
  if (stored.trimmed().isEmpty()) return QString();
  return FormatNum(Val(stored), 0, MenchoKeta(ros, GetKouByYjun(ros, row)));
}

// An empty string is an accepted blank entry; nullopt means the text was not accepted as a number.
std::optional<QString> MenchoTyped(const RosData& ros, Long row, const QString& typed) {
  if (typed.trimmed().isEmpty()) return QString();
  const std::optional<double> v = TypedNumber(typed, true);
  if (!v) return std::nullopt;
  return FormatNum(*v, 0, MenchoKeta(ros, GetKouByYjun(ros, row)));
}

// Text that is not numeric comes back blank, whereas MenchoShow formats whatever Val makes of it.
QString MenchoPutBack(const RosData& ros, Long row, const QString& stored) {
  const std::optional<double> v = NumericValue(stored);
  return v ? FormatNum(*v, 0, MenchoKeta(ros, GetKouByYjun(ros, row))) : QString();
}

QString MenchoValue(const RosData& ros, Long station, Long row, Integer side) {
  const MenchoSide* s = sideOf(ros, station, GetKouByYjun(ros, row), side);
  return s ? s->VALUE.toString() : QString();
}

MenchoTexts MenChoEd(const RosData& ros, Long station, Long rows) {
  // Index 0 is unused, and a negative row count still gives this one element.
  MenchoTexts texts(std::size_t(std::max<Long>(rows, 0)) + 1);
  for (Long r = 1; r <= rows; ++r)
    for (Integer j = 1; j <= 2; ++j) texts[std::size_t(r)][std::size_t(j)] = MenchoValue(ros, station, r, j);
  return texts;
}

void MenChoSv(RosData& ros, Long station, const MenchoTexts& texts) {
  if (station < 1) return;
  for (std::size_t r = 1; r < texts.size(); ++r) {
    const Long k = GetKouByYjun(ros, Long(r));
    // Rows without an item are skipped; for the others blank texts are written too and replace the
    // stored value.
    if (k < 1) continue;
    for (Integer j = 1; j <= 2; ++j) makeSide(ros, station, k, j).VALUE = texts[r][std::size_t(j)];
  }
}

void MenchoDiscardStrokes(RosData& ros, Long station, Long row, Integer side) {
  MenchoSide* s = sideOf(ros, station, GetKouByYjun(ros, row), side);
  if (!s) return;
  // Leaves one default record at index 0 with a count of 0; VALUE is not touched.
  s->STROKE.assign(1, StrokeRec{});
  s->STROKECNT = 0;
}

QString MenchoCaption(Long station, Long sokcnt, const QString& name1, const QString& name2) {
  // Both names go into one arg call, so a name that itself contains %4 is not substituted again.
  return QStringLiteral("面積・長さ [%1/%2] : %3%4").arg(station).arg(sokcnt).arg(name1, name2);
}
