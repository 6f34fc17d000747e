/*
 * Turns the centroid volume computation into delimited text lines. Jdor_TxtOut sets the shared
 * style values, refuses other computation methods and opens the file; Jdor_TxtLines runs a
 * TxtWriter that passes finished lines to a callback. The writer goes through the items in print
 * order and, within an item, through the stations, taking the figures from JdorRowRule. Fields
 * collect on an upper and a lower line that are sent out as a pair. A countdown of free rows
 * decides where headings, subtotals and blank lines fall.
 */
#include "sheets/centroid/JdorText.h"

#include "output/TextOut.h"
#include "route/common/Dialogs.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "sheets/centroid/JdorNames.h"
#include "sheets/centroid/JdorRows.h"
#include "sheets/centroid/JdorStyle.h"
#include "volume/IntervalRule.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

constexpr Integer kSheet = 8;

class TxtWriter {
public:
  TxtWriter(const RosData& ros, Integer S, const std::function<void(const QString&)>& out)
      : ros(ros), prn(ros.JUDOR_PRN), S(S), out(out), digits(ros), rule(ros, ros.JUDOR_PRN.KOUPRN),
        E(TxtQuote({})), onUpper(ros.JUDOR_PRN.COLUPDOWN == 1) {}

  void run(Long first, Long last);

private:
  const RosData& ros;
  const JudorPrn& prn;
  const Integer S;
  const std::function<void(const QString&)>& out;
  const JdorDigits digits;
  JdorRowRule rule;
  const QString E; // a blank field
  // COLUPDOWN 1 puts the values on the upper line, any other setting on the lower one.
  const bool onUpper;
  Long item = -1;
  // Below 1 once a page of one row or less has had its heading lines: the lines stand only
  // at the top of the block then.
  Long rowsLeft = 0;
  double pageSum = 0, blockSum = 0;

  // A line being built: fields after the first are preceded by the separator.
  struct Line {
    const QString& delim;
    QString text;
    // A flag rather than a test for empty text, so that a separator still follows a first field
    // that is empty.
    bool started = false;
    Line& operator<<(const QString& field) {
      if (started) text += delim;
      text += field;
      started = true;
      return *this;
    }
  };
  // Must stay declared before l1 and l2, which keep a reference to it. That reference also ties a
  // TxtWriter to its place: lines in a copy would still point at the first object's delimiter.
  const QString delim = TxtDelim();
  Line l1{delim, {}}, l2{delim, {}};

  void write() {
    for (Line* l : {&l1, &l2}) {
      out(l->text);
      l->text.resize(0); // keeps the room for the next line
      l->started = false;
    }
  }
  // A value on the line COLUPDOWN names and a blank field on the other.
  void byLine(const QString& v) {
    (onUpper ? l1 : l2) << v;
    (onUpper ? l2 : l1) << E;
  }
  void value(const std::optional<double>& v, Integer decimals) {
    if (v) byLine(FmtNum(*v, decimals));
    else blanks(1);
  }
  void blanks(int n) {
    for (int i = 0; i < n; ++i) {
      l1 << E;
      l2 << E;
    }
  }
  // Settings 1 and 3 of SOKUPDOWN put the caption on the upper line, all others on the lower.
  void caption(const QString& text) {
    const bool upper = prn.SOKUPDOWN == 1 || prn.SOKUPDOWN == 3;
    l1 << (upper ? TxtQuote(text) : E);
    l2 << (upper ? E : TxtQuote(text));
  }

  // The station's fields on the two lines, and its name as they show it.
  struct Stake {
    QString upper, lower, name;
  };
  Stake stakeFields(JdorStakeNames& names, Long st) const;
  void Jdor_TxtHeader();
  void sumLines(const QString& text, double sum);
  // The subtotal uses up a row of the page, which brings rowsLeft from 1 to 0 on a full page and
  // so makes run() begin a new page at the next station.
  void Jdor_TxtSubTotal() {
    sumLines(QStringLiteral("小　計"), pageSum);
    --rowsLeft;
    pageSum = 0;
  }
  void Jdor_TxtTotal() { sumLines(QStringLiteral("合　計"), blockSum); }
};

