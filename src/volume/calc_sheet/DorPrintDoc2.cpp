// The ruled layout of the volume calculation sheet: a fully ruled table of row slots, each
// item a block of value, average and volume.
#include "output/PrnLayer.h"
#include "route/UiYield.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "volume/calc_sheet/DorPrint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Half to even, as the run bounds of the rules are rounded.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Draws the same grid on a page however many slots are filled: a head of three bands, SOKPERPAGE
// slots of two lines and KOUPERPAGE item blocks. Texts that depend on the group or station come
// from pageHead and the row methods; the rules and the fixed captions come from pageRules, which
// pageEnd calls after the page's texts.
class RuledPages : public DorPrintPages {
public:
  RuledPages(DorCalc& c, const DorPara& p)
      : DorPrintPages(c, p), block(p.DANLENGTH + p.HEILENGTH + p.DORLENGTH),
        width(p.SOKMEILENGTH + p.SOKKYOLENGTH + p.KOUPERPAGE * block), head(p.MIDL1 + p.MIDL2 + p.MIDL3),
        height(head + 2 * p.SOKPERPAGE) {}

private:
  // Initialised in this order: width needs block and height needs head, so moving one of these
  // ahead of what it needs would read an unset value.
  const float block, width, head, height;

  float x(Integer col) const { return para.SOKMEILENGTH + para.SOKKYOLENGTH + (col - 1) * block; }

  void pageHead() override {
    const bool whole = wholeHead();
    const QString text = whole ? RTrim(title()) : QString();
    fontSize(para.FONTLARGESIZE);
    if (!text.isEmpty()) PrnTextCenter(0, (para.MIDL1 - 1) / 2, text, width);
    fontSize(para.FONTNOMALSIZE);
    if (prn.ROSNAMEPRN == 1 && whole)
      PrnText(1, para.MIDL1 - 1, QStringLiteral("路線名:") + ros.RosInf.ROSNAME + QStringLiteral(" ( ") +
                                     rangeName(calc.first) + QStringLiteral("～ ") + rangeName(calc.last) + u')');
    right(width - 2, para.MIDL1 - 1, QStringLiteral("No. ") + FormatNum(page, 2, 0));
    ++page;
    if (!whole) return;
    const Integer n = calc.columns();
    const float names = (para.MIDL2 - 1) / 2 + para.MIDL1 + para.SLDTOP0;
    const float captions = (para.MIDL3 - 1) / 2 + para.MIDL1 + para.MIDL2 + para.SLDTOP0;
    for (Integer col = 1; col <= n; ++col) {
      UiYield();
      const DorCell& c = calc.cell(col);
      if (c.item < 1) continue;
      PrnTextCenter(x(col) + para.SLDLFT0, names, RTrim(GetKouPrnName(ros, c.item, Integer(2))), block);
    }
    for (Integer col = 1; col <= n; ++col) {
      UiYield();
      const DorCell& c = calc.cell(col);
      if (c.item >= 1) PrnTextCenter(x(col) + para.SLDLFT0, captions, RTrim(Dor_ValueCaption(ros, c.shu)), para.DANLENGTH);
    }
  }

  void row(Long slot) override {
    const float upper = head + 2 * slot;
    if (stationColumns()) stationName(para.SLDLFT, upper, para.SLDTOP1);
    float line = 0;
    if (stationColumns() && nameLine(upper, line)) right(para.SOKMEILENGTH + para.SOKKYOLENGTH - para.SLDRGT, line + para.SLDTOP, distanceText());
    if (!method1 && calc.excluded) return;
    forValues(upper, [&](Integer col, const DorCell& c, Integer j, float y) {
      const float left = x(col) - para.SLDRGT;
      // A deducted item prints its volume alone in either method, whereas the standard layout also
      // shows its value in the average distance method.
      if (!c.deduct && !(method1 && calc.excluded)) right(left + para.DANLENGTH, y, valueText(c, j));
      if (method1 && calc.excludedInterval) return;
      // The middle column holds the item's own average for KEIHOU 1, otherwise the station's
      // average distance, repeated in each block.
      if (!c.deduct) right(left + para.DANLENGTH + para.HEILENGTH, y, method1 ? averageText(c, j) : averageDistance(j));
      right(left + block, y, volumeText(c, j));
    });
  }

  // Average distance method: the station's average distance in every block, on the base
  // value set or with print-all.
  QString averageDistance(Integer j) const { return calc.showsEqual(j) ? averageDistanceText() : QString(); }

  // Subtotal and total rows in the slot whose upper line is `upper`.
  void sumRow(const QString& label, float upper, double distance, bool pageSums) {
    FigurePlace(label);
    float line = 0;
    // Unlike in the standard layout, no label or distance is printed when SOKUPDOWN is outside 1
    // to 4.
    if (stationColumns() && nameLine(upper, line)) {
      PrnTextCenter(para.SLDLFT0, line + para.SLDTOP, label, para.SOKMEILENGTH);
      right(para.SOKMEILENGTH + para.SOKKYOLENGTH - para.SLDRGT, line + para.SLDTOP, FmtNum(distance, ros.SOKKETA));
    }
    forValues(upper, [&](Integer col, const DorCell&, Integer j, float y) {
      right(x(col) + block - para.SLDRGT, y, FmtNum(pageSums ? calc.pageVolume(col, j) : calc.groupVolume(col, j), ros.DORKETA));
    });
  }

