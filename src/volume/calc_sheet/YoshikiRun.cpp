/*
 * Lays out the pages shared by the official forms. A page has an upper and a lower half, each with
 * its own frame, item names and subtotal, and the items are printed in blocks of KOUPERPAGE
 * columns, each block going through all rows again. run and drawnLimits both pass draw on as a
 * callback; draw asks the derived form for rows, lets it print each one, and places subtotals,
 * totals and page changes. The form feeds the sums through addResult and addDistance. Dor_UpDown
 * must select the half before anything is drawn in it.
 */
#include "volume/calc_sheet/YoshikiRun.h"

#include "output/PrnLayer.h"
#include "route/common/Figures.h"
#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "volume/IntervalRule.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"
#include "volume/calc_sheet/DorCalc.h"
#include "volume/calc_sheet/DorPrint.h"
#include "volume/calc_sheet/Yoshiki.h"

// half counts the row slots of one half page, each two lines high: SOKPERPAGE 20 gives 10 slots. G
// is the width of one item column with its subcolumns, xI the width of the station and distance
// columns to its left. The sum arrays hold two value sets per column.
YosikiRun::YosikiRun(const RosData& ros, const DorPara& para, Integer YosikiNo, Long first, Long last)
    : ros(ros), prn(ros.DOR_PRN), para(para), YosikiNo(YosikiNo), DorSokSt(first), DorSokEd(last),
      DorKouMax(GetMaxPjun(ros, 2)), half(Integer(para.SOKPERPAGE / 2)),
      G(YosikiNo == 14 ? para.HEILENGTH + para.DORLENGTH : para.DANLENGTH + para.HEILENGTH + para.DORLENGTH),
      xI(para.SOKMEILENGTH + para.SOKKYOLENGTH), totals_(size_t(para.KOUPERPAGE) * 2, 0.0),
      subs_(size_t(para.KOUPERPAGE) * 2, 0.0) {}

PrintControl& YosikiRun::vp() const { return PrnTarget(); }

// Adds to the block total and to the subtotal together, since the subtotal is cleared at each half
// page while the total runs on. The column c counts from 1 within the block.
void YosikiRun::addResult(Long c, Integer i, double v) {
  DorVolTotal(c, i) = Dor_AddToSum(DorVolTotal(c, i), v, ros.DORKETA);
  DorVolSub(c, i) = Dor_AddToSum(DorVolSub(c, i), v, ros.DORKETA);
}

void YosikiRun::addDistance(double d) {
  DorKyoTotal = Dor_AddToSum(DorKyoTotal, d, ros.SOKKETA);
  DorKyoSub = Dor_AddToSum(DorKyoSub, d, ros.SOKKETA);
}

// ZEROMODE 0 prints a formatted zero and 2 the bar text; any other setting leaves the place blank.
void YosikiRun::zero(float x, float width, float decimalWidth, double y, Integer decimals, const QString& bar) const {
  if (prn.ZEROMODE == 0) Dor_NumFix(x, width, decimalWidth, float(y + para.SLDTOP), 0, decimals);
  else if (prn.ZEROMODE == 2) PrnText(x + para.SLDLFT, y + para.SLDTOP, bar);
}

void YosikiRun::value(const double n[3], Integer i, float x, float width, float decimalWidth, double y,
                      Integer decimals, const QString& bar) const {
  // Equal figures in both value sets are printed once, for the set that IsMenba accepts: with 12.5
  // in both, the other set stays blank unless printAll is on.
  if (n[1] == n[2] && !IsMenba(ros, i) && !printAll) return;
  if (n[i] == 0) zero(x, width, decimalWidth, y, decimals, bar);
  else Dor_NumFix(x, width, decimalWidth, float(y + para.SLDTOP), n[i], decimals);
}

// Settings 1 and 3 choose the upper line of the slot, 2 and 4 the lower. On false, line is left
// untouched and the caller prints neither name nor distance.
bool YosikiRun::stationLine(double y, double& line) const {
  switch (prn.SOKUPDOWN) {
  case 1: case 3: line = y; return true;
  case 2: case 4: line = y + para.KETAY; return true;
  default: return false;
  }
}

// Only moves the offset for later drawing and prints nothing itself. Text other than UP or DW, in
// either case, leaves the offset as it was.
void YosikiRun::Dor_UpDown(const QString& text) {
  // The lower half of the page starts half the extent's height down.
  if (text.toUpper() == u"UP") DorUpDownY = 0;
  else if (text.toUpper() == u"DW") DorUpDownY = (para.SCALE[3] - para.SCALE[1]) / 2;
}

