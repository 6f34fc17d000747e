#include "route/DatList.h"

#include "route/KubRitu.h"
#include "route/RosFileKeys.h"
#include "route/RosValue.h"
#include "route/UiYield.h"
#include "route/common/Lookups.h"
#include "route/common/TextLines.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace {

// Grows an array to the elements 0..last (a negative last counts as 0), keeping its entries.
template <typename List>
bool growTo(List& v, std::int64_t last, RosReadBudget& budget) {
  const std::int64_t n = std::max<std::int64_t>(last, 0) + 1;
  if (n <= std::int64_t(v.size())) return true;
  if (!budget.take<typename List::value_type>(n - std::int64_t(v.size()))) return false;
  v.resize(std::size_t(n));
  return true;
}

// Sizes an array for a list line of a count: shortened to the elements 0..count when the
// count was lowered, grown towards it only as far as the line can reach (a value of n
// characters holds at most n elements).
template <typename List>
bool sizeFor(List& v, std::int64_t count, QStringView value, RosReadBudget& budget) {
  const std::int64_t n = std::max<std::int64_t>(count, 0) + 1;
  if (n < std::int64_t(v.size())) {
    v.resize(std::size_t(n));
    return true;
  }
  return growTo(v, std::min<std::int64_t>(count, value.size() + 1), budget);
}

// A walk over a comma list: the elements taken (-1 when the walk was stopped) and the
// characters up to the comma after the last of them.
struct Walk {
  std::int64_t elements;
  qsizetype length;
};

// Walks the elements 1..limit of a comma list: each element is the text before the next
// comma; text after the last comma is no element. take(i, element) returns false to stop
// the read; a take(i, element, bits) gets the bits of the element's characters as well, for
// BeyondDouble.
template <typename Take>
Walk forEachElement(QStringView value, std::int64_t limit, bool yield, Take take) {
  // Elements are short: a plain walk costs less than a search call for each. The user
  // interface is offered its events once for a run of elements, weighed as that many.
  constexpr std::int64_t kYieldRun = 64;
  constexpr bool withBits = std::is_invocable_v<Take, std::int64_t, QStringView, char16_t>;
  const char16_t* const p = value.utf16();
  const qsizetype n = value.size();
  std::int64_t i = 0;
  qsizetype start = 0;
  for (qsizetype at = 0; i < limit; start = ++at) {
    char16_t bits = 0;
    if constexpr (withBits)
      while (at < n && p[at] != u',') bits |= p[at++];
    else
      while (at < n && p[at] != u',') ++at;
    if (at == n) break;
    bool go;
    if constexpr (withBits) go = take(i + 1, value.sliced(start, at - start), bits);
    else go = take(i + 1, value.sliced(start, at - start));
    if (!go) return {-1, start};
    if (++i % kYieldRun == 0 && yield) UiYield(kYieldRun);
  }
  if (yield && i % kYieldRun != 0) UiYield(unsigned(i % kYieldRun));
  return {i, start};
}

// Notes an element refused by its field.
void refuse(RosRefused* refused, const QString& what, QStringView element) {
  if (refused) refused->note(what, element);
}

// A list as the budget counts what the file holds: its section code and name.
QString listId(QStringView code, QStringView name) { return code.toString() + u' ' + name.toString(); }

// The kinds of a station's lines, each held once.
enum StationLine { kValues = 0, kCentroidsX = 2, kCentroidsY = 4, kActions = 6 };

