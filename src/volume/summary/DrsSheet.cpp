/*
 * Prints the volume summary sheet and finds the margins that leave room for it. The entry sends
 * the run to the text writer or resets the shared style values, reads the style file into them and
 * has the totals computed and placed in columns. A printer object then draws that table page by
 * page for the row count and font ratio it is handed, adding up page and grand sums as it goes.
 * The margin check draws the same way but with a style of its own, so a print's shared values stay
 * as they are.
 */
#include "volume/summary/DrsSheet.h"

#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/common/Dialogs.h"
#include "route/common/Figures.h"
#include "route/common/Files.h"
#include "route/common/Format.h"
#include "route/RosHooks.h"
#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "volume/IntervalRule.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"
#include "volume/summary/DrsStyle.h"
#include "volume/summary/DrsText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QString kPrint = QStringLiteral("印刷");

using Sums = std::array<std::array<double, 2>, 4>; // (column, value set)

// Adds the figures of row r to the page and grand sums.
void addRow(const RosData& ros, const DrsColumnTable& t, Long r, Sums& page, Sums& grand) {
  // Columns differ in length, so a short one has no cell at this row and adds nothing. Value sets
  // that are turned off are skipped and keep a sum of 0. KOUPRN counts from 1, the sums from 0.
  for (Integer c = 1; c <= t.columns; ++c) {
    const DrsCell* cell = t.at(c, r);
    if (!cell) continue;
    for (Integer s = 1; s <= 2; ++s) {
      if (ros.DRS_PRN.KOUPRN[s] == 0) continue;
      page[c - 1][s - 1] = Dor_AddToSum(page[c - 1][s - 1], cell->total[s - 1], ros.DORKETA);
      grand[c - 1][s - 1] = Dor_AddToSum(grand[c - 1][s - 1], cell->total[s - 1], ros.DORKETA);
    }
  }
}

// Serves a single run: page number and sums start with the object and are not reset by run(). It
// keeps references to the data, the style and the table, which must outlive it. CW is the width of
// one column, name part plus figure part; T is the height above the first item row.
class DrsPrinter {
public:
  DrsPrinter(const RosData& ros, const DrsStyle& st, const DrsColumnTable& t, float ratio)
      : ros(ros), st(st), t(t), ratio(ratio), CW(st.KOUMEILENGTH + st.DORLENGTH), T(st.MIDL1 + st.MIDL2 + st.MIDL3) {}

  // Draws every row; false when cancelled.
  bool run();
  Long pages() const { return DrsPageNo; }

private:
  const RosData& ros;
  const DrsStyle& st;
  const DrsColumnTable& t;
  const float ratio;
  const double CW, T;
  float DrsValueFont = 0;
  Long DrsPageNo = 1;
  Sums DrsPageSum{}, DrsGrandSum{};

  PrintControl& vp() const { return PrnTarget(); }
  void normalFont() const { vp().FontSize = st.FONTNOMALSIZE * ratio; }
  void newPage();
  void sumRow(double y0, const QString& caption, const Sums& sums);
  void Drs_SubTotal(int mode);
  void Drs_Total();
  void Drs_PageFrame();
};

// Subtotal and frame of the page being left must be drawn before this call, since drawing
// afterwards lands on the new page. The number goes up first because VolDoc_PageState is given the
// new one.
void DrsPrinter::newPage() {
  ++DrsPageNo;
  vp().NewPage();
  PrevPageInit();
  VolDoc_PageState(DrsPageNo);
}

// Captions follow the columns the frame draws (KOUSHUPP), figures follow the layout family. The
// figures use the size run() chose, so that has to be set before any sum is drawn.
void DrsPrinter::sumRow(double y0, const QString& caption, const Sums& sums) {
  FigurePlace(caption);
  normalFont();
  const Integer captions = st.KOUSHUPP == 4 ? 4 : 3;
  for (Integer c = 1; c <= captions; ++c)
    PrnTextCenter((c - 1) * CW + st.SLDLFT0, y0 + st.SLDTOP, caption, st.KOUMEILENGTH);
  vp().FontSize = DrsValueFont * ratio;
  const Integer values = st.family() == 2 ? 4 : 3;
  for (Integer s = 1; s <= 2; ++s) {
    if (ros.DRS_PRN.KOUPRN[s] == 0) continue;
    // The lower line is one unit below the upper one here, as the style files place it.
    const double y = y0 + (ros.DRS_PRN.KOUUPDOWN[s] - 1) + st.SLDTOP;
    for (Integer c = 1; c <= values; ++c)
      PrnTextRight(float(c * CW - st.SLDRGT), y, FmtNum(sums[c - 1][s - 1], ros.DORKETA));
  }
  normalFont();
}