// Mode 1 prints the headings of the page, mode 2 the item names above the columns of the half that
// is selected at the time.
void YosikiRun::Dor_YosikiTitle(int mode) {
  if (mode == 1) {
    PrnText(1, para.MIDL1, YosikiNo == 14 ? QStringLiteral("様式14号") : QStringLiteral("様式16号"));
    if (prn.ROSNAMEPRN == 1) PrnText(1, para.MIDL1 / 2, VolDoc_RouteLine(ros, DorSokSt, DorSokEd));
    vp().FontSize = para.FONTLARGESIZE;
    PrnTextCenter(0, 0, YosikiNo == 14 ? QStringLiteral("土　量　計　算　書") : QStringLiteral("面　積　計　算　書"),
                  2 * para.SOKKYOLENGTH + para.KOUPERPAGE * G + para.BIKOLENGTH);
    vp().FontSize = para.FONTNOMALSIZE;
  } else if (mode == 2) {
    for (Long p = DorKouTop; p <= blockLast(); ++p) {
      const Long item = GetKouByPjun(ros, 2, p);
      DoEvents();
      if (item < 0) continue;
      const QString name = GetKouPrnName(ros, item, 2);
      // Allows two units of width per character: a name of 12 characters needs 24, so a column 20
      // wide gets the small font.
      vp().FontSize = DorPaperRatio * (G < 2 * RTrim(name).size() ? para.FONTSMALLESIZE : para.FONTNOMALSIZE);
      const double h = vp().TextHeight(name) / Prn().PrnScaleY;
      PrnTextCenter(para.SLDLFT0 + xI + (p - DorKouTop) * G, para.SLDTOP0 + T() + para.MIDL2 / 2 + h / 2, name, G);
    }
  }
}

void YosikiRun::Dor_YosikiFrame() {
  const double t = T(), h = H(), b = B(), k = para.KETAY;
  const double W = xI + para.KOUPERPAGE * G + para.BIKOLENGTH, items = xI + para.KOUPERPAGE * G;
  SetLineStyle(0);
  SetLineWidth(3);
  PrnBox(0, t, W, b);
  SetLineWidth(1);
  // Solid rules at the top of each two-line slot; the style 2 rules further down split each slot
  // in the middle.
  for (Integer s = 0; s < half; ++s) PrnLine(0, t + h + 2 * s * k, W, t + h + 2 * s * k);
  PrnLine(xI, t + para.MIDL4, items, t + para.MIDL4);
  SetLineStyle(2);
  for (Integer s = 0; s < half; ++s) PrnLine(0, t + h + (2 * s + 1) * k, W, t + h + (2 * s + 1) * k);
  SetLineStyle(0);
  SetLineWidth(1);
  PrnLine(para.SOKMEILENGTH, t, para.SOKMEILENGTH, b);
  // Runs one step past the last item column to draw its right border, then breaks before the inner
  // rules, as no column follows.
  for (Integer c = 0; c <= para.KOUPERPAGE; ++c) {
    const double x = xI + c * G;
    PrnLine(x, t, x, b);
    if (c == para.KOUPERPAGE) break;
    if (YosikiNo == 14) {
      PrnLine(x + para.HEILENGTH, t + para.MIDL4, x + para.HEILENGTH, b);
    } else {
      PrnLine(x + para.DANLENGTH, t + para.MIDL4, x + para.DANLENGTH, b);
      PrnLine(x + para.DANLENGTH + para.HEILENGTH, t + para.MIDL4, x + para.DANLENGTH + para.HEILENGTH, b);
    }
  }
  SetLineStyle(2);
  // These rules begin below the headings and stand the decimal width in from the right edge of
  // each number column, using the same widths that Dor_NumFix is given for the figures.
  const auto dotted = [&](double x) { PrnLine(x, t + h, x, b); };
  dotted(xI - para.SOKKYOLENB);
  for (Integer c = 0; c < para.KOUPERPAGE; ++c) {
    const double x = xI + c * G;
    if (YosikiNo == 14) {
      dotted(x + para.HEILENGTH - para.HEILENB);
      dotted(x + para.HEILENGTH + para.DORLENGTH - para.DORLENB);
    } else {
      dotted(x + para.DANLENGTH - para.DANLENB);
      dotted(x + para.DANLENGTH + para.HEILENGTH - para.HEILENB);
      dotted(x + G - para.DORLENB);
    }
  }
}

