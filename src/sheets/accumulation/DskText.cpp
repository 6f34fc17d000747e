/*
 * Writes the accumulation table as delimited text. The page walk computes each station and the
 * hooks append finished lines to a list: two heading lines when a page begins, an upper and a
 * lower line for each station row and each sum, and an empty line at the end of a page. The list
 * is then written out line by line. Heading, station and sum lines are built separately, so a
 * column added or moved in one must be changed in the others too.
 */
#include "sheets/accumulation/DskText.h"

#include "output/TextOut.h"
#include "route/UiYield.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "sheets/accumulation/DskFigures.h"
#include "sheets/accumulation/DskPages.h"

#include <algorithm>

namespace {

constexpr Long kMaxCount = 32767; // the count is 16-bit

class DskTextPages : public DskPages {
public:
  DskTextPages(DskCalc& calc, const DskBars& bars, Long rows, QStringList& out)
      : DskPages(calc, rows), ros(calc.ros), cols(calc.cols), prn(ros.DSK_PRN), bars(bars), out(out),
        m1(ros.KEIHOU == 1), S(TxtDelim()), lastAuto(GetLastAutoSok(ros, calc.setup.first)) {}

private:
  // ros must stay declared ahead of prn, m1 and lastAuto, which are initialised from it.
  const RosData& ros;
  const DskColumns& cols;
  const DskPrn& prn;
  const DskBars& bars;
  QStringList& out;
  const bool m1;
  const QString S;
  QString lastAuto; // name of the last No. stake reached

  // F gives a quoted field and B a bare one, each with its delimiter; a bare empty field still
  // holds its column's place.
  QString F(const QString& t) const { return TxtQuote(t) + S; }
  QString B(const QString& t) const { return t + S; }
  QString D(double v) const { return DskNum(v, ros.DORKETA); }
  QString K(double v) const { return DskNum(v, ros.SOKKETA); }
  bool nameUpper() const { return prn.SOKUPDOWN == 1 || prn.SOKUPDOWN == 3; }
  bool nameLower() const { return prn.SOKUPDOWN == 2 || prn.SOKUPDOWN == 4; }
  bool rates(Integer g) const { return (g == 1 ? ros.KIRIHOSE : ros.MORIHOSE) == 1; }
  bool firstStation() const { return calc.n == calc.setup.first; }

  // This pass cannot be cancelled: it only lets the interface catch up, so the walk runs through
  // to its end.
  bool next() override {
    UiYield();
    return true;
  }

  void head() override {
    QString l1 = F({}) + F({}) + F({});
    QString l2 = F(QStringLiteral("測点番号")) + F(QStringLiteral("距　離")) + F(QStringLiteral("追加距離"));
    const auto rate = [&](Integer g, Long kub) {
      return F(DskRateText(kub >= 1 ? ros.KubData[std::size_t(kub)].RITU : QString(), rates(g)));
    };
    for (Integer j = 1; j <= cols.DskKiriCnt; ++j) {
      // The backfill class is left out of the cut columns here and in the rows and sums; it
      // follows the cut total in a column of its own.
      if (calc.isUme(j)) continue;
      l1 += F(DskKubName(ros, cols.kubNo(1, j)));
      l2 += rate(1, cols.kubNo(1, j));
    }
    l2 += B(rates(1) ? QStringLiteral("補正切土量") : QStringLiteral("切土量"));
    if (calc.setup.ume) {
      const Long kub = cols.DskUmeCol > 0 ? cols.kubNo(1, cols.DskUmeCol) : 0;
      // Three fields above the cut total, the backfill and the net volume, matching the three that
      // l2 gets; without backfill only the cut total needs one.
      l1 += F({}) + F(DskKubName(ros, kub));
      l2 += rate(1, kub) + F(QStringLiteral("(流用可能土)"));
      l1 += F(QStringLiteral("差引土量"));
    } else {
      l1 += B({});
    }
    for (Integer j = 1; j <= cols.DskMoriCnt; ++j) {
      l1 += F(DskKubName(ros, cols.kubNo(2, j)));
      l2 += rate(2, cols.kubNo(2, j));
    }
    l2 += (rates(2) ? QStringLiteral("補正盛土量") : QStringLiteral("盛土量")) + S + QStringLiteral("断面流用量") + S +
          QStringLiteral("残土量") + S + QStringLiteral("不足土量") + S + QStringLiteral("累加土量");
    out << l1 << l2;
  }

