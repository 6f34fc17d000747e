/*
 * Draws the parts of an accumulation page around its station rows: title and column heads,
 * subtotal and total rows, and the ruling. DskLayout fixes every column's left edge and width
 * once, and the drawing methods take their x positions from it, so text and lines agree.
 * Downwards, a row slot is two KETAY high and counted from yBody. The sum rows read the running
 * sums of calc, so a subtotal has to be drawn before clearPage empties them.
 */
#include "output/PrnLayer.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "sheets/accumulation/DskFigures.h"
#include "sheets/accumulation/DskPrintPages.h"
#include "volume/VolDoc.h"

DskLayout::DskLayout(const DskStyle& st, Integer cutColumns, Integer fillColumns, bool withUme) {
  double x = 0;
  // Each call starts where the last column ended: widths 20 and 10 give lefts 0 and 20, and the
  // next column starts at 30. The order of the calls is thus the order on paper.
  const auto next = [&](double width) {
    Column c{x, width};
    x += width;
    return c;
  };
  sok = next(st.SOKMEILENGTH);
  kyori = next(st.SOKKYOLENGTH);
  tuikyo = next(st.SOKKYOLENGTH2);
  for (Integer m = 1; m <= cutColumns; ++m) cut.push_back(next(st.DORLENGTH));
  cutTotal = next(st.DORLENGTH2);
  // Without a separate backfill class, neither column takes any width and the fill columns follow
  // the cut total directly.
  if (withUme) {
    ume = next(st.UMELENGTH);
    net = next(st.SASHILENGTH);
  }
  for (Integer k = 1; k <= fillColumns; ++k) fill.push_back(next(st.DORLENGTH));
  fillTotal = next(st.DORLENGTH2);
  ryu = next(st.RYULENGTH);
  zan = next(st.ZANLENGTH);
  fuso = next(st.FUSOLENGTH);
  rui = next(st.RUILENGTH.toDouble());
  W = x;
}

void DskPrintPages::head() {
  PrintControl& vp = PrnTarget();
  vp.FontSize = st.FONTLARGESIZE * ratio;
  PrnTextCenter(0, 0, ros.DSK_PRN.HYODAI, lay.W);
  vp.FontSize = st.FONTNOMALSIZE * ratio;
  PrnText(0, st.MIDL1, VolDoc_RouteLine(ros, calc.setup.first, calc.setup.last));
  PrnTextRight(float(lay.W - 1), st.MIDL1 + st.MIDL2, QStringLiteral("No.") + FmtNumR(DskPageNo, 3, 0));

  const double S = Prn().PrnScaleY;
  // Centres one text line in the head band, in device units because TextHeight is, then scales
  // back. With scale 10, yTop 30, a band of 12 and a text height of 40: (300 + (120 - 40) / 2) /
  // 10 = 34.
  const double yHead = (yTop * S + ((st.MIDL6 + st.MIDL7) * S - vp.TextHeight(QStringLiteral("|"))) / 2) / S;
  const double yName = yTop + st.SLDTOP0, yRate = yTop + st.MIDL6 + st.SLDTOP0, yMid = yHead + st.SLDTOP0;
  const auto center = [&](const DskLayout::Column& c, double y, const QString& text) {
    if (!text.isEmpty()) PrnTextCenter(c.left + st.SLDLFT0, y, text, c.width);
  };
  const auto classHead = [&](const DskLayout::Column& c, Long kub, bool rates) {
    center(c, yName, DskKubName(ros, kub));
    // Class 0 belongs to a placeholder and has no rate, so the test keeps it away from KubData.
    center(c, yRate, DskRateText(kub >= 1 ? ros.KubData[std::size_t(kub)].RITU : QString(), rates));
  };
  center(lay.sok, yMid, QStringLiteral("測点番号"));
  center(lay.kyori, yMid, QStringLiteral("距　離"));
  center(lay.tuikyo, yMid, QStringLiteral("追加距離"));
  // The backfill class is counted among the cut columns but has its own place after the cut total,
  // so it is passed over here.
  for (Integer j = 1; j <= cols.DskKiriCnt; ++j)
    if (!calc.isUme(j)) classHead(cutColumn(j), cols.kubNo(1, j), ros.KIRIHOSE == 1);
  center(lay.cutTotal, yMid, ros.KIRIHOSE == 1 ? QStringLiteral("補正切土量") : QStringLiteral("切土量"));
  if (calc.setup.ume) {
    // With DskUmeEmpty the column keeps its place under a fixed caption, as no class supplies a
    // name or rate.
    if (setup.DskUmeEmpty) center(lay.ume, yName, QStringLiteral("埋め戻し"));
    else classHead(lay.ume, cols.kubNo(1, cols.DskUmeCol), ros.KIRIHOSE == 1);
    center(lay.net, yName, QStringLiteral("差引土量"));
    center(lay.net, yMid, QStringLiteral("(流用可能土)"));
  }
  for (Integer j = 1; j <= cols.DskMoriCnt; ++j)
    classHead(lay.fill[std::size_t(j - 1)], cols.kubNo(2, j), ros.MORIHOSE == 1);
  center(lay.fillTotal, yMid, ros.MORIHOSE == 1 ? QStringLiteral("補正盛土量") : QStringLiteral("盛土量"));
  center(lay.ryu, yMid, QStringLiteral("断面流用量"));
  center(lay.zan, yMid, QStringLiteral("残土量"));
  center(lay.fuso, yMid, QStringLiteral("不足土量"));
  center(lay.rui, yMid, QStringLiteral("累加土量"));
}

