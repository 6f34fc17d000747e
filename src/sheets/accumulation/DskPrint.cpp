/*
 * Draws the station rows of the table and runs the finished pass, either as a fitted document or
 * as an undrawn pass for the mass curve. The page walk computes a station and then calls the row
 * drawing, which reads its figures from the shared calculation object and its positions from the
 * column layout. The drawing is wrapped in a function that can be called again with another number
 * of rows per page, which is how the fit and the margin limits use it. The class list is offered
 * only after the table has been shown.
 */
#include "sheets/accumulation/DskPrint.h"

#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "route/common/Dialogs.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "sheets/accumulation/DskFigures.h"
#include "sheets/accumulation/DskKubList.h"
#include "sheets/accumulation/DskOutput.h"
#include "sheets/accumulation/DskPrintPages.h"
#include "sheets/accumulation/McvData.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

namespace {

// The pass of the mass-curve run: nothing is drawn.
class DskMcvPages : public DskPages {
public:
  using DskPages::DskPages;

private:
  // Events are handled before the flag is read, so a cancel raised during the pass takes effect at
  // the next station.
  bool next() override {
    DoEvents();
    return PrintOut().ExitPrintOut == 0;
  }
};

} // namespace

// The backfill class has a column of its own and is not counted among the cut columns: DskKiriCnt
// 3 including a backfill class gives 2, while with DskUmeEmpty all 3 remain. calc, st and setup
// are held by reference and must outlive the object.
DskPrintPages::DskPrintPages(DskCalc& calc, const DskStyle& st, const DskPrintSetup& setup, float ratio)
    : DskPages(calc, st.SOKPERPAGE), ros(calc.ros), cols(calc.cols), st(st), setup(setup), ratio(ratio),
      m1(calc.ros.KEIHOU == 1),
      lay(st,
          Integer(calc.setup.ume ? calc.cols.DskKiriCnt - 1 + (setup.DskUmeEmpty ? 1 : 0) : calc.cols.DskKiriCnt),
          calc.cols.DskMoriCnt, calc.setup.ume),
      yTop(st.MIDL1 + st.MIDL2 + st.MIDL3 + st.MIDL4 + st.MIDL5), yBody(yTop + st.MIDL6 + st.MIDL7),
      lastAuto(GetLastAutoSok(calc.ros, calc.setup.first)) {}

bool DskPrintPages::next() { return !VolDoc_Cancelled(); }

// Classes behind the backfill class move one column to the left: with DskUmeCol 2, class 3 gets m
// = 2, index 1. For the backfill class itself the index would be that of the next class or past
// the end, so callers test isUme first.
const DskLayout::Column& DskPrintPages::cutColumn(Integer j) const {
  const Integer m = calc.setup.ume && cols.DskUmeCol > 0 && j > cols.DskUmeCol ? Integer(j - 1) : j;
  return lay.cut[std::size_t(m - 1)];
}

// The class texts of the upper line: each class's volume before its rate, in parentheses.
void DskPrintPages::rowUpper(double y) const {
  const bool first = calc.n == calc.setup.first;
  // With KEIHOU 1 a station at distance 0 gets no class texts; the first station is let through
  // because it shows dashes.
  if (m1 && !first && calc.DskKyori == 0) return;
  const auto text = [&](Integer g, Integer j, bool backfill) {
    if (m1 && first && (backfill || !calc.deductColumn(g, j))) return QStringLiteral("(--- )");
    const Long kub = cols.kubNo(g, j);
    // A class without a rate has no uncorrected volume to set apart, so its upper line stays
    // blank.
    if (kub < 1 || ros.KubData[std::size_t(kub)].RITU.trimmed().isEmpty()) return QString();
    return u'(' + FmtNumR(calc.DskKubVol(g, j), 10, ros.DORKETA).trimmed() + u')';
  };
  if (ros.KIRIHOSE == 1)
    for (Integer j = 1; j <= cols.DskKiriCnt; ++j)
      if (!calc.isUme(j)) PrnTextRight(float(cutColumn(j).right() - st.SLDRGT), y, text(1, j, false));
  if (ros.MORIHOSE == 1)
    for (Integer j = 1; j <= cols.DskMoriCnt; ++j)
      PrnTextRight(float(lay.fill[std::size_t(j - 1)].right() - st.SLDRGT), y, text(2, j, false));
  if (calc.setup.ume && !setup.DskUmeEmpty) {
    QString t = text(1, cols.DskUmeCol, true);
    if (!m1 && !t.isEmpty()) t += u' ';
    PrnTextRight(float(lay.ume.right() - st.SLDRGT), y, t);
  }
}