void YosikiRun::Dor_YosikiCaption() {
  // One sample character gives the height for all captions, so captions in the same row share a
  // baseline.
  const double h = vp().TextHeight(QStringLiteral("□")) / Prn().PrnScaleY;
  const double y1 = para.SLDTOP0 + T() + (H() - h) / 2;
  PrnTextCenter(para.SLDLFT0, y1, QStringLiteral("測　点"), para.SOKMEILENGTH);
  PrnTextCenter(para.SOKMEILENGTH + para.SLDLFT0, y1, QStringLiteral("距　　離"), para.SOKKYOLENGTH);
  PrnTextCenter(xI + para.KOUPERPAGE * G + para.SLDLFT0, y1, QStringLiteral("摘　 要"), para.BIKOLENGTH);
  // The subcolumn captions are centred in the band of height MIDL5 that begins at the rule MIDL4
  // below the top of the frame.
  const double y2 = para.SLDTOP0 + T() + para.MIDL4 + (para.MIDL5 - h) / 2;
  for (Integer c = 0; c < para.KOUPERPAGE; ++c) {
    const double x = xI + c * G;
    if (YosikiNo == 14) {
      PrnTextCenter(x, y2, QStringLiteral("断面積"), para.HEILENGTH);
      PrnTextCenter(x + para.HEILENGTH, y2, QStringLiteral("立　積"), para.DORLENGTH);
    } else {
      PrnTextCenter(x, y2, QStringLiteral("長"), para.DANLENGTH);
      PrnTextCenter(x + para.DANLENGTH, y2, QStringLiteral("平均長"), para.HEILENGTH);
      PrnTextCenter(x + para.DANLENGTH + para.HEILENGTH, y2, QStringLiteral("面　積"), para.DORLENGTH);
    }
  }
}

// A row of sums on body row r: the caption and the distance on the station's line (none
// for an empty caption), the item sums on the lines of their value sets.
void YosikiRun::sumRow(Long r, const QString& caption, double distance, std::vector<double>& sums, Integer decimals) {
  // r counts single lines, not slots, and names the lower line of the slot; the station part moves
  // up one line when the names are set to the upper one.
  const double y = T() + H() + r * para.KETAY;
  const double yS = prn.SOKUPDOWN == 1 || prn.SOKUPDOWN == 3 ? y - para.KETAY : y;
  if (!caption.isEmpty()) {
    FigurePlace(caption); // the row without caption goes on with the total's
    PrnTextCenter(para.SLDLFT0, yS + para.SLDTOP, caption, para.SOKMEILENGTH);
    if (prn.SOKUPDOWN >= 1 && prn.SOKUPDOWN <= 4)
      Dor_NumFix(para.SOKMEILENGTH, para.SOKKYOLENGTH, para.SOKKYOLENB, float(yS + para.SLDTOP), distance, ros.SOKKETA);
  }
  for (Long p = DorKouTop; p <= blockLast(); ++p) {
    if (GetKouByPjun(ros, 2, p) < 0) continue;
    const Long c = p - DorKouTop + 1;
    for (Integer i = 1; i <= 2; ++i) {
      if (prn.KOUPRN[i] == 0) continue;
      DoEvents();
      // The sum goes into the last subcolumn, which is DORLENGTH wide and ends at the column's
      // right edge. KOUUPDOWN 2 keeps it on line r and 1 lifts it by one line.
      Dor_NumFix(float(xI + (c - 1) * G + G - para.DORLENGTH), para.DORLENGTH, para.DORLENB,
                 float(y + (prn.KOUUPDOWN[i] - 2) * para.KETAY + para.SLDTOP), sums[size_t((c - 1) * 2 + i - 1)],
                 decimals);
    }
  }
}

void YosikiRun::Dor_YosikiSubTotal(int mode) {
  sumRow(mode == 1 ? 2 * half - 5 : 2 * half - 1, QStringLiteral("小　計"), DorKyoSub, subs_, ros.DORKETA);
  --DorRowsLeft;
  DorKyoSub = 0;
  std::fill(subs_.begin(), subs_.end(), 0.0);
}

void YosikiRun::Dor_YosikiTotal() {
  sumRow(2 * half - 3, QStringLiteral("合　計"), DorKyoTotal, totals_, ros.DORKETA);
  sumRow(2 * half - 1, {}, 0, totals_, 1);
}

// Leaves the lower half selected, so a caller that draws on must call Dor_UpDown again.
void YosikiRun::framesAndCaptions() {
  Dor_UpDown("UP");
  Dor_YosikiFrame();
  Dor_YosikiCaption();
  Dor_UpDown("DW");
  Dor_YosikiFrame();
  Dor_YosikiCaption();
}

void YosikiRun::newPage() {
  vp().NewPage();
  ++DorPageNo;
  PrevPageInit();
  VolDoc_PageState(DorPageNo);
}

Integer YosikiRun::run() {
  VolDoc_PageState(1);
  // A form keeps its rows and columns: a margin that pushes it off the printable page is refused.
  VolDoc_Fit(Dor_DocSetup(para, PageOf(prn)), Dor_YosikiLimits(Ros(), PageOf(prn)), {}, drawing());
  return 0;
}