  // The upper-line text of a class: its volume before the rate in parentheses.
  QString classText(Integer g, Integer j, bool backfill) const {
    const bool first = firstStation();
    // Tested before the distance, because the first station shows dashes whatever its distance is.
    // A deducted class goes on and shows its volume even there.
    if (m1 && first && (backfill || !calc.deductColumn(g, j))) return QStringLiteral("(--- )");
    if (m1 && !first && calc.DskKyori == 0) return {};
    if (backfill && (!m1 && cols.DskKiriCnt == 0)) return {};
    const Long kub = cols.kubNo(g, j);
    if (kub < 1 || ros.KubData[std::size_t(kub)].RITU.trimmed().isEmpty()) return {};
    return u'(' + D(calc.DskKubVol(g, j)) + u')';
  }
  // A lower-line figure, or the style's text at the first station (average end area).
  QString figure(double v, const QString& bar, bool barred = true) const {
    return F(m1 && firstStation() && barred ? bar : D(v));
  }

  void row(Long) override {
    const SokRec& rec = ros.SokData[std::size_t(calc.n)];
    const QString name = SokName_Make(ros, rec.NAME1, rec.NAME2);
    FigurePlace(name);
    // Must come before the joining below, which puts the latest stake's name in front of a plus
    // name.
    if (calc.noStake(calc.n)) lastAuto = name;
    QString up, low;
    // After a stake named No.3, the plus name +5.00 is written as No.3+5.00. The joined name goes
    // on the upper line unless KEIHOU is 1 and SOKUPDOWN is 4.
    if ((prn.SOKUPDOWN == 3 || prn.SOKUPDOWN == 4) && IsPlusName(name)) {
      const QString joined = lastAuto.trimmed() + name;
      const bool upper = !m1 || prn.SOKUPDOWN == 3;
      up = F(upper ? joined : QString());
      low = F(upper ? QString() : joined);
    } else {
      up = F(nameUpper() ? name : QString());
      low = F(nameLower() ? name : QString());
    }
    const QString kyori = K(calc.DskRowKyori), tuikyo = K(calc.McvKyoriSum);
    up += F(nameUpper() ? kyori : QString()) + F(nameUpper() ? tuikyo : QString());
    low += F(nameLower() ? kyori : QString()) + F(nameLower() ? tuikyo : QString());
    for (Integer j = 1; j <= cols.DskKiriCnt; ++j) {
      if (calc.isUme(j)) continue;
      // With the correction switched off a bare empty field takes the text's place, so the columns
      // still line up with the lower line.
      up += rates(1) ? F(classText(1, j, false)) : B({});
      low += figure(calc.DskHoseVol(1, j), bars.DORBAR, !calc.deductColumn(1, j));
    }
    up += B({});
    low += figure(calc.DskKiriSum, bars.DORBAR2);
    if (calc.setup.ume) {
      // The empty field stands above the net volume, which has no upper text.
      up += F(classText(1, cols.DskUmeCol, true)) + F({});
      low += figure(calc.DskUmeSum, bars.DORBAR2) + figure(calc.net(), bars.DORBAR2);
    }
    for (Integer j = 1; j <= cols.DskMoriCnt; ++j) {
      up += rates(2) ? F(classText(2, j, false)) : B({});
      low += figure(calc.DskHoseVol(2, j), bars.DORBAR, !calc.deductColumn(2, j));
    }
    low += figure(calc.DskMoriSum, bars.DORBAR2) + figure(std::min(calc.net(), calc.DskMoriSum), bars.RYUBAR);
    // Each branch adds two fields, surplus and shortage, so the cumulative volume keeps its
    // column. With a net cut of 120 and a fill of 100 the surplus is filled and the shortage left
    // empty.
    if (calc.net() > calc.DskMoriSum) {
      low += F(D(calc.zan)) + F({});
    } else if (calc.net() < calc.DskMoriSum) {
      low += B({}) + F(D(calc.fusoku));
    } else {
      low += F({}) + F({});
    }
    // The last field of the line, hence no delimiter after it.
    low += TxtQuote(D(calc.McvRuiInit));
    out << up << low;
  }

