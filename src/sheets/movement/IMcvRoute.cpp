/*
 * Replaces the route by a shorter one of usable stations for the length of a pass and puts it back
 * afterwards. IMcv_Condense fills new vectors first and swaps them in only when every single
 * distance has been read, so a refusal leaves the route as it was. IMcvCondensed holds the full
 * route meanwhile and restores it in its destructor.
 */
#include "sheets/movement/IMcvRoute.h"

#include "movement/IdoKouVol.h"
#include "route/common/Format.h"

#include <QVariant>
#include <utility>

namespace {

// The single distance of a station; a blank one reads as 0.
std::optional<double> singleDistance(const SokRec& s) {
  const QString t = s.TANKYO.trimmed();
  if (t.isEmpty()) return 0.0;
  if (!IsNumeric(t)) return std::nullopt;
  return Val(t);
}

} // namespace

std::optional<IMcvSavedRoute> IMcv_Condense(RosData& ros, IdoState& st, Long& first, Long& last,
                                            QString* badStation) {
  const Long n = ros.SOKCNT;
  const Long m = st.NoKuiCnt;
  std::vector<SokRec> sok(size_t(m) + 1);
  std::vector<double> zan0(size_t(m) + 1), fus0(size_t(m) + 1), zan(size_t(m) + 1), fus(size_t(m) + 1);
  double carry = 0;
  Long j = 0;
  for (Long i = 1; i <= n; ++i) {
    const SokRec& s = ros.SokData[size_t(i)];
    const std::optional<double> d = singleDistance(s);
    if (!d) {
      if (badStation) *badStation = Ido_SokName(ros, i);
      return std::nullopt;
    }
    // carry keeps the distance of skipped stations for the next usable one: a skipped 5 followed
    // by a usable 15 gives 20. The test on j keeps the writes inside the m + 1 slots.
    if (Ido_NoKuiIndex(st, i) < 1 || j >= m) {
      carry += *d;
      continue;
    }
    ++j;
    SokRec c = s;
    c.TANKYO = VTrim(QVariant(*d + carry));
    for (Long a = 1; a <= c.ACTCNT && a < Long(c.ACTION.size()); ++a)
      if (c.ACTION[size_t(a)].ACT == ActSend) c.ACTION[size_t(a)].SOK = Ido_NoKuiIndex(st, c.ACTION[size_t(a)].SOK);
    sok[size_t(j)] = std::move(c);
    zan0[size_t(j)] = IdoAt(st.IdoZan0, i);
    fus0[size_t(j)] = IdoAt(st.IdoFus0, i);
    zan[size_t(j)] = IdoAt(st.IdoZan, i);
    fus[size_t(j)] = IdoAt(st.IdoFus, i);
    carry = 0;
  }
  IMcvSavedRoute saved;
  saved.SOKCNT = n;
  saved.first = first;
  saved.last = last;
  saved.SokData = std::exchange(ros.SokData, std::move(sok));
  saved.IdoZan0 = std::exchange(st.IdoZan0, std::move(zan0));
  saved.IdoFus0 = std::exchange(st.IdoFus0, std::move(fus0));
  saved.IdoZan = std::exchange(st.IdoZan, std::move(zan));
  saved.IdoFus = std::exchange(st.IdoFus, std::move(fus));
  ros.SOKCNT = m;
  first = Ido_NoKuiIndex(st, first);
  last = Ido_NoKuiIndex(st, last);
  Prog().PrnSokSt = first;
  Prog().PrnSokEd = last;
  return saved;
}

void IMcv_Restore(RosData& ros, IdoState& st, IMcvSavedRoute& saved, Long& first, Long& last) {
  ros.SOKCNT = saved.SOKCNT;
  ros.SokData = std::move(saved.SokData);
  st.IdoZan0 = std::move(saved.IdoZan0);
  st.IdoFus0 = std::move(saved.IdoFus0);
  st.IdoZan = std::move(saved.IdoZan);
  st.IdoFus = std::move(saved.IdoFus);
  first = saved.first;
  last = saved.last;
  saved = IMcvSavedRoute{};
}

IMcvCondensed::~IMcvCondensed() {
  // saved_ is empty when condense refused or was not called, and then there is nothing to put
  // back.
  if (saved_) IMcv_Restore(Ros(), Ido(), *saved_, first_, last_);
}

bool IMcvCondensed::condense(QString* badStation) {
  // Call it once per object: a second call would replace the saved full route by the condensed
  // one.
  saved_ = IMcv_Condense(Ros(), Ido(), first_, last_, badStation);
  return saved_.has_value();
}
