/*
 * Counts the operations that each station's six list lines give and then fits the loaded route to
 * those counts. The lines have to be noted before mend is called, since a station without a noted
 * line counts as holding none. mend works in two passes: the first cuts the stations' operations,
 * the second fills missing volumes from partner stations that are already cut.
 */
#include "route/MoveLines.h"

#include "route/RosValue.h"
#include "route/common/TextLines.h"

#include <algorithm>

namespace {

constexpr const char16_t* kLists[] = {u"MAN", u"ACT", u"SOK", u"KOU", u"RYO", u"ETC"};
// The place of RYO in kLists; the two must change together.
constexpr std::size_t kRyo = 4;

bool isHaul(Integer act) { return act == ActSend || act == ActReceive; }

// The elements of a list line up to the last one that holds more than blanks, the station
// (element 1) included; an element is the text before a comma.
qint64 filledElements(QStringView value) {
  // Text after the last comma is no element, so the search walks back from there. "5,1,,3,,,"
  // stops at "3" and gives 4 elements, which note lowers to 3 operations.
  qsizetype end = value.lastIndexOf(u',');
  while (end >= 0) {
    const qsizetype start = end == 0 ? 0 : value.lastIndexOf(u',', end - 1) + 1;
    if (!value.sliced(start, end - start).trimmed().isEmpty()) return value.first(end).count(u',') + 1;
    end = start - 1;
  }
  return 0;
}

} // namespace

void MoveLines::note(QStringView list, QStringView value) {
  const auto at =
      std::find_if(std::begin(kLists), std::end(kLists), [&](const char16_t* l) { return list == QStringView(l); });
  const qsizetype comma = IndexNearStart(value, u',');
  if (at == std::end(kLists) || comma < 0) return;
  // Each element ends with a comma; the first is the station.
  Held& held = lines_[LeadingWhole<Long>(value.first(comma))];
  const std::size_t k = std::size_t(at - std::begin(kLists));
  // The station's own comma is taken off: "5,1,1,2," has four commas and gives 3 operations. The
  // larger value is kept, so a second line for a station cannot lower the count.
  held.elements[k] = std::max(held.elements[k], qint64(value.count(u',')) - 1);
  held.filled[k] = std::max(held.filled[k], filledElements(value) - 1);
}

MoveMismatch MoveLines::mend(RosData& ros) const {
  MoveMismatch found;
  const Long last = std::min<Long>(ros.SOKCNT, Long(ros.SokData.size()) - 1);
  for (Long s = 1; s <= last; ++s) {
    SokRec& st = ros.SokData[std::size_t(s)];
    const Counts filled = heldAt(s).filled;
    if (*std::max_element(filled.begin(), filled.end()) > std::max<Long>(st.ACTCNT, 0)) found.longOnes.push_back(s);
    if (st.ACTCNT <= 0) continue;
    const Counts c = counts(s);
    if (*std::min_element(c.begin(), c.end()) >= st.ACTCNT) continue;
    found.shortOnes.push_back(s);
    // The longest list decides: with a count of 5 and lists of 4, 4, 4, 4, 4 and 2, four
    // operations stay and the last two lack a volume.
    st.ACTCNT = std::min<Long>(st.ACTCNT, Long(*std::max_element(c.begin(), c.end())));
    st.ACTION.resize(std::size_t(st.ACTCNT) + 1);
  }
  for (const Long s : found.shortOnes) {
    SokRec& st = ros.SokData[std::size_t(s)];
    for (Long j = counts(s)[kRyo] + 1; j <= st.ACTCNT; ++j) {
      ActRec& op = st.ACTION[std::size_t(j)];
      if (!isHaul(op.ACT) || op.SOK < 1 || op.SOK > last) continue;
      const SokRec& partner = ros.SokData[std::size_t(op.SOK)];
      // The partner's own volume line may stop short too; past its end there is no volume to take.
      const Long held = std::min<Long>(partner.ACTCNT, Long(counts(op.SOK)[kRyo]));
      for (Long k = 1; k <= held; ++k) {
        const ActRec& m = partner.ACTION[std::size_t(k)];
        if (m.ACT == (op.ACT == ActSend ? ActReceive : ActSend) && m.SOK == s && m.MAN == op.MAN) {
          op.RYO = m.RYO;
          break;
        }
      }
    }
  }
  return found;
}