  void sumLines(bool page) {
    const Integer dor = ros.DORKETA;
    const QString label = page ? QStringLiteral("小　計") : QStringLiteral("合　計");
    FigurePlace(label);
    // A subtotal shows the distance of its page, the total the distance summed so far.
    const QString labels =
        F(label) + F({}) + F(page ? FmtNumR(calc.DskSyokeiKyori, 11, ros.SOKKETA) : K(calc.McvKyoriSum));
    QString l1, l2;
    // The figures go on the lower line either way. With the names on the upper line, three empty
    // fields keep the figures in their columns.
    if (nameUpper()) {
      l1 = labels;
      l2 = F({}) + F({}) + F({});
    } else if (nameLower()) {
      l2 = labels;
    }
    const DskGrid& vol = page ? calc.DskSyokeiVol : calc.DskGokeiVol;
    // The cut, backfill and fill totals are derived from the same grid as the class figures beside
    // them, so both come from the page or both from the range.
    const DskCalc::Sums sums = calc.sumsOf(vol);
    for (Integer j = 1; j <= cols.DskKiriCnt; ++j)
      if (!calc.isUme(j)) l2 += F(D(vol(1, j)));
    l2 += F(page ? DskCut12(sums.cut, dor) : D(sums.cut));
    if (calc.setup.ume) l2 += F(page ? DskCut12(sums.ume, dor) : D(sums.ume)) + F(D(sums.cut - sums.ume));
    for (Integer j = 1; j <= cols.DskMoriCnt; ++j) l2 += F(D(vol(2, j)));
    l2 += F(D(sums.fill));
    l2 += F(D(page ? calc.DskSyokeiRyu : calc.DskGokeiRyu));
    l2 += F(D(page ? calc.DskSyokeiZan : calc.DskGokeiZan));
    l2 += F(D(page ? calc.DskSyokeiFusoku : calc.DskGokeiFusoku));
    l2 += F(D(calc.McvRuiInit));
    out << l1 << l2;
  }

  // atFoot plays no part here: the lines simply follow one another, with no slots to skip.
  void subtotal(bool) override { sumLines(true); }
  void total() override { sumLines(false); }
  void pageEnd(bool) override { out << QString(); }
};

} // namespace

QStringList Dsk_TextLines(DskCalc& calc, const DskBars& bars, Long rowsPerPage) {
  QStringList lines;
  // The result can be ignored because next() never stops the walk.
  DskTextPages(calc, bars, rowsPerPage, lines).run();
  return lines;
}

bool DosekiCalcFile(const RosData& ros, const DskColumns& cols, const DskCalcSetup& setup, const DskBars& bars,
                    Long first, Long last, const QString& file, Long rowsPerPage) {
  // At least a station row and the closing row must fit: 0 becomes 2, 40 stays 40, and 40000
  // becomes 32767.
  const Long rows = std::clamp<Long>(rowsPerPage, 2, kMaxCount);
  DskCalcSetup range = setup;
  // The range passed in replaces the one in the copied setup, so the walk and the first-station
  // test use these bounds.
  range.first = first;
  range.last = last;
  const bool written = TxtOutWrite(file, [&](TextOut& out) {
    DskCalc calc(ros, cols, range);
    for (const QString& line : Dsk_TextLines(calc, bars, rows)) out.line(line);
  });
  // Called only once the file has been written; a failed write just returns false.
  if (written) TxtOutDone(file);
  return written;
}
