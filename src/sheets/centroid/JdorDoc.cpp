/*
 * Splits the sheet's items into groups of K places and runs each group over the whole station
 * range on pages of its own. run takes a station through its name, the row rule and the layout's
 * virtual drawing calls, adds the volumes to pageSum and total, and closes a page when rowsLeft
 * runs down. Route and style are held by reference and must outlive the object, and the layout
 * must set W before run.
 */
#include "sheets/centroid/JdorDoc.h"

#include "output/PrnLayer.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "volume/IntervalRule.h"
#include "volume/VolDoc.h"

namespace {

constexpr Integer kSheet = 8;

// A whole number as the sheets print it: a blank in place of the plus sign.
QString numberText(Long v) { return (v >= 0 ? QStringLiteral(" ") : QString()) + QString::number(v); }

} // namespace

Long Jdor_PageCount(Long stations, Integer perPage, Long groups) {
  // A page holds perPage - 1 stations beside its closing row, so perPage must be at least 2. With
  // 10 slots, 9 stations and the total fit on one page, 10 stations need 10 / 9 + 1 = 2, and 18
  // need 3, the last holding just the total.
  const Long perGroup = stations < perPage ? 1 : stations / (perPage - 1) + 1;
  return groups * perGroup;
}

JdorDoc::JdorDoc(const RosData& ros, const JdorStyle& st, float ratio, Long first, Long last)
    : ros(ros), prn(ros.JUDOR_PRN), st(st), ratio(ratio), first(first), last(last), n(last - first + 1),
      S(st.SOKPERPAGE), K(st.KOUPERPAGE), H(double(st.MIDL1) + st.MIDL2 + st.MIDL3 + st.MIDL4),
      T(double(st.MIDL1) + st.MIDL2), digits(ros), rule(ros, ros.JUDOR_PRN.KOUPRN), pageSum(size_t(K) + 1),
      total(size_t(K) + 1) {
  N = GetMaxPjun(ros, kSheet);
  items.assign(size_t(N) + 1, -1);
  for (Long p = 1; p <= N; ++p) items[size_t(p)] = GetKouByPjun(ros, kSheet, p);
}

Long JdorDoc::itemAt(Integer q) const {
  const Long p = g + q - 1;
  return q >= 1 && q <= K && p <= N ? items[size_t(p)] : -1;
}

PrintControl& JdorDoc::vp() const { return PrnTarget(); }

void JdorDoc::normalFont() const { vp().FontSize = st.FONTNOMALSIZE * ratio; }

void JdorDoc::title(const QString& text) const {
  vp().FontUnderline = true;
  vp().FontSize = st.FONTLARGESIZE * ratio;
  PrnTextCenter(0, st.MIDL1, text, W);
  normalFont();
  vp().FontUnderline = false;
}

void JdorDoc::pageNumber() const {
  if (st.PAGETP == 1) {
    PrnTextRight(float(W - 3), T + st.SLDTOP0, numberText(page) + u'/' + numberText(pageCount));
    return;
  }
  vp().FontUnderline = true;
  PrnTextRight(float(W), 0, QStringLiteral("No. ") + numberText(page));
  vp().FontUnderline = false;
}

void JdorDoc::stationName(Integer r, const QString& name) {
  const double upper = y(r) + st.SLDTOP1;
  VolDoc_StationName(st.SLDLFT, upper, upper + 1, prn.SOKUPDOWN, st.PLSPLS, names.lastNo, name);
}