  void subtotal(bool atFoot) override {
    // The line is a slot's upper line: head 10 and SOKPERPAGE 5 put the last slot at 18 and the
    // one before it at 16, where the subtotal goes when the total follows on the same page.
    sumRow(QStringLiteral("小　計"), head + 2 * para.SOKPERPAGE - (atFoot ? 2 : 4), calc.pageDistance, true);
  }
  void total() override {
    sumRow(QStringLiteral("合　計"), head + 2 * para.SOKPERPAGE - 2, calc.groupDistance, false);
  }

  // The x of a run of vertical lines from `from` to `to` in steps of `step`, the three
  // rounded to whole units; none for a step below one unit.
  static std::vector<int> run(double from, double to, double step) {
    std::vector<int> xs;
    const int a = roundEven(from), b = roundEven(to), d = roundEven(step);
    // The test of d also keeps the loop finite, as a step rounded to 0 would never pass b. From 30
    // to 110 by 40 gives 30, 70 and 110.
    for (int v = a; d >= 1 && v <= b; v += d) xs.push_back(v);
    return xs;
  }

  void pageRules() override {
    const float station = para.SOKMEILENGTH + para.SOKKYOLENGTH;
    SetLineStyle(0);
    SetLineWidth(3);
    PrnBox(0, 0, width, height);
    SetLineWidth(1);
    PrnLine(0, para.MIDL1, width, para.MIDL1);
    const bool dotted = para.CALCNO == 12 || para.CALCNO == 14;
    // Runs to SOKPERPAGE inclusive: the first line parts the head from the rows, the last closes
    // the table.
    for (Integer r = 0; r <= para.SOKPERPAGE; ++r) {
      PrnLine(0, head + 2 * r, width, head + 2 * r);
      if (r < para.SOKPERPAGE && dotted) {
        // The style is set back right after the line, or the next slot's rule would take style 2
        // as well.
        SetLineStyle(2);
        PrnLine(0, head + 2 * r + 1, width, head + 2 * r + 1);
        SetLineStyle(0);
      }
    }
    // Starts at the first item block, because the station and distance headings span both lower
    // bands of the head.
    PrnLine(station, para.MIDL1 + para.MIDL2, width, para.MIDL1 + para.MIDL2);
    PrnLine(para.SOKMEILENGTH, para.MIDL1, para.SOKMEILENGTH, height);
    const float items = para.MIDL1 + para.MIDL2;
    // With station 30, block 40 and three blocks the width is 150 and the lines stand at 30, 70
    // and 110, the left edge of each block. With DANLENGTH 15, HEILENGTH 10 and DORLENGTH 15 the
    // average columns start at 45, 85 and 125, the volume columns at 55, 95 and 135.
    for (int v : run(station, width - block, block)) PrnLine(v, para.MIDL1, v, height);
    const std::vector<int> averages = run(station + para.DANLENGTH, width - para.DORLENGTH - para.HEILENGTH, block);
    for (int v : averages) PrnLine(v, items, v, height);
    for (int v : run(station + para.DANLENGTH + para.HEILENGTH, width - para.DORLENGTH, block))
      PrnLine(v, items, v, height);
    const float y = (para.MIDL2 + para.MIDL3 - 1) / 2 + para.MIDL1 + para.SLDTOP0;
    PrnTextCenter(para.SLDLFT0, y, QStringLiteral("測点番号"), para.SOKMEILENGTH);
    PrnTextCenter(para.SOKMEILENGTH + para.SLDLFT0, y, QStringLiteral("距   離"), para.SOKKYOLENGTH);
    const float captions = (para.MIDL3 - 1) / 2 + para.MIDL1 + para.MIDL2 + para.SLDTOP0;
    // The left edges of the average columns serve again as caption positions, so blocks without an
    // item get these captions too.
    for (int v : averages) {
      PrnTextCenter(v + para.SLDLFT0, captions, QStringLiteral("平 均"), para.HEILENGTH);
      PrnTextCenter(v + para.HEILENGTH + para.SLDLFT0, captions, QStringLiteral("数    量"), para.DORLENGTH);
    }
  }
};

} // namespace

DorLayout Dor_RuledLayout() {
  // The flag makes dorFit count the average column in the block width whatever the method is.
  return {[](DorCalc& calc, const DorPara& para) { return std::make_unique<RuledPages>(calc, para); }, true};
}

Integer Dor_PrintDoc2(const QString& path, Long first, Long last) {
  return Dor_PrintDoc(path, first, last, Dor_RuledLayout(), true);
}