void DskPrintPages::row(Long slot) {
  // A slot is two lines high: with KETAY 1.5, slot 3 starts 6 units below yBody, plus SLDTOP.
  const double y1 = yBody + double(slot - 1) * 2 * st.KETAY + st.SLDTOP, y2 = y1 + 1;
  const SokRec& rec = ros.SokData[std::size_t(calc.n)];
  const QString name = SokName_Make(ros, rec.NAME1, rec.NAME2);
  FigurePlace(name);
  rowUpper(y1);
  // Updated before the name is drawn, so this station and the plus stations after it refer to the
  // latest stake.
  if (calc.noStake(calc.n)) lastAuto = name;
  const Integer updown = ros.DSK_PRN.SOKUPDOWN;
  VolDoc_StationName(st.SLDLFT, y1, y2, updown, st.PLSPLS, lastAuto, name);
  if (updown >= 1 && updown <= 4) {
    // SOKUPDOWN 1 and 3 put the distances on the upper line, 2 and 4 on the lower; other values
    // print none.
    const double yL = updown % 2 == 1 ? y1 : y2;
    PrnTextRight(float(lay.kyori.right() - st.SLDRGT), yL, FmtNumR(calc.DskRowKyori, 8, ros.SOKKETA).trimmed());
    PrnTextRight(float(lay.tuikyo.right() - st.SLDRGT), yL, FmtNumR(calc.McvKyoriSum, 11, ros.SOKKETA).trimmed());
  }
  const Integer d = ros.DORKETA;
  // Under the average end area method the first station has no section before it to average with,
  // so the style's bar texts replace its figures. Deducted classes still show theirs.
  const bool bars = m1 && calc.n == calc.setup.first;
  const auto w11 = [&](double v) { return FmtNumR(v, 11, d).trimmed() + u' '; };
  const auto w12 = [&](double v) { return FmtNumR(v, 12, d).trimmed(); };
  const auto at = [&](const DskLayout::Column& c, const QString& t, bool inner = false) {
    PrnTextRight(float(c.right() - (inner ? 1 : 0) - st.SLDRGT), y2, t);
  };
  for (Integer j = 1; j <= cols.DskKiriCnt; ++j)
    if (!calc.isUme(j))
      at(cutColumn(j), bars && !calc.deductColumn(1, j) ? st.DORBAR + u' ' : w11(calc.DskHoseVol(1, j)));
  at(lay.cutTotal, bars ? st.DORBAR2 : w12(calc.DskKiriSum), true);
  if (calc.setup.ume) {
    if (!setup.DskUmeEmpty) {
      if (m1) at(lay.ume, bars ? st.DORBAR2 + u' ' : w11(calc.DskUmeSum));
      else at(lay.ume, w12(calc.DskUmeSum), true);
    }
    if (m1) at(lay.net, bars ? st.DORBAR2 + u' ' : w11(calc.net()));
    else at(lay.net, w12(calc.net()), true);
  }
  for (Integer j = 1; j <= cols.DskMoriCnt; ++j)
    at(lay.fill[std::size_t(j - 1)], bars && !calc.deductColumn(2, j) ? st.DORBAR + u' ' : w11(calc.DskHoseVol(2, j)));
  at(lay.fillTotal, bars ? st.DORBAR2 : w12(calc.DskMoriSum), true);
  // With a net cut of 120 and a fill of 100, the reused volume is 100 and the surplus column is
  // filled. When both are equal, neither surplus nor shortage is printed.
  at(lay.ryu, bars ? st.RYUBAR : w12(std::min(calc.net(), calc.DskMoriSum)), true);
  if (calc.net() > calc.DskMoriSum) at(lay.zan, m1 ? w12(calc.zan) : DskCut12(calc.zan, d), true);
  else if (calc.net() < calc.DskMoriSum) at(lay.fuso, w12(calc.fusoku), true);
  const QString rui = FmtNumR(calc.McvRuiInit, 11, d);
  at(lay.rui, m1 ? rui.trimmed() : rui, true);
}

