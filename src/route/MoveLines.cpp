#include "route/MoveLines.h"

#include "route/RosValue.h"
#include "route/common/TextLines.h"

#include <algorithm>

namespace {

constexpr const char16_t* kLists[] = {u"MAN", u"ACT", u"SOK", u"KOU", u"RYO", u"ETC"};
constexpr std::size_t kRyo = 4;

bool isHaul(Integer act) { return act == ActSend || act == ActReceive; }

} // namespace

void MoveLines::note(QStringView list, QStringView value) {
  const auto at =
      std::find_if(std::begin(kLists), std::end(kLists), [&](const char16_t* l) { return list == QStringView(l); });
  const qsizetype comma = IndexNearStart(value, u',');
  if (at == std::end(kLists) || comma < 0) return;
  // Each element ends with a comma; the first is the station.
  qint64& n = lines_[LeadingWhole<Long>(value.first(comma))][std::size_t(at - std::begin(kLists))];
  n = std::max(n, qint64(value.count(u',')) - 1);
}

std::vector<Long> MoveLines::mend(RosData& ros) const {
  std::vector<Long> shortOnes;
  const Long last = std::min<Long>(ros.SOKCNT, Long(ros.SokData.size()) - 1);
  for (Long s = 1; s <= last; ++s) {
    SokRec& st = ros.SokData[std::size_t(s)];
    if (st.ACTCNT <= 0) continue;
    const Counts c = counts(s);
    if (*std::min_element(c.begin(), c.end()) >= st.ACTCNT) continue;
    shortOnes.push_back(s);
    st.ACTCNT = std::min<Long>(st.ACTCNT, Long(*std::max_element(c.begin(), c.end())));
    st.ACTION.resize(std::size_t(st.ACTCNT) + 1);
  }
  for (const Long s : shortOnes) {
    SokRec& st = ros.SokData[std::size_t(s)];
    for (Long j = counts(s)[kRyo] + 1; j <= st.ACTCNT; ++j) {
      ActRec& op = st.ACTION[std::size_t(j)];
      if (!isHaul(op.ACT) || op.SOK < 1 || op.SOK > last) continue;
      const SokRec& partner = ros.SokData[std::size_t(op.SOK)];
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
  return shortOnes;
}