// Mode 1 uses the last item row, leaving the row below it for the total; mode 2 uses the row below
// the items. With T 30, KETAY 4 and 20 rows a page these start at 30 + 8 * 19 = 182 and 30 + 8 *
// 20 = 190. The page sums are cleared here, ready for the next page.
void DrsPrinter::Drs_SubTotal(int mode) {
  const Long slot = mode == 1 ? st.KOUPERPAGE - 1 : st.KOUPERPAGE;
  sumRow(T + 2 * st.KETAY * slot, QStringLiteral("小　　計"), DrsPageSum);
  DrsPageSum = {};
}

// The total takes the row below the item rows, which a mode 2 subtotal also uses; run() therefore
// starts a new page between the two.
void DrsPrinter::Drs_Total() {
  sumRow(T + 2 * st.KETAY * st.KOUPERPAGE + st.SLDTOP, QStringLiteral("合　　計"), DrsGrandSum);
}

void DrsPrinter::Drs_PageFrame() {
  const Integer n = st.KOUSHUPP;
  // The frame holds one double row more than the items, for the sum row: T 30, KETAY 4 and 20 rows
  // give a bottom of 30 + 8 * 21 = 198.
  const double W = CW * n, bottom = T + 2 * st.KETAY * (st.KOUPERPAGE + 1);
  SetLineStyle(0);
  SetLineWidth(3);
  PrnBox(0, st.MIDL1 + st.MIDL2, W, bottom);
  SetLineWidth(2);
  PrnLine(0, T, W, T);
  SetLineWidth(1);
  // Unless YOKOSEN is 1 the loop starts at its own end and draws just the line that parts the
  // items from the sum row.
  for (Long j = st.YOKOSEN == 1 ? 1 : st.KOUPERPAGE; j <= st.KOUPERPAGE; ++j)
    PrnLine(0, T + 2 * st.KETAY * j, W, T + 2 * st.KETAY * j);
  for (Integer c = 1; c <= n; ++c) PrnLine((c - 1) * CW + st.KOUMEILENGTH, T, (c - 1) * CW + st.KOUMEILENGTH, bottom);
  SetLineWidth(2);
  for (Integer c = 1; c < n; ++c) PrnLine(c * CW, st.MIDL1 + st.MIDL2, c * CW, bottom);

  vp().FontSize = st.FONTLARGESIZE;
  PrnTextCenter(0, 0, ros.DRS_PRN.HYODAI, W);
  vp().FontSize = st.FONTNOMALSIZE;
  PrnText(0, st.MIDL1, VolDoc_RouteLine(ros, Prog().PrnSokSt, Prog().PrnSokEd));
  vp().FontSize = st.FONTEXSIZE;
  // Centres the captions in the MIDL3 band. The height is measured in device units with the font
  // set just above, then divided back: MIDL3 10, scale 100 and text height 400 put the text (1000
  // - 400) / 2 / 100 = 3 units down.
  const double y = st.MIDL1 + st.MIDL2 + (st.MIDL3 * Prn().PrnScaleY - vp().TextHeight(QStringLiteral("|"))) / 2 / Prn().PrnScaleY + st.SLDTOP0;
  QStringList captions = {QStringLiteral("切　土　量"), QStringLiteral("盛　土　量")};
  // In the three-column layout slope and base items share column 3, so its caption names both as
  // soon as a base item is present.
  if (st.family() == 1) {
    captions << (t.DrsHasBase ? QStringLiteral("法・敷面積") : QStringLiteral("法　面　積"));
  } else {
    captions << QStringLiteral("法　面　積") << QStringLiteral("敷　面　積");
  }
  for (qsizetype c = 0; c < captions.size(); ++c) PrnTextCenter(c * CW + st.SLDLFT0, y, captions[c], CW);
  normalFont();
}