void DskPrintPages::pageEnd(bool last) {
  // The ruled lines belong to the page being closed and must be drawn before NewPage. The last
  // page gets no NewPage, which would leave an empty sheet behind it.
  if (setup.CALCNO >= 11 && setup.CALCNO <= 29) keisen();
  if (!last) PrnTarget().NewPage();
  PrevPageInit();
  VolDoc_PageState(DskPageNo);
}

VolDocSetup Dsk_DocSetup(const DskStyle& st, const SheetPage& page) {
  return {page.PAPERSIZE, page.ORIENT, st.ORGPAPERSIZE, st.ORGORIENT, st.SCALE.x1, st.SCALE.y1, st.SCALE.x2, st.SCALE.y2,
          st.FONTNOMALSIZE, page.TOPMAR, page.LFTMAR};
}

// The minimum of 2 rows is one station and the closing row; the last value is the height of a row
// slot.
VolFit Dsk_Fit(const DskStyle& st) { return {st.SOKPERPAGE, 2, 2.0 * st.KETAY}; }

VolDraw Dsk_Draw(const RosData& ros, const DskColumns& cols, const DskStyle& st, const DskPrintSetup& setup) {
  // ros is captured by reference and must outlive the returned function; the other arguments are
  // copied, so callers may pass locals. Each call builds a new DskCalc, so a repeated drawing
  // starts again from the initial sums.
  return [&ros, cols, st, setup](const VolFit& f, float ratio) -> std::optional<Long> {
    DskStyle fitted = st;
    fitted.SOKPERPAGE = Integer(f.rows);
    DskCalc calc(ros, cols, setup.calc);
    DskPrintPages printed(calc, fitted, setup, ratio);
    if (!printed.run()) return std::nullopt;
    return printed.pagesBegun();
  };
}

Integer DosekiCalcPrn(const RosData& ros, const DskColumns& cols, const DskStyle& st, const DskPrintSetup& setup) {
  Long first = setup.calc.first, last = setup.calc.last;
  QString file = setup.file;
  VolDoc_PageState(1);
  if (setup.sheetKind == 5) {
    DskCalc calc(ros, cols, setup.calc);
    if (!DskMcvPages(calc, st.SOKPERPAGE).run()) return 0;
    // Reached only by a completed pass; after a cancel Mcv() stays as it was before the run.
    Mcv() = calc.mcv;
    if (McvHook().McvOutput) McvHook().McvOutput(first, last, file);
    return 0;
  }
  const DskPrn& prn = ros.DSK_PRN;
  const bool shown = VolDoc_Fit(Dsk_DocSetup(st, PageOf(prn)), Dsk_MarginLimits(ros, PageOf(prn)), Dsk_Fit(st),
                                Dsk_Draw(ros, cols, st, setup));
  if (!shown) return 0;
  // The list reads its style into the shared values, which st may refer to, so it runs after the
  // last use of st here.
  if (prn.KUBLISTON == 1 &&
      MsgBox(QStringLiteral("引き続き、補正区分一覧表を出力します\n"), MsgIcon::Information, MsgButtons::OkCancel,
             QStringLiteral("補正区分一覧表出力")) == MsgAnswer::Ok)
    DosekiKubList(ros, cols);
  return 0;
}