// With 20 rows, a subtotal at the foot goes to slot 20, otherwise to slot 19, which leaves the
// last slot to the total.
void DskPrintPages::subtotal(bool atFoot) { sumRow(atFoot ? rows : rows - 1, true); }

void DskPrintPages::total() { sumRow(rows, false); }

void DskPrintPages::sumRow(Long slot, bool page) {
  // Slots count from 1: slot 3 starts 2 * 2 = 4 KETAY below yBody.
  const double y0 = yBody + double(slot - 1) * 2 * st.KETAY, yValue = y0 + 1 + st.SLDTOP;
  const Integer updown = ros.DSK_PRN.SOKUPDOWN, d = ros.DORKETA;
  const QString label = page ? QStringLiteral("小　計") : QStringLiteral("合　計");
  FigurePlace(label);
  // Odd settings put label and distance at the top of the slot, even ones level with the figures;
  // outside 1 to 4 both are left out.
  if (updown >= 1 && updown <= 4) {
    const double y = updown % 2 == 1 ? y0 + st.SLDTOP : y0 + 1 + st.SLDTOP;
    PrnTextCenter(lay.sok.left + st.SLDLFT0, y, label, lay.sok.width);
    // The page shows the distance of its own rows, while the total shows the added distance, which
    // includes the start value from before the range.
    const QString kyori = page ? FmtNumR(calc.DskSyokeiKyori, 11, ros.SOKKETA)
                               : FmtNumR(calc.McvKyoriSum, 11, ros.SOKKETA).trimmed();
    PrnTextRight(float(lay.tuikyo.right() - st.SLDRGT), y, kyori);
  }
  // With inner set, the text ends one unit further left; the columns that pass false carry a
  // trailing blank in the text instead.
  const auto at = [&](const DskLayout::Column& c, const QString& t, bool inner) {
    PrnTextRight(float(c.right() - (inner ? 1 : 0) - st.SLDRGT), yValue, t);
  };
  const auto w11 = [&](double v) { return FmtNumR(v, 11, d).trimmed() + u' '; };
  const auto w12 = [&](double v) { return FmtNumR(v, 12, d).trimmed(); };
  const DskGrid& vol = page ? calc.DskSyokeiVol : calc.DskGokeiVol;
  const DskCalc::Sums sums = calc.sumsOf(vol);
  const double c = sums.cut, b = sums.ume;
  for (Integer j = 1; j <= cols.DskKiriCnt; ++j)
    if (!calc.isUme(j)) at(cutColumn(j), w11(vol(1, j)), false);
  at(lay.cutTotal, page ? DskCut12(c, d) : w12(c), true);
  if (calc.setup.ume) {
    // An empty backfill column stays blank, but the net volume beside it is still printed, as cut
    // less backfill.
    if (!setup.DskUmeEmpty) at(lay.ume, (page ? DskCut12(b, d) : w12(b)) + u' ', false);
    at(lay.net, (page ? DskCut12(c - b, d) : w12(c - b)) + u' ', false);
  }
  for (Integer j = 1; j <= cols.DskMoriCnt; ++j) at(lay.fill[std::size_t(j - 1)], w11(vol(2, j)), false);
  at(lay.fillTotal, w12(sums.fill), true);
  at(lay.ryu, w12(page ? calc.DskSyokeiRyu : calc.DskGokeiRyu), true);
  at(lay.zan, w12(page ? calc.DskSyokeiZan : calc.DskGokeiZan), true);
  at(lay.fuso, w12(page ? calc.DskSyokeiFusoku : calc.DskGokeiFusoku), true);
  // The cumulative volume is a running figure and not a sum of the page, so both kinds of row
  // print its present value.
  at(lay.rui, FmtNumR(calc.McvRuiInit, 11, d).trimmed(), true);
}

void DskPrintPages::keisen() const {
  const double yBottom = yBody + double(rows) * 2 * st.KETAY;
  SetLineStyle(0);
  SetLineWidth(3);
  PrnBox(0, yTop, lay.W, yBottom);
  SetLineWidth(1);
  // The line for i = 1 lies on yBody and parts the heads from the body; the box already draws the
  // bottom edge.
  for (Long i = 1; i <= rows; ++i) PrnLine(0, yBody + double(i - 1) * 2 * st.KETAY, lay.W, yBody + double(i - 1) * 2 * st.KETAY);
  // Sets the width back to 1 after each line, so a heavier rule does not carry over to the next
  // column.
  const auto line = [&](const DskLayout::Column& c, double width = 1) {
    SetLineWidth(width);
    PrnLine(c.right(), yTop, c.right(), yBottom);
    SetLineWidth(1);
  };
  line(lay.sok);
  line(lay.kyori);
  line(lay.tuikyo, 1.1);
  for (const DskLayout::Column& c : lay.cut) line(c);
  line(lay.cutTotal);
  if (calc.setup.ume) {
    line(lay.ume);
    line(lay.net);
  }
  for (const DskLayout::Column& c : lay.fill) line(c);
  line(lay.fillTotal, 1.1);
  line(lay.ryu);
  line(lay.zan);
  // The last column, rui, gets no line of its own, because its right edge is the side of the box.
  line(lay.fuso, 1.1);
}
