/*
 * Writes the movement calculation sheet as delimited text. The output function resets and reads
 * the layout, then lets a writer walk the stations; each row station becomes three lines and
 * enters the sums, and a full page is closed by a subtotal or the total. The writer steers itself
 * by the rows left on the page, the page number and whether the last page is already closed.
 */
#include "sheets/movement/IKeiText.h"

#include "movement/IdoKouVol.h"
#include "output/PrintRun.h"
#include "output/StyleFile.h"
#include "output/TextOut.h"
#include "route/UiYield.h"
#include "route/common/ControlChars.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "sheets/movement/IKeiRows.h"
#include "sheets/movement/IKeiStyle.h"
#include "volume/VolDoc.h"

#include <algorithm>

namespace {

class IKeiTextWriter {
public:
  IKeiTextWriter(const IKeiStyle& st, TextOut& out, Long first, Long last, Long rows)
      : st(st), out(out), walk(Ros(), Ido(), first, last, PrintOut().TuikyoInit), last(last), N(rows), R(rows),
        U(std::max<Integer>(st.UNPANPERSOK, 0)), S(TxtDelim()) {}

  // After the walk, a started page of a longer sheet gets its subtotal before the total. If the
  // last page was already closed by a subtotal, the total needs a new heading. A single page gets
  // the total alone.
  void run(Long first) {
    for (Long i = first; i <= last; ++i) {
      UiYield();
      const std::optional<IKeiRow> row = walk.visit(i);
      if (row) station(*row, i == last);
    }
    if (totalWritten) return;
    if (R > 0 && P > 2) sum(true, 0);
    if (closed) head();
    sum(false, 0);
  }

private:
  const IKeiStyle& st;
  TextOut& out;
  IKeiWalk walk;
  const Long last;
  const Long N;
  // Rows left on the page, counted in station blocks and not in text lines: with N = 10, nine
  // stations bring it to 1 and the closing row follows.
  Long R;
  const Integer U;
  const QString S;
  // Number of the next page; it is 2 while the first page is being filled.
  Integer P = 1;
  bool closed = false, totalWritten = false;

  QString F(const QString& t) const { return TxtQuote(t) + S; }
  QString empties(Long n) const { return F({}).repeated(std::max<Long>(n, 0)); }

  void head() {
    const RosData& ros = walk.ros;
    if (P == 1) {
      out.line(BlankControlChars(ros.IIDOKEI_PRN.HYODAI));
      out.line(TxtQuote(st.ROSMEISTR) + S + TxtQuote(ros.RosInf.ROSNAME));
    }
    // A layout without legend lines still gets one caption line.
    const QStringList legend = st.UNBIKOSTR.isEmpty() ? QStringList{QString()} : st.UNBIKOSTR;
    for (qsizetype j = 0; j < legend.size(); ++j) {
      QString l = j == 0 ? F(st.SOKMEISTR) + F(st.SOKKYOSTR) + F(st.KIRISTR) + F(st.MORISTR) + F(st.ZANDOSTR) +
                               F(st.FUSOKUSTR) + F(st.TENRYUSTR) + F(st.UNPANSTR)
                         : empties(8);
      // The haul caption stands over the first haul column and the legend over the second. With U
      // = 4 this makes 8 + 1 + 2 + 2 = 13 cells, matching the 7 + 4 + 2 of a station line.
      l += F(legend[j]) + empties(U - 2);
      l += j == 0 ? F(st.JUNMORISTR) + F(st.SUTEDOSTR) : empties(2);
      out.line(l);
    }
    ++P;
  }

  void station(const IKeiRow& r, bool lastStation) {
    // A closed page leaves R at 0 or below, so the next station refills it, and R == N then calls
    // for the heading.
    if (R <= 0) R = N;
    if (R == N) head();
    closed = false;
    QString l1, l2, l3;
    const auto cells = [&](const QString& a, const QString& b, const QString& c) {
      l1 += F(a);
      l2 += F(b);
      l3 += F(c);
    };
    cells(r.plus ? walk.lastAuto.trimmed() + r.name : r.name, {}, {});
    cells(walk.kyoriText(r.d), {}, {});
    cells(walk.rawText(r.rawCut), walk.corrText(r.cut), {});
    cells(walk.rawText(r.rawFill), walk.corrText(r.fill), {});
    const QString fillT = walk.netFillText(r), wasteT = walk.wasteText(r);
    // Waste moves up to the second line when there is no net fill; with both, fill takes the
    // second line and waste the third.
    cells(walk.volText(r.zando), fillT.isEmpty() ? wasteT : fillT,
          !fillT.isEmpty() && !wasteT.isEmpty() ? wasteT : QString());
    cells(walk.volText(r.fusoku), {}, {});
    cells(walk.volText(r.tenryu), {}, {});
    // One haul fills one column through all three lines: distance, station name, volume. Unused
    // columns get empty cells so the columns after them stay in place.
    for (Integer k = 0; k < U; ++k) {
      if (std::size_t(k) < r.hauls.size()) {
        const IdoUkeRec& h = r.hauls[std::size_t(k)];
        cells(walk.haulKyoriText(h, st.METERSTR), Ido_SokName(walk.ros, h.SOK), walk.volText(h.RYO));
      } else {
        cells({}, {}, {});
      }
    }
    cells(walk.volText(r.junmori), {}, {});
    l1 += TxtQuote(walk.volText(r.sutedo));
    l2 += TxtQuote({});
    l3 += TxtQuote({});
    // The row must be added before the page is closed below, or the subtotal would lack its last
    // station.
    walk.add(r);
    --R;
    out.line(l1);
    out.line(l2);
    out.line(l3);
    if (R <= 1) {
      // P == 2 means that the sheet has just one page, where a subtotal would only repeat the
      // total.
      if (lastStation && P == 2) sum(false, 0);
      else sum(true, 1);
      closed = true;
    }
  }

  // Taking the sums also clears them, so each set may be taken once per line written. The figures
  // go out without quotes, unlike those of the station lines.
  void sum(bool page, Long lift) {
    const IKeiSums s = page ? walk.takePage() : walk.takeTotal();
    FigurePlace(page ? st.SYOKEISTR : st.GOUKEISTR);
    const auto n = [&](double v, Integer d) { return FmtNumR(v, 0, d) + S; };
    const Integer dor = walk.ros.DORKETA;
    QString l = F(page ? st.SYOKEISTR : st.GOUKEISTR) + n(s[0], walk.ros.SOKKETA);
    for (std::size_t k = 1; k <= 5; ++k) l += n(s[k], dor);
    l += empties(U) + n(s[6], dor) + n(s[7], dor);
    out.line(l);
    R -= page ? 1 + lift : 1;
    if (!page) totalWritten = true;
  }
};

} // namespace

Integer IKei_TxtOut(Long first, Long last, const QString& file, Long rows) {
  // The assignment yields the shared set itself, so st refers to the same object that the read
  // below fills.
  const IKeiStyle& st = IKeiStyleValues() = IKeiStyle{}; // no value of a style read before
  const QString path = StylePath(QStringLiteral("I_KEI01f.QXP"));
  const bool read = IKei_ReadPara(path);
  if (!VolDoc_StyleUsable(path, read, st.usable())) return 0;
  const Long n = std::clamp<Long>(rows, -32768, 32767);
  const bool written = TxtOutWrite(file, [&](TextOut& out) {
    Prog().PrnSokSt = first;
    Prog().PrnSokEd = last;
    IKeiTextWriter(st, out, first, last, n).run(first);
  });
  if (!written) return 0;
  TxtOutDone(file);
  return -1;
}