// captionUp: how many lines above the reference line the row stands when the station names
// are on the upper line (1 for the last slot, 3 for the one above it).
void JdorDoc::sumRow(const QString& caption, Integer captionUp, const std::vector<double>& sums) {
  FigurePlace(caption);
  // d is the lower line of the last slot: captionUp 1 reaches that slot's upper line and 3 the
  // upper line of the slot above, while one less gives the lower line of the same slot.
  const double d = y(Integer(S - 1)) + 1;
  const bool upperName = prn.SOKUPDOWN == 1 || prn.SOKUPDOWN == 3;
  PrnTextCenter(st.SLDLFT0, d - (upperName ? captionUp : captionUp - 1) + st.SLDTOP, caption, st.SOKMEILENGTH);
  if (prn.COLUPDOWN != 1 && prn.COLUPDOWN != 2) return;
  const double line = d - (prn.COLUPDOWN == 1 ? captionUp : captionUp - 1) + st.SLDTOP;
  for (Integer q = 1; q <= K; ++q)
    if (itemAt(q) > 0) PrnTextRight(float(volumeRight(q) - st.SLDRGT), line, FmtNum(sums[size_t(q)], ros.DORKETA));
}

void JdorDoc::Jdor_SubTotal(int mode) {
  sumRow(QStringLiteral("小　計"), mode == 2 ? 1 : 3, pageSum);
  --rowsLeft;
  std::fill(pageSum.begin(), pageSum.end(), 0.0);
}

void JdorDoc::Jdor_Total() {
  sumRow(QStringLiteral("合　計"), 1, total);
  rowsLeft = 0;
}

void JdorDoc::newPage() {
  vp().NewPage();
  PrevPageInit();
  VolDoc_PageState(page);
}

bool JdorDoc::run() {
  VolDoc_PageState(0);
  Long groups = 0;
  for (Long p = 1; p <= N; p += K) groups += drawn(p) ? 1 : 0;
  // The page count must be known before drawing, since the first page may already print it.
  pageCount = Jdor_PageCount(n, S, groups);
  std::vector<Long> starts;
  for (Long p = 1; p <= N; p += K)
    if (drawn(p)) starts.push_back(p);
  for (size_t gi = 0; gi < starts.size(); ++gi) {
    g = starts[gi];
    const bool more = gi + 1 < starts.size();
    // Names, sums and the rule's carried values start afresh, because every group walks the same
    // stations again.
    names.start(ros, first);
    rule.startGroup(K);
    std::fill(pageSum.begin(), pageSum.end(), 0.0);
    std::fill(total.begin(), total.end(), 0.0);
    rowsLeft = S;
    for (Long i = first; i <= last; ++i) {
      if (VolDoc_Cancelled()) return false;
      if (rowsLeft == 0) rowsLeft = S;
      if (rowsLeft == S) ++page;
      // take must come before stationName, which reads the lastNo that take may have changed.
      const QString name = names.take(ros, i);
      FigurePlace(name);
      const Integer r = Integer(S - rowsLeft);
      stationName(r, name);
      rule.stationStep(i);
      stationValues(r);
      // An excluded station keeps its name and slot but gets no item rows and adds nothing to the
      // sums.
      for (Integer q = 1; q <= K && !rule.excluded(); ++q) {
        const Long item = itemAt(q);
        if (item < 1) continue;
        const JdorRow row = rule.itemStep(q, item);
        itemValues(r, q, item, row);
        pageSum[size_t(q)] = Dor_AddToSum(pageSum[size_t(q)], row.V.value_or(0), ros.DORKETA);
        total[size_t(q)] = Dor_AddToSum(total[size_t(q)], row.V.value_or(0), ros.DORKETA);
      }
      rule.endStation();
      --rowsLeft;
      if (rowsLeft <= 1) {
        if (n > S - 1) Jdor_SubTotal(2);
        if (n < S && i == last) Jdor_Total();
        Jdor_PageFrame();
        // With n + 1 == S the total has just closed the group, so the last group needs no further
        // page; otherwise more stations, the total or the next group follow.
        if (!(n + 1 == S && i == last && !more)) newPage();
      }
    }
    if (n + 1 != S) {
      if (rowsLeft > 0) {
        // On a partly filled page the subtotal takes the slot above the total; a group that fits
        // on one page has none.
        if (n > S - 1) Jdor_SubTotal(1);
      } else {
        ++page; // the total stands on the page the last full page began
      }
      Jdor_Total();
      Jdor_PageFrame();
      if (more) newPage();
    }
  }
  return true;
}