bool setStations(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget, RosRefused* refused) {
  // Each setter returns false when it refuses the element and leaves its field; bits are the
  // element's for BeyondDouble.
  using Set = bool (*)(SokRec&, QStringView, char16_t);
  static const struct { const char16_t* name; Set set; } lists[] = {
      {u"NAME1", [](SokRec& s, QStringView e, char16_t) { s.NAME1 = e.toString(); return true; }},
      {u"NAME2", [](SokRec& s, QStringView e, char16_t) { s.NAME2 = e.toString(); return true; }},
      {u"TANKYO", [](SokRec& s, QStringView e, char16_t b) { return StoreDistanceText(s.TANKYO, e, b, kTankyoLimit); }},
      {u"TUIKYO", [](SokRec& s, QStringView e, char16_t b) { return StoreDistanceText(s.TUIKYO, e, b, kTuikyoLimit); }},
      {u"JUSIN_R", [](SokRec& s, QStringView e, char16_t b) { return StoreNumberText(s.JUSIN_R, e, b); }},
      {u"CL_MH", [](SokRec& s, QStringView e, char16_t b) { return StoreNumberText(s.CL_MH, e, b); }},
      {u"CL_A1", [](SokRec& s, QStringView e, char16_t b) { return StoreNumberText(s.CL_A1, e, b); }},
      {u"CL_R", [](SokRec& s, QStringView e, char16_t b) { return StoreNumberText(s.CL_R, e, b); }},
      {u"CL_A2", [](SokRec& s, QStringView e, char16_t b) { return StoreNumberText(s.CL_A2, e, b); }},
      {u"CL_STN", [](SokRec& s, QStringView e, char16_t b) { return StoreNumberText(s.CL_STN, e, b); }},
      {u"JOGAI", [](SokRec& s, QStringView e, char16_t) { return StoreWhole(s.JOGAI, e); }},
      {u"CL_CTYPE", [](SokRec& s, QStringView e, char16_t) { return StoreWholeText(s.CL_CTYPE, e); }},
      {u"IDOFUNO", [](SokRec& s, QStringView e, char16_t) { return StoreWhole(s.IDOFUNO, e); }},
      // The moves themselves are made by the action lines and the count's fit at the end.
      {u"ACTCNT",
       [](SokRec& s, QStringView e, char16_t) {
         if (!StoreWhole(s.ACTCNT, e)) return false;
         if (s.ACTCNT > 0 && std::int64_t(s.ACTION.size()) > std::int64_t(s.ACTCNT) + 1)
           s.ACTION.resize(std::size_t(s.ACTCNT) + 1);
         return true;
       }},
  };
  const auto list = std::find_if(std::begin(lists), std::end(lists),
                                 [&](const auto& l) { return name == QStringView(l.name); });
  if (list == std::end(lists)) return true;
  if (!sizeFor(ros.SokData, ros.SOKCNT, value, budget)) return false;
  const Walk walk = forEachElement(value, ros.SOKCNT, true, [&](std::int64_t i, QStringView e, char16_t bits) {
    if (!list->set(ros.SokData[std::size_t(i)], e, bits))
      refuse(refused, SokPlace(ros, Long(i)) + u' ' + name.toString(), e);
    return true;
  });
  budget.hold(listId(u"SD", name), walk.length);
  return true;
}

bool setActions(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget, RosRefused* refused) {
  using Set = bool (*)(ActRec&, QStringView);
  static const struct { const char16_t* name; Set set; } lists[] = {
      {u"MAN", [](ActRec& a, QStringView e) { return StoreWhole(a.MAN, e); }},
      {u"ACT", [](ActRec& a, QStringView e) { return StoreWhole(a.ACT, e); }},
      {u"SOK", [](ActRec& a, QStringView e) { return StoreWhole(a.SOK, e); }},
      {u"KOU", [](ActRec& a, QStringView e) { return StoreWhole(a.KOU, e); }},
      {u"RYO", [](ActRec& a, QStringView e) { return StoreFloating(a.RYO, e); }},
      {u"ETC",
       [](ActRec& a, QStringView e) {
         if (BeyondDouble(e)) return false;
         a.ETC = NumberAsText(e);
         return true;
       }},
  };
  const auto list = std::find_if(std::begin(lists), std::end(lists),
                                 [&](const auto& l) { return name == QStringView(l.name); });
  if (list == std::end(lists)) return true;
  // Element 1 is the station; its moves grow as far as the line reaches, up to its count.
  const qsizetype comma = IndexNearStart(value, u',');
  if (comma < 0) return true;
  const Long s = LeadingWhole<Long>(value.first(comma));
  if (s < 1 || s > ros.SOKCNT || s >= Long(ros.SokData.size())) return true;
  SokRec& station = ros.SokData[std::size_t(s)];
  if (station.ACTCNT > 0 && !sizeFor(station.ACTION, station.ACTCNT, value, budget)) return false;
  const std::int64_t moves = std::max<std::int64_t>(std::int64_t(station.ACTION.size()) - 1, 0);
  const Walk walk = forEachElement(value, moves + 1, false, [&](std::int64_t i, QStringView e) {
    if (i > 1 && !list->set(station.ACTION[std::size_t(i - 1)], e))
      refuse(refused, SokPlace(ros, s) + QStringLiteral(" 作業 %1 ").arg(i - 1) + name.toString(), e);
    return true;
  });
  budget.hold(s, kActions + int(list - std::begin(lists)), walk.length);
  return true;
}