bool DrsPrinter::run() {
  VolDoc_PageState(DrsPageNo);
  // The values take the normal size only when every figure, as printed, fits its cell.
  normalFont();
  // One size is chosen for the whole run, so pages look alike. The width of "_" is kept spare: a
  // cell of 20 * 50 = 1000 takes a widest figure of 900 with "_" at 50, but 960 needs 1010 and
  // switches to the small size.
  double widest = 0;
  for (const QString& f : Drs_FigureTexts(ros, t, st.KOUPERPAGE)) widest = std::max(widest, vp().TextWidth(f));
  DrsValueFont = st.DORLENGTH * Prn().PrnScaleX > widest + vp().TextWidth(QStringLiteral("_")) ? st.FONTNOMALSIZE
                                                                                                : st.FONTSMALLESIZE;
  // j is the next free row slot on the page, r the row of the table.
  Long j = 1;
  const Long rows = t.rows();
  for (Long r = 1; r <= rows; ++r) {
    if (VolDoc_Cancelled()) return false;
    const double y0 = T + 2 * st.KETAY * (j - 1);
    for (Integer c = 1; c <= t.columns; ++c) {
      const DrsCell* cell = t.at(c, r);
      if (!cell) continue;
      normalFont();
      const QString name = GetKouPrnName(ros, cell->item, 3);
      FigurePlace(name); // the sheet's rows are its items
      PrnText((c - 1) * CW + st.SLDLFT, y0 + st.SLDTOP, name);
      for (Integer s = 1; s <= 2; ++s) {
        if (ros.DRS_PRN.KOUPRN[s] == 0) continue;
        vp().FontSize = DrsValueFont * ratio;
        PrnTextRight(float(c * CW - st.SLDRGT), y0 + st.KETAY * (ros.DRS_PRN.KOUUPDOWN[s] - 1) + st.SLDTOP,
                     FmtNum(cell->total[s - 1], ros.DORKETA));
        normalFont();
      }
    }
    addRow(ros, t, r, DrsPageSum, DrsGrandSum);
    ++j;
    // Breaks only while rows remain, so a page filled by the last row is left to the code after
    // the loop. With 20 a page, 40 rows break once, after row 20.
    if (j > st.KOUPERPAGE && r < rows) {
      Drs_SubTotal(2);
      Drs_PageFrame();
      newPage();
      j = 1;
    }
  }
  // A sheet of one page prints no subtotal, as it would equal the total. With 20 a page, 45 rows
  // leave 5 on page 3, whose subtotal goes into the last item row; 40 rows fill page 2, so the
  // total moves to page 3.
  if (j > 1 && DrsPageNo > 1) {
    if (j > st.KOUPERPAGE) {
      // A full last page keeps its subtotal slot; the total goes to a page of its own.
      Drs_SubTotal(2);
      Drs_PageFrame();
      newPage();
    } else {
      Drs_SubTotal(1);
    }
  }
  Drs_Total();
  Drs_PageFrame();
  return true;
}

} // namespace

// Repeats the summing of the printed run without drawing, so the widths can be measured
// beforehand. It must break pages where run() does. A single page also yields its subtotal, which
// equals the total and leaves the widest text unchanged.
QStringList Drs_FigureTexts(const RosData& ros, const DrsColumnTable& table, Long perPage) {
  QStringList texts;
  Sums page{}, grand{};
  // A figure that is not finite is left out: the sheet that draws it is refused, naming its place.
  const auto add = [&](double v) {
    if (std::isfinite(v)) texts << FmtNum(v, ros.DORKETA);
  };
  const auto addSums = [&](const Sums& sums) {
    for (Integer c = 1; c <= table.columns; ++c)
      for (Integer s = 1; s <= 2; ++s)
        if (ros.DRS_PRN.KOUPRN[s] != 0) add(sums[c - 1][s - 1]);
  };
  const Long rows = table.rows();
  for (Long r = 1; r <= rows; ++r) {
    for (Integer c = 1; c <= table.columns; ++c)
      if (const DrsCell* cell = table.at(c, r))
        for (Integer s = 1; s <= 2; ++s)
          if (ros.DRS_PRN.KOUPRN[s] != 0) add(cell->total[s - 1]);
    addRow(ros, table, r, page, grand);
    if ((perPage > 0 && r % perPage == 0) || r == rows) {
      addSums(page);
      page = {};
    }
  }
  addSums(grand);
  return texts;
}

