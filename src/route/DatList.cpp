#include "route/DatList.h"

#include "route/common/Format.h"
#include "route/RosFileKeys.h"
#include "route/RosValue.h"
#include "route/UiYield.h"
#include "route/common/TextLines.h"

#include <algorithm>

namespace {

// Sizes an array to the elements 0..last (a negative last counts as 0), keeping its entries.
template <typename List>
bool resizeTo(List& v, std::int64_t last, RosReadBudget& budget) {
  const std::int64_t n = std::max<std::int64_t>(last, 0) + 1;
  if (n > std::int64_t(v.size()) && !budget.take<typename List::value_type>(n - std::int64_t(v.size()))) return false;
  v.resize(std::size_t(n));
  return true;
}

// Walks the elements 1..limit of a comma list: each element is the text before the next
// comma; text after the last comma is no element. take(i, element) returns false to stop
// the read. Returns the number of elements taken, or -1 when take stopped it.
template <typename Take>
std::int64_t forEachElement(QStringView value, std::int64_t limit, bool yield, Take take) {
  // Elements are short: a plain walk costs less than a search call for each. The user
  // interface is offered its events once for a run of elements, weighed as that many.
  constexpr std::int64_t kYieldRun = 64;
  const char16_t* const p = value.utf16();
  const qsizetype n = value.size();
  std::int64_t i = 0;
  for (qsizetype start = 0, at = 0; i < limit; start = ++at) {
    while (at < n && p[at] != u',') ++at;
    if (at == n) break;
    if (!take(i + 1, value.sliced(start, at - start))) return -1;
    if (++i % kYieldRun == 0 && yield) UiYield(kYieldRun);
  }
  if (yield && i % kYieldRun != 0) UiYield(unsigned(i % kYieldRun));
  return i;
}

bool setStations(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget) {
  if (!resizeTo(ros.SokData, ros.SOKCNT, budget)) return false;
  using Set = bool (*)(SokRec&, QStringView, RosReadBudget&);
  static const struct { const char16_t* name; Set set; } lists[] = {
      {u"NAME1", [](SokRec& s, QStringView e, RosReadBudget&) { s.NAME1 = e.toString(); return true; }},
      {u"NAME2", [](SokRec& s, QStringView e, RosReadBudget&) { s.NAME2 = e.toString(); return true; }},
      {u"TANKYO", [](SokRec& s, QStringView e, RosReadBudget&) { s.TANKYO = e.toString(); return true; }},
      {u"TUIKYO", [](SokRec& s, QStringView e, RosReadBudget&) { s.TUIKYO = e.toString(); return true; }},
      {u"JUSIN_R", [](SokRec& s, QStringView e, RosReadBudget&) { s.JUSIN_R = e.toString(); return true; }},
      {u"CL_MH", [](SokRec& s, QStringView e, RosReadBudget&) { s.CL_MH = e.toString(); return true; }},
      {u"CL_A1", [](SokRec& s, QStringView e, RosReadBudget&) { s.CL_A1 = e.toString(); return true; }},
      {u"CL_R", [](SokRec& s, QStringView e, RosReadBudget&) { s.CL_R = e.toString(); return true; }},
      {u"CL_A2", [](SokRec& s, QStringView e, RosReadBudget&) { s.CL_A2 = e.toString(); return true; }},
      {u"CL_STN", [](SokRec& s, QStringView e, RosReadBudget&) { s.CL_STN = e.toString(); return true; }},
      {u"JOGAI", [](SokRec& s, QStringView e, RosReadBudget&) { s.JOGAI = LeadingWhole<Byte>(e); return true; }},
      {u"CL_CTYPE",
       [](SokRec& s, QStringView e, RosReadBudget&) {
         if (std::optional<double> v = NumericValue(e)) s.CL_CTYPE = ToWhole<Integer>(*v);
         return true;
       }},
      {u"IDOFUNO", [](SokRec& s, QStringView e, RosReadBudget&) { s.IDOFUNO = LeadingWhole<Integer>(e); return true; }},
      {u"ACTCNT",
       [](SokRec& s, QStringView e, RosReadBudget& b) {
         s.ACTCNT = LeadingWhole<Long>(e);
         return s.ACTCNT <= 0 || resizeTo(s.ACTION, s.ACTCNT, b);
       }},
  };
  for (const auto& list : lists) {
    if (name != QStringView(list.name)) continue;
    return forEachElement(value, ros.SOKCNT, true, [&](std::int64_t i, QStringView e) {
             return list.set(ros.SokData[std::size_t(i)], e, budget);
           }) >= 0;
  }
  return true;
}

// Notes an element whose number is beyond the range of its floating field.
void refuse(QStringList* refused, QStringView element) {
  if (refused) refused->append(element.toString());
}

void setActions(RosData& ros, QStringView name, QStringView value, QStringList* refused) {
  // Each setter returns false when it refuses the element and leaves its field.
  using Set = bool (*)(ActRec&, QStringView);
  static const struct { const char16_t* name; Set set; } lists[] = {
      {u"MAN", [](ActRec& a, QStringView e) { a.MAN = LeadingWhole<Integer>(e); return true; }},
      {u"ACT", [](ActRec& a, QStringView e) { a.ACT = LeadingWhole<Integer>(e); return true; }},
      {u"SOK", [](ActRec& a, QStringView e) { a.SOK = LeadingWhole<Long>(e); return true; }},
      {u"KOU", [](ActRec& a, QStringView e) { a.KOU = LeadingWhole<Long>(e); return true; }},
      {u"RYO",
       [](ActRec& a, QStringView e) {
         const std::optional<double> v = FloatingValue<double>(e);
         if (v) a.RYO = *v;
         return v.has_value();
       }},
      {u"ETC", [](ActRec& a, QStringView e) { a.ETC = NumberAsText(e); return true; }},
  };
  const auto list = std::find_if(std::begin(lists), std::end(lists),
                                 [&](const auto& l) { return name == QStringView(l.name); });
  if (list == std::end(lists)) return;
  SokRec* station = nullptr;
  forEachElement(value, std::numeric_limits<std::int64_t>::max(), false, [&](std::int64_t i, QStringView e) {
    if (i == 1) {
      const Long s = LeadingWhole<Long>(e);
      if (s >= 1 && s <= ros.SOKCNT && s < Long(ros.SokData.size())) station = &ros.SokData[std::size_t(s)];
    } else if (station && i - 1 < std::int64_t(station->ACTION.size())) {
      if (!list->set(station->ACTION[std::size_t(i - 1)], e)) refuse(refused, e);
    }
    return true;
  });
}

bool setHaulMethods(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget,
                    QStringList* refused) {
  if (!resizeTo(ros.IdoPtn, ros.IDO_PTNCNT, budget)) return false;
  ros.IdoPtn[0] = IdoPtnRec{};
  if (name == u"NAME")
    forEachElement(value, ros.IDO_PTNCNT, false, [&](std::int64_t i, QStringView e) {
      ros.IdoPtn[std::size_t(i)].IDO_NAME = e.toString();
      return true;
    });
  else if (name == u"KYORI")
    forEachElement(value, ros.IDO_PTNCNT, false, [&](std::int64_t i, QStringView e) {
      if (const std::optional<float> v = FloatingValue<float>(e)) ros.IdoPtn[std::size_t(i)].IDO_KYORI = *v;
      else refuse(refused, e);
      return true;
    });
  return true;
}

// Element 1 of a station line: the value set, 1 or 2.
std::optional<int> valueSet(QStringView value) {
  const qsizetype comma = IndexNearStart(value, u',');
  if (comma < 0) return std::nullopt;
  const Integer v = LeadingWhole<Integer>(value.first(comma));
  if (v != 1 && v != 2) return std::nullopt;
  return v;
}

// True when the text is empty or only blanks: what trims to nothing.
bool blank(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

SokRec* stationOf(RosData& ros, QStringView name) {
  std::optional<double> n = NumericValue(name);
  if (!n) return nullptr;
  const Long s = ToWhole<Long>(*n);
  return s >= 1 && s <= ros.SOKCNT && s < Long(ros.SokData.size()) ? &ros.SokData[std::size_t(s)] : nullptr;
}

// Centroid lines. A side gets room for its stroke 1 when an element gives it a value; an
// empty element over a side without strokes leaves nothing to store.
bool setCentroids(RosData& ros, QStringView name, QStringView value, bool x, RosReadBudget& budget) {
  // A line without centroids (commas and blanks after its value set) stores nothing.
  const qsizetype first = IndexNearStart(value, u',');
  if (std::all_of(value.begin() + first + 1, value.end(), [](QChar c) { return c == u',' || c == u' '; }))
    return true;
  SokRec* station = stationOf(ros, name);
  if (!station) return true;
  const std::optional<int> side = valueSet(value);
  if (!side) return true;
  return forEachElement(value, std::int64_t(ros.KOUCNT) + 1, true, [&](std::int64_t i, QStringView e) {
           const std::size_t k = std::size_t(i - 1);
           if (i == 1 || k >= station->MENCHO.size()) return true;
           MenchoSide& cell = station->MENCHO[k].SIDE[*side];
           const QStringView t = e.trimmed();
           if (cell.STROKE.size() < 2) {
             if (t.isEmpty()) return true;
             if (!resizeTo(cell.STROKE, 1, budget)) return false;
           }
           (x ? cell.STROKE[1].JUSIN.X : cell.STROKE[1].JUSIN.Y) = t.toString();
           return true;
         }) >= 0;
}

bool setPrefixes(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget) {
  if (!resizeTo(ros.SkmData, ros.SKMCNT, budget)) return false;
  using Set = void (*)(SkmRec&, QStringView);
  static const struct { const char16_t* name; Set set; } lists[] = {
      {u"SNAME", [](SkmRec& s, QStringView e) { s.SNAME = e.toString(); }},
      {u"AUTOFIT", [](SkmRec& s, QStringView e) { s.AUTOFIT = LeadingWhole<Byte>(e); }},
      {u"FUNC", [](SkmRec& s, QStringView e) { s.FUNC = LeadingWhole<Integer>(e); }},
      {u"KETA", [](SkmRec& s, QStringView e) {
         s.KETA = std::clamp<Integer>(LeadingWhole<Integer>(e), 0, rosfile::kMaxPrefixDigits);
       }},
  };
  for (const auto& list : lists)
    if (name == QStringView(list.name))
      forEachElement(value, ros.SKMCNT, true, [&](std::int64_t i, QStringView e) {
        list.set(ros.SkmData[std::size_t(i)], e);
        return true;
      });
  return true;
}

bool setItems(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget) {
  if (!resizeTo(ros.KouData, ros.KOUCNT, budget)) return false;
  auto& items = ros.KouData;
  if (name == u"PJUN") {
    Integer p = 0;
    forEachElement(value, std::int64_t(ros.KOUCNT) + 1, true, [&](std::int64_t i, QStringView e) {
      if (i == 1) p = LeadingWhole<Integer>(e);
      else if (p >= 1 && p <= 9) items[std::size_t(i - 1)].PJUN[std::size_t(p)] = LeadingWhole<Integer>(e);
      return true;
    });
    return true;
  }
  if (name == u"KETA") {
    const std::int64_t taken = forEachElement(value, ros.KOUCNT, true, [&](std::int64_t i, QStringView e) {
      items[std::size_t(i)].KETA = LeadingWhole<Byte>(e);
      return true;
    });
    // Without a DANKKOU in the file, the item after the last element gets DANKETA.
    if (ros.DANKKOU == 999 && taken < ros.KOUCNT) items[std::size_t(taken + 1)].KETA = ToWhole<Byte>(ros.DANKETA);
    return true;
  }
  using Set = void (*)(KouRec&, QStringView);
  static const struct { const char16_t* name; Set set; } lists[] = {
      {u"KNAME", [](KouRec& k, QStringView e) { k.KNAME = e.toString(); }},
      {u"KNAME2", [](KouRec& k, QStringView e) { k.KNAME2 = e.toString(); }},
      {u"SHU", [](KouRec& k, QStringView e) { k.SHU = LeadingWhole<Integer>(e); }},
      {u"KUBUN", [](KouRec& k, QStringView e) { k.KUBUN = LeadingWhole<Integer>(e); }},
      {u"YJUN", [](KouRec& k, QStringView e) { k.YJUN = LeadingWhole<Integer>(e); }},
      {u"IDOPJUN", [](KouRec& k, QStringView e) { k.IDOPJUN = LeadingWhole<Long>(e); }},
      {u"USE", [](KouRec&, QStringView) {}},
  };
  for (const auto& list : lists)
    if (name == QStringView(list.name))
      forEachElement(value, ros.KOUCNT, true, [&](std::int64_t i, QStringView e) {
        list.set(items[std::size_t(i)], e);
        return true;
      });
  return true;
}

bool setClasses(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget) {
  if (!resizeTo(ros.KubData, ros.KUBCNT, budget)) return false;
  using Set = void (*)(KubRec&, QStringView);
  static const struct { const char16_t* name; Set set; } lists[] = {
      {u"DKNAME", [](KubRec& k, QStringView e) { k.DKNAME = e.toString(); }},
      {u"SHU",
       [](KubRec& k, QStringView e) {
         if (std::optional<double> v = NumericValue(e)) k.SHU = ToWhole<Byte>(*v);
       }},
      {u"RITU", [](KubRec& k, QStringView e) { k.RITU = e.toString(); }},
      {u"RYU_FUKA", [](KubRec& k, QStringView e) { k.RYU_FUKA = LeadingWhole<Integer>(e); }},
      {u"UME_MODOSHI", [](KubRec& k, QStringView e) { k.UME_MODOSHI = LeadingWhole<Integer>(e); }},
  };
  for (const auto& list : lists)
    if (name == QStringView(list.name))
      forEachElement(value, ros.KUBCNT, true, [&](std::int64_t i, QStringView e) {
        list.set(ros.KubData[std::size_t(i)], e);
        return true;
      });
  return true;
}

bool setTable(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget) {
  const Long rows = std::max({ros.KIRIKJCNT, ros.MORIKJCNT, Long(0)});
  if (!resizeTo(ros.KOUJOTBL, rows, budget)) return false;
  const std::size_t column = name == u"KIRIKJ" ? 1 : name == u"MORIKJ" ? 2 : 0;
  if (column)
    forEachElement(value, rows, false, [&](std::int64_t i, QStringView e) {
      ros.KOUJOTBL[std::size_t(i)][column] = e.toString();
      return true;
    });
  return true;
}

} // namespace

bool DatList_Set(RosData& ros, QStringView code, QStringView name, QStringView value, RosReadBudget* budget,
                 QStringList* refused) {
  RosReadBudget unlimited{std::numeric_limits<std::int64_t>::max()};
  RosReadBudget& b = budget ? *budget : unlimited;
  // The station lines, most of a file, come first.
  if (code == u"SSOK") return DatList_SetValues(ros, name, value, b) >= 0;
  if (code == u"JUKEI_X") return setCentroids(ros, name, value, true, b);
  if (code == u"JUKEI_Y") return setCentroids(ros, name, value, false, b);
  if (code == u"SD") return setStations(ros, name, value, b);
  if (code == u"SA") {
    setActions(ros, name, value, refused);
    return true;
  }
  if (code == u"IDOCALC") return setHaulMethods(ros, name, value, b, refused);
  if (code == u"SKM") return setPrefixes(ros, name, value, b);
  if (code == u"KOU") return setItems(ros, name, value, b);
  if (code == u"KUB") return setClasses(ros, name, value, b);
  if (code == u"KJTBL") return setTable(ros, name, value, b);
  return true;
}

std::int64_t DatList_SetValues(RosData& ros, QStringView station, QStringView value, RosReadBudget& budget) {
  const std::int64_t limit = std::max<std::int64_t>(std::int64_t(ros.KOUCNT) + 1, 0);
  // Counts the elements of a line that stores nothing; the storing walk counts its own.
  auto elements = [&] { return std::min<std::int64_t>(value.count(u','), limit); };
  SokRec* st = stationOf(ros, station);
  if (!st) return elements();
  if (!resizeTo(st->MENCHO, limit, budget)) return -1;
  const std::optional<int> side = valueSet(value);
  if (!side) return elements();
  return forEachElement(value, limit, true, [&](std::int64_t i, QStringView e) {
    if (i > 1 && !blank(e)) st->MENCHO[std::size_t(i - 1)].SIDE[*side].VALUE = e;
    return true;
  });
}