// With an item, both lines get ten fields: the item name and eight blanks above match the nine
// column captions below. A print place without an item gets the station heading alone.
void TxtWriter::Jdor_TxtHeader() {
  l1 << TxtQuote(QStringLiteral("名称"));
  l2 << TxtQuote(QStringLiteral("測　 点"));
  DoEvents();
  if (item > 0) {
    l1 << TxtQuote(GetKouPrnName(ros, item, kSheet));
    for (int i = 0; i < 8; ++i) l1 << E;
    for (const char16_t* c : {u"① (R)半径", u"②  (X)センターから図心までの距離", u"③ (R'=①＋②)図心までの距離",
                              u"④  (L)センターでの縦断方向距離", u"⑤ (L=(③×④)/①)図心間の縦断方向距離", u"平均距離",
                              u"断面積", u"平均断面積", u"立積"})
      l2 << TxtQuote(QString::fromUtf16(c));
  }
  write();
}

// The eight blanks move the sum past the other value columns into the ninth, the volume. The line
// that COLUPDOWN does not select ends after its caption field.
void TxtWriter::sumLines(const QString& text, double sum) {
  FigurePlace(text);
  caption(text);
  if (item > 0 && (prn.COLUPDOWN == 1 || prn.COLUPDOWN == 2)) {
    Line& line = onUpper ? l1 : l2;
    for (int i = 0; i < 8; ++i) line << E;
    line << FmtNum(sum, ros.DORKETA);
  }
  write();
}

// Settings 3 and 4 join a plus station to names.lastNo and place the result on the upper line in
// both cases; for other stations 3 acts like 1 (upper) and 4 like 2 (lower). Any further setting
// leaves both fields empty but still returns the name, which run() passes to FigurePlace.
TxtWriter::Stake TxtWriter::stakeFields(JdorStakeNames& names, Long st) const {
  const QString name = names.take(ros, st);
  if ((prn.SOKUPDOWN == 3 || prn.SOKUPDOWN == 4) && IsPlusName(name)) {
    const QString joined = names.lastNo.trimmed() + name;
    return {TxtQuote(joined), E, joined};
  }
  if (prn.SOKUPDOWN == 1 || prn.SOKUPDOWN == 3) return {TxtQuote(name), E, name};
  if (prn.SOKUPDOWN == 2 || prn.SOKUPDOWN == 4) return {E, TxtQuote(name), name};
  return {{}, {}, name};
}