bool setHaulMethods(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget,
                    RosRefused* refused) {
  if (!sizeFor(ros.IdoPtn, ros.IDO_PTNCNT, value, budget)) return false;
  ros.IdoPtn[0] = IdoPtnRec{};
  Walk walk{0, 0};
  if (name == u"NAME")
    walk = forEachElement(value, ros.IDO_PTNCNT, false, [&](std::int64_t i, QStringView e) {
      ros.IdoPtn[std::size_t(i)].IDO_NAME = e.toString();
      return true;
    });
  else if (name == u"KYORI")
    walk = forEachElement(value, ros.IDO_PTNCNT, false, [&](std::int64_t i, QStringView e) {
      if (!StoreFloating(ros.IdoPtn[std::size_t(i)].IDO_KYORI, e)) refuse(refused, QStringLiteral("IDO_KYORI"), e);
      return true;
    });
  budget.hold(listId(u"IDOCALC", name), walk.length);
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

// True when the text is empty or only blanks: what trims to nothing. A value mostly starts
// with its number.
bool blank(QStringView text) {
  if (!text.isEmpty() && !text.front().isSpace()) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// The station a station line names within the count, in s (nothing for any other), the
// stations grown to it where the lists did not reach it; false when the budget does not
// allow them.
bool stationOf(RosData& ros, QStringView name, RosReadBudget& budget, std::optional<Long>& s) {
  s = StationKey(name);
  if (!s || *s < 1 || *s > ros.SOKCNT) {
    s.reset();
    return true;
  }
  return growTo(ros.SokData, *s, budget);
}

// The elements of a station line: its value set and a value for every item.
std::int64_t lineElements(const RosData& ros) { return std::max<std::int64_t>(std::int64_t(ros.KOUCNT) + 1, 0); }

// A cell's side as the warning names it: "測点 NO.2 (2) 項目 3 切土 変更前".
QString cellPlace(const RosData& ros, Long s, std::int64_t item, int side) {
  QString place = SokPlace(ros, s) + QStringLiteral(" 項目 %1").arg(item);
  if (item < std::int64_t(ros.KouData.size()) && !ros.KouData[std::size_t(item)].KNAME.isEmpty())
    place += u' ' + ros.KouData[std::size_t(item)].KNAME;
  return place + (side == 1 ? QStringLiteral(" 変更前") : QStringLiteral(" 変更後"));
}

// Centroid lines. A side gets room for its stroke 1 when an element gives it a value; an
// empty element over a side without strokes leaves nothing to store.
bool setCentroids(RosData& ros, QStringView name, QStringView value, bool x, RosReadBudget& budget,
                  RosRefused* refused) {
  // A line without centroids (commas and blanks after its value set) stores nothing.
  const qsizetype first = IndexNearStart(value, u',');
  if (std::all_of(value.begin() + first + 1, value.end(), [](QChar c) { return c == u',' || c == u' '; }))
    return true;
  std::optional<Long> s;
  if (!stationOf(ros, name, budget, s)) return false;
  if (!s) return true;
  const std::optional<int> side = valueSet(value);
  if (!side) return true;
  SokRec& station = ros.SokData[std::size_t(*s)];
  const std::int64_t limit = lineElements(ros);
  if (!sizeFor(station.MENCHO, limit, value, budget)) return false;
  const Walk walk = forEachElement(value, limit, true, [&](std::int64_t i, QStringView e) {
    const std::size_t k = std::size_t(i - 1);
    if (i == 1 || k >= station.MENCHO.size()) return true;
    MenchoSide& cell = station.MENCHO[k].SIDE[*side];
    const QStringView t = e.trimmed();
    if (BeyondDouble(t)) {
      refuse(refused, cellPlace(ros, *s, i - 1, *side) + (x ? QStringLiteral(" 重心X") : QStringLiteral(" 重心Y")), t);
      return true;
    }
    if (cell.STROKE.size() < 2) {
      if (t.isEmpty()) return true;
      if (!growTo(cell.STROKE, 1, budget)) return false;
    }
    (x ? cell.STROKE[1].JUSIN.X : cell.STROKE[1].JUSIN.Y) = t.toString();
    return true;
  });
  budget.hold(*s, (x ? kCentroidsX : kCentroidsY) + *side - 1, walk.length);
  return walk.elements >= 0;
}

bool setPrefixes(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget, RosRefused* refused) {
  if (!sizeFor(ros.SkmData, ros.SKMCNT, value, budget)) return false;
  using Set = bool (*)(SkmRec&, QStringView);
  static const struct { const char16_t* name; Set set; } lists[] = {
      {u"SNAME", [](SkmRec& s, QStringView e) { s.SNAME = e.toString(); return true; }},
      {u"AUTOFIT", [](SkmRec& s, QStringView e) { return StoreWhole(s.AUTOFIT, e); }},
      {u"FUNC", [](SkmRec& s, QStringView e) { return StoreWhole(s.FUNC, e); }},
      {u"KETA",
       [](SkmRec& s, QStringView e) {
         if (!StoreWhole(s.KETA, e)) return false;
         s.KETA = std::clamp<Integer>(s.KETA, 0, rosfile::kMaxPrefixDigits);
         return true;
       }},
  };
  for (const auto& list : lists)
    if (name == QStringView(list.name)) {
      const Walk walk = forEachElement(value, ros.SKMCNT, true, [&](std::int64_t i, QStringView e) {
        if (!list.set(ros.SkmData[std::size_t(i)], e)) refuse(refused, name.toString(), e);
        return true;
      });
      budget.hold(listId(u"SKM", name), walk.length);
    }
  return true;
}

bool setItems(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget, RosRefused* refused) {
  if (!sizeFor(ros.KouData, ros.KOUCNT, value, budget)) return false;
  auto& items = ros.KouData;
  if (name == u"PJUN") {
    Integer p = 0;
    const Walk walk = forEachElement(value, std::int64_t(ros.KOUCNT) + 1, true, [&](std::int64_t i, QStringView e) {
      if (i == 1) p = LeadingWhole<Integer>(e);
      else if (p >= 1 && p <= 9 && !StoreWhole(items[std::size_t(i - 1)].PJUN[std::size_t(p)], e))
        refuse(refused, name.toString(), e);
      return true;
    });
    if (p >= 1 && p <= 9) budget.hold(QStringLiteral("KOU PJUN %1").arg(p), walk.length);
    return true;
  }
  if (name == u"KETA") {
    const Walk walk = forEachElement(value, ros.KOUCNT, true, [&](std::int64_t i, QStringView e) {
      if (!StoreWhole(items[std::size_t(i)].KETA, e)) refuse(refused, name.toString(), e);
      return true;
    });
    // Without a DANKKOU in the file, the item after the last element gets DANKETA.
    if (ros.DANKKOU == 999 && walk.elements < ros.KOUCNT)
      items[std::size_t(walk.elements + 1)].KETA = ToWhole<Byte>(ros.DANKETA);
    budget.hold(listId(u"KOU", name), walk.length);
    return true;
  }
  using Set = bool (*)(KouRec&, QStringView);
  static const struct { const char16_t* name; Set set; } lists[] = {
      {u"KNAME", [](KouRec& k, QStringView e) { k.KNAME = e.toString(); return true; }},
      {u"KNAME2", [](KouRec& k, QStringView e) { k.KNAME2 = e.toString(); return true; }},
      {u"SHU", [](KouRec& k, QStringView e) { return StoreWhole(k.SHU, e); }},
      {u"KUBUN",
       [](KouRec& k, QStringView e) {
         const std::optional<Integer> v = WholeValue<Integer>(e);
         if (v) k.KUBUN = *v;
         return v.has_value();
       }},
      {u"YJUN", [](KouRec& k, QStringView e) { return StoreWhole(k.YJUN, e); }},
      {u"IDOPJUN", [](KouRec& k, QStringView e) { return StoreWhole(k.IDOPJUN, e); }},
      {u"USE", [](KouRec&, QStringView) { return true; }},
  };
  for (const auto& list : lists)
    if (name == QStringView(list.name)) {
      const Walk walk = forEachElement(value, ros.KOUCNT, true, [&](std::int64_t i, QStringView e) {
        if (!list.set(items[std::size_t(i)], e)) refuse(refused, name.toString(), e);
        return true;
      });
      budget.hold(listId(u"KOU", name), walk.length);
    }
  return true;
}

bool setClasses(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget, RosRefused* refused) {
  if (!sizeFor(ros.KubData, ros.KUBCNT, value, budget)) return false;
  using Set = bool (*)(KubRec&, QStringView);
  static const struct { const char16_t* name; Set set; } lists[] = {
      {u"DKNAME", [](KubRec& k, QStringView e) { k.DKNAME = e.toString(); return true; }},
      {u"SHU", [](KubRec& k, QStringView e) { return StoreWholeText(k.SHU, e); }},
      {u"RITU",
       [](KubRec& k, QStringView e) {
         if (KubRituBeyondDouble(e)) return false;
         k.RITU = e.toString();
         return true;
       }},
      {u"RYU_FUKA", [](KubRec& k, QStringView e) { return StoreWhole(k.RYU_FUKA, e); }},
      {u"UME_MODOSHI", [](KubRec& k, QStringView e) { return StoreWhole(k.UME_MODOSHI, e); }},
  };
  for (const auto& list : lists)
    if (name == QStringView(list.name)) {
      const Walk walk = forEachElement(value, ros.KUBCNT, true, [&](std::int64_t i, QStringView e) {
        if (!list.set(ros.KubData[std::size_t(i)], e)) refuse(refused, name.toString(), e);
        return true;
      });
      budget.hold(listId(u"KUB", name), walk.length);
    }
  return true;
}

bool setTable(RosData& ros, QStringView name, QStringView value, RosReadBudget& budget) {
  const Long rows = std::max({ros.KIRIKJCNT, ros.MORIKJCNT, Long(0)});
  if (!sizeFor(ros.KOUJOTBL, rows, value, budget)) return false;
  const std::size_t column = name == u"KIRIKJ" ? 1 : name == u"MORIKJ" ? 2 : 0;
  if (column) {
    const Walk walk = forEachElement(value, rows, false, [&](std::int64_t i, QStringView e) {
      ros.KOUJOTBL[std::size_t(i)][column] = e.toString();
      return true;
    });
    budget.hold(listId(u"KJTBL", name), walk.length);
  }
  return true;
}

} // namespace

bool DatList_Set(RosData& ros, QStringView code, QStringView name, QStringView value, RosReadBudget* budget,
                 RosRefused* refused) {
  RosReadBudget unlimited(std::numeric_limits<std::int64_t>::max());
  RosReadBudget& b = budget ? *budget : unlimited;
  // The station lines, most of a file, come first.
  if (code == u"SSOK") return DatList_SetValues(ros, name, value, b, refused) >= 0;
  if (code == u"JUKEI_X") return setCentroids(ros, name, value, true, b, refused);
  if (code == u"JUKEI_Y") return setCentroids(ros, name, value, false, b, refused);
  if (code == u"SD") return setStations(ros, name, value, b, refused);
  if (code == u"SA") return setActions(ros, name, value, b, refused);
  if (code == u"IDOCALC") return setHaulMethods(ros, name, value, b, refused);
  if (code == u"SKM") return setPrefixes(ros, name, value, b, refused);
  if (code == u"KOU") return setItems(ros, name, value, b, refused);
  if (code == u"KUB") return setClasses(ros, name, value, b, refused);
  if (code == u"KJTBL") return setTable(ros, name, value, b);
  return true;
}

std::int64_t DatList_SetValues(RosData& ros, QStringView station, QStringView value, RosReadBudget& budget,
                               RosRefused* refused) {
  const std::int64_t limit = lineElements(ros);
  // Counts the elements of a line that stores nothing; the storing walk counts its own.
  auto elements = [&] { return std::min<std::int64_t>(value.count(u','), limit); };
  std::optional<Long> s;
  if (!stationOf(ros, station, budget, s)) return -1;
  if (!s) return elements();
  SokRec& st = ros.SokData[std::size_t(*s)];
  if (!sizeFor(st.MENCHO, limit, value, budget)) return -1;
  const std::optional<int> side = valueSet(value);
  if (!side) return elements();
  const Walk walk = forEachElement(value, limit, true, [&](std::int64_t i, QStringView e, char16_t bits) {
    if (i > 1 && !blank(e)) {
      if (BeyondDouble(e, bits)) refuse(refused, cellPlace(ros, *s, i - 1, *side), e);
      else st.MENCHO[std::size_t(i - 1)].SIDE[*side].VALUE = e;
    }
    return true;
  });
  budget.hold(*s, kValues + *side - 1, walk.length);
  return walk.elements;
}