// Measures with the same drawing callback that run prints with, so the limits rest on the real
// layout of the form.
MarginLimits YosikiRun::drawnLimits(const SheetPage& page) {
  return VolDoc_DrawnLimits(Dor_DocSetup(para, page), {}, drawing());
}

// The callback captures this, so the form object must outlive each use of it. It returns the page
// number reached, or nothing when the drawing was cancelled.
VolDraw YosikiRun::drawing() {
  return [this](const VolFit&, float ratio) -> std::optional<Long> {
    if (!draw(ratio)) return std::nullopt;
    return DorPageNo;
  };
}

bool YosikiRun::draw(float ratio) {
  DorPaperRatio = ratio;
  // Turns off the rule in value that prints equal figures once. With only the second value set
  // chosen, that rule could otherwise leave equal figures unprinted altogether.
  printAll = (prn.KOUPRN[1] == 0 && prn.KOUPRN[2] != 0) ||
             (prn.KOUPRN[1] != 0 && prn.KOUPRN[2] != 0 && Prog().PrnUdType == 1);
  DorRowsLeft = half;
  QString marker = QStringLiteral("UP");
  int pending = 0;
  // Seven items with three columns per page give blocks starting at 1, 4 and 7.
  for (DorKouTop = 1; DorKouTop <= DorKouMax; DorKouTop += para.KOUPERPAGE) {
    // The sums belong to the columns of one block, and the next block puts other items there, so
    // they restart along with the distance.
    DorKyoTotal = DorKyoSub = 0;
    std::fill(totals_.begin(), totals_.end(), 0.0);
    std::fill(subs_.begin(), subs_.end(), 0.0);
    beginBlock();
    const Long n = rows();
    for (Long r = 0; r < n; ++r) {
      if (VolDoc_Cancelled()) return false;
      // The subtotal has taken the last slot and brought the count to 0, so the next row opens a
      // new half.
      if (DorRowsLeft == 0) DorRowsLeft = half;
      if (marker == u"UP" && DorRowsLeft == half) {
        pending = 0;
        Dor_YosikiTitle(1);
      }
      if (DorRowsLeft == half) {
        Dor_UpDown(marker);
        Dor_YosikiTitle(2);
      }
      Dor_UpDown(marker);
      row(r, T() + H() + 2.0 * (half - DorRowsLeft) * para.KETAY);
      // The last slot is reserved for the subtotal: with half = 10, nine rows are printed and the
      // tenth slot takes the sums.
      if (--DorRowsLeft == 1) {
        Dor_YosikiSubTotal(2);
        // A full lower half completes the page, so its frames must be drawn before newPage.
        // pending notes where a total would go if no more rows follow: 1 for the lower half, 2 for
        // the new page.
        if (marker == u"DW") {
          framesAndCaptions();
          newPage();
          marker = QStringLiteral("UP");
          pending = 2;
        } else {
          marker = QStringLiteral("DW");
          pending = 1;
        }
      } else {
        pending = 0;
      }
    }
    // The rows ended exactly with the page. The total opens the new one, and no row has printed
    // the page headings there yet.
    if (pending == 2) {
      Dor_UpDown("UP");
      Dor_YosikiTotal();
      Dor_YosikiTitle(1);
    } else if (pending == 1) {
      Dor_UpDown("DW");
      Dor_YosikiTotal();
    } else if (DorSokEd - DorSokSt + 1 == para.SOKPERPAGE - 1) {
      Dor_YosikiTotal();
    } else if (DorRowsLeft - 1 >= 2) {
      Dor_YosikiSubTotal(1);
      Dor_YosikiTotal();
    } else if (marker == u"UP") {
      Dor_YosikiSubTotal(2);
      Dor_UpDown("DW");
      Dor_YosikiTotal();
    } else {
      // The page is finished; the total goes to the next page.
      Dor_UpDown("UP");
      Dor_YosikiFrame();
      Dor_YosikiCaption();
      Dor_UpDown("DW");
      Dor_YosikiSubTotal(2);
      Dor_YosikiFrame();
      Dor_YosikiCaption();
      newPage();
      Dor_YosikiTitle(1);
      Dor_UpDown("UP");
      Dor_YosikiTotal();
      marker = QStringLiteral("UP");
    }
    Dor_UpDown(marker);
    // Where the total opened a new half, no row has printed the item names there, so they are
    // added here.
    Dor_YosikiTitle(2);
    framesAndCaptions();
    // A page is added only when another block follows, so the print does not end with an empty
    // one.
    if (DorKouTop + para.KOUPERPAGE <= DorKouMax) newPage();
    // The next block starts at the top of a page, whatever was left of the last half.
    DorRowsLeft = half;
    marker = QStringLiteral("UP");
  }
  return true;
}