namespace {

VolDocSetup docSetup(const DrsStyle& st, const SheetPage& page) {
  return {page.PAPERSIZE, page.ORIENT, st.ORGPAPERSIZE, st.ORGORIENT, st.SCALE.x1, st.SCALE.y1, st.SCALE.x2, st.SCALE.y2,
          st.FONTNOMALSIZE, page.TOPMAR, page.LFTMAR};
}

// Rows of items step two lines: pages take fewer to make room for the top margin; the columns
// stay.
VolFit docFit(const DrsStyle& st) { return {st.KOUPERPAGE, 1, 2.0 * st.KETAY}; }

// Style and table are held by the closure, but ros is captured by reference and must outlive it.
// Each call builds a new printer, so sums and page number start afresh, and puts the fit's row
// count in place of the style's. A cancelled drawing returns no page count.
VolDraw docDraw(const RosData& ros, const DrsStyle& st, DrsColumnTable table) {
  return [&ros, st, table = std::move(table)](const VolFit& f, float ratio) -> std::optional<Long> {
    DrsStyle fitted = st;
    fitted.KOUPERPAGE = Integer(f.rows);
    DrsPrinter printer(ros, fitted, table, ratio);
    if (!printer.run()) return std::nullopt;
    return printer.pages();
  };
}

} // namespace

Integer Drs_PrintDoc(const QString& path, Long first, Long last) {
  DrsStyle& st = DrsStyleValues();
  const bool read = Drs_ReadPara(path, st);
  if (!VolDoc_StyleUsable(path, read, st.usable())) return 0;
  const RosData& ros = Ros();
  // Set before drawing, as the page frame reads both for the route line.
  Prog().PrnSokSt = first;
  Prog().PrnSokEd = last;
  VolDoc_PageState(1);
  DrsTotals totals;
  // The callback runs DoEvents first so that a pending cancel can be noticed before ExitPrintOut
  // is read.
  const DrsCalcResult result = Drs_ComputeTotals(ros, first, last, totals, [] {
    DoEvents();
    return PrintOut().ExitPrintOut != 0;
  });
  if (result.status == DrsCalcStatus::Cancelled) return 0;
  if (result.status != DrsCalcStatus::Done) {
    CallHook(Hooks().ShowState, QString());
    MsgBox(Drs_RefusalMsg(ros, result), MsgIcon::Exclamation, MsgButtons::Ok, kPrint);
    return 0;
  }
  const DrsPrn& prn = ros.DRS_PRN;
  VolDoc_Fit(docSetup(st, PageOf(prn)), Drs_MarginLimits(ros, PageOf(prn)), docFit(st),
             docDraw(ros, st, Drs_Columns(ros, totals, st.family() == 1 ? 3 : 4)));
  return 0;
}

Integer Drs_PrintOut(Long first, Long last, const QString& file, Long count1, Long /*count2*/) {
  if (Prog().PrnDest == u"FILE") {
    Drs_TxtOut(first, last, file, count1);
    return 0;
  }
  const std::optional<VolStyleRef> ref = VolDoc_StyleRef(Ros().DRS_PRN.PFILE);
  if (!ref) return 0;
  const std::optional<Integer> layout = VolDoc_Layout(*ref, {{10, 29}});
  if (!layout) return 0;
  DrsStyleValues() = DrsStyle{}; // no value of a style read before
  // Has to follow the reset, which would clear it; the read then keeps this number if the file has
  // no CALCNO.
  DrsStyleValues().CALCNO = *layout;
  return Drs_PrintDoc(ref->path, first, last);
}

MarginLimits Drs_MarginLimits(const RosData& ros, const SheetPage& page) {
  const QString path = StylePath(page.PFILE);
  DrsStyle st;
  const std::optional<QString> calcNo = ReadParamValue(path, QStringLiteral("CALCNO"));
  if (!calcNo || !StyleToInteger(*calcNo, st.CALCNO) || !Drs_ReadPara(path, st) || !st.usable()) return {};
  DrsTotals totals;
  // A route whose totals cannot be summed is refused when printed.
  if (Drs_ComputeTotals(ros, 1, ros.SOKCNT, totals, [] { return false; }).status != DrsCalcStatus::Done) return {};
  return VolDoc_DrawnLimits(docSetup(st, page), docFit(st), docDraw(ros, st, Drs_Columns(ros, totals, st.family() == 1 ? 3 : 4)));
}

void Drs_Install() {
  // The hook passes the stations by reference, but they are copied on, so the caller's values do
  // not change.
  Sheets().Drs_PrintOut = [](Long& first, Long& last, const QString& file, Long count1, Long count2) {
    return Drs_PrintOut(first, last, file, count1, count2);
  };
  MarginHook().Drs = Drs_MarginLimits;
}