void TxtWriter::run(Long first, Long last) {
  const Long N = GetMaxPjun(ros, kSheet), n = last - first + 1;
  // Indexed by print place from 1, with slot 0 unused.
  std::vector<Long> items(size_t(std::max<Long>(N, 0)) + 1, -1);
  for (Long p = 1; p <= N; ++p) items[size_t(p)] = GetKouByPjun(ros, kSheet, p);
  // Every item's block names the same stations: their fields are made once.
  std::vector<Stake> stakes;
  if (N >= 1) {
    JdorStakeNames names;
    names.start(ros, first);
    for (Long st = first; st <= last; ++st) stakes.push_back(stakeFields(names, st));
  }
  for (Long p = 1; p <= N; ++p) {
    item = items[size_t(p)];
    rowsLeft = S;
    // One place per block, so the areas and R' carried by the rule start afresh with each item.
    rule.startGroup(1);
    pageSum = blockSum = 0;
    for (Long st = first; st <= last; ++st) {
      DoEvents();
      // The reset comes before the heading test, so the first station after a full page gets a
      // heading.
      if (rowsLeft == 0) rowsLeft = S;
      if (rowsLeft == S) Jdor_TxtHeader();
      const Stake& stake = stakes[size_t(st - first)];
      FigurePlace(stake.name);
      l1 << stake.upper;
      l2 << stake.lower;
      rule.stationStep(st);
      // An excluded station keeps its name fields but gets no values and adds nothing to the sums.
      if (!rule.excluded()) {
        value(rule.shownR(), digits.R);
        if (item > 0) {
          const JdorRow r = rule.itemStep(1, item);
          // A deduction item shows its volume alone: seven blanks stand for X to Av, which keeps
          // the volume in the ninth value column.
          if (Dor_IsDeduction(ros.KouData[size_t(item)].SHU)) {
            blanks(7);
            if (r.V) byLine(FmtNum(*r.V, digits.V));
            else byLine(QString());
          } else {
            value(r.X, digits.X);
            value(r.Rd, digits.Rd);
            value(r.L, digits.L);
            // Both lines carry a value here whatever COLUPDOWN says: the start of L' above, its
            // end below.
            l1 << (r.Ls ? FmtNum(*r.Ls, digits.Ls) : E);
            l2 << FmtNum(*r.Le, digits.Ls);
            value(r.D, digits.D);
            value(r.A, digits.A(ros, item));
            value(r.Av, digits.Av);
            value(r.V, digits.V);
          }
          // Page and block sums are built up side by side from the same volumes; a row without a
          // volume adds 0.
          pageSum = Dor_AddToSum(pageSum, r.V.value_or(0), ros.DORKETA);
          blockSum = Dor_AddToSum(blockSum, r.V.value_or(0), ros.DORKETA);
        }
      }
      rule.endStation();
      write();
      --rowsLeft;
      // One row is held back for the closing line. With S = 5 and 10 stations, subtotals follow
      // stations 4 and 8. With 4 stations or fewer the block fits one page, so a full page closes
      // with the total instead.
      if (rowsLeft <= 1) {
        if (n > S - 1) Jdor_TxtSubTotal();
        else Jdor_TxtTotal();
        out(QString());
      }
    }
    // When n equals S - 1 the loop has already written the total. Otherwise a partly filled last
    // page gets its subtotal first: with S = 5 and 10 stations, rowsLeft is 3 here, while with 8
    // stations it is 0 and the total follows directly.
    if (n != S - 1) {
      if (n > S - 1 && rowsLeft > 0) Jdor_TxtSubTotal();
      Jdor_TxtTotal();
      if (p < N) out(QString());
    }
  }
}

} // namespace

Integer Jdor_TxtRows(Long rowsPerPage) { return Integer(std::clamp<Long>(rowsPerPage, -32768, 32767)); }

void Jdor_TxtLines(const RosData& ros, Long first, Long last, Integer S, const std::function<void(const QString&)>& line) {
  TxtWriter(ros, S, line).run(first, last);
}

Integer Jdor_TxtOut(Long first, Long last, const QString& file, Long /*perRow*/, Long rowsPerPage) {
  // These are the shared style values, so the changes below outlast this call, even when the
  // output is refused.
  JdorStyle& st = JdorStyleValues();
  const Integer S = Jdor_TxtRows(rowsPerPage);
  st.SOKPERPAGE = S;
  st.KOUPERPAGE = 1; // one output position per block, whatever the items per row

  st.PLSPLS = 1;
  const RosData& ros = Ros();
  if (ros.KEIHOU != 1) {
    MsgBox(QStringLiteral("本計算は平均断面法でのみ使用可能です"), MsgIcon::Exclamation, MsgButtons::Ok,
           QStringLiteral("印刷"));
    return 0;
  }
  // Lines go to the file as they are produced; the whole text is not gathered first.
  if (!TxtOutWrite(file, [&](TextOut& out) { Jdor_TxtLines(ros, first, last, S, [&](const QString& l) { out.line(l); }); }))
    return 0;
  TxtOutDone(file);
  return -1;
}
