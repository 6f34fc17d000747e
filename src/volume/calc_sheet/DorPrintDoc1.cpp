// The standard layout of the volume calculation sheet: a table without rules, every text
// placed in the style's logical units.
#include "output/PrnLayer.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "volume/calc_sheet/DorPrint.h"

#include <algorithm>

namespace {

// Lays a page out as the head bands MIDL1 to MIDL5, then two lines per row slot. The constructor
// fixes the x positions by the method: with KEIHOU 1 an item block has value, average and volume
// columns; otherwise the average distance is a single column beside the station's distance, and a
// block has value and volume only.
class StandardPages : public DorPrintPages {
public:
  StandardPages(DorCalc& c, const DorPara& p) : DorPrintPages(c, p) {
    rowsStart = p.MIDL1 + p.MIDL2 + p.MIDL3 + p.MIDL4 + p.MIDL5;
    const float station = p.SOKMEILENGTH + p.SOKKYOLENGTH;
    if (method1) {
      groupLeft = station + p.BLANK;
      block = p.DANLENGTH + p.HEILENGTH + p.DORLENGTH;
    } else {
      groupLeft = station + p.HEILENGTH + p.BLANK;
      block = p.DANLENGTH + p.DORLENGTH;
    }
    // With groupLeft 32, block 40 and KOUPERPAGE 3 the width is 152, and g(2), the left edge of
    // the second block, is 72.
    width = groupLeft + p.KOUPERPAGE * block;
    distanceRight = station - p.SLDRGT;
  }

private:
  float rowsStart = 0, groupLeft = 0, block = 0, width = 0, distanceRight = 0;

  float g(Integer col) const { return groupLeft + (col - 1) * block; }
  float volumeRight(Integer col) const { return g(col) + block - para.SLDRGT; }
  // The first line below the row slots: rowsStart 10 and SOKPERPAGE 5 give 20.
  float base() const { return rowsStart + 2 * para.SOKPERPAGE; }

  void pageHead() override {
    const bool whole = wholeHead();
    const QString head = whole ? title() : QString();
    fontSize(para.FONTLARGESIZE);
    if (!head.isEmpty()) PrnTextCenter(0, 0, RTrim(head), width);
    // This size stays in force for the rows and closing lines of the page.
    fontSize(para.FONTNOMALSIZE);
    if (prn.ROSNAMEPRN == 1 && whole)
      PrnText(0, para.MIDL1, QStringLiteral("路線名 : ") + ros.RosInf.ROSNAME + QStringLiteral(" ( ") +
                                 rangeName(calc.first) + QStringLiteral("～ ") + rangeName(calc.last) + u')');
    right(width - 1, para.MIDL1 + para.MIDL2, QStringLiteral("No.") + FmtNumR(page, 3, 0));
    // Raised before the early return, because pageEnd and the page count of dorDraw rely on it for
    // every page.
    ++page;
    if (!whole) return;

    const Integer n = calc.columns();
    const float names = para.MIDL1 + para.MIDL2 + para.MIDL3 + para.SLDTOP0;
    for (Integer col = 1; col <= n; ++col) {
      const DorCell& c = calc.cell(col);
      if (c.item >= 1)
        PrnTextCenter(g(col) + para.SLDLFT0, names, GetKouPrnName(ros, c.item, Integer(2)),
                      para.DANLENGTH + para.DORLENGTH);
    }
    const float captions = names + para.MIDL4;
    const float left = para.SLDLFT0;
    PrnTextCenter(left, captions, QStringLiteral("測点番号"), para.SOKMEILENGTH);
    PrnTextCenter(para.SOKMEILENGTH + left, captions, QStringLiteral("距　離"), para.SOKKYOLENGTH);
    if (!method1)
      PrnTextCenter(para.SOKMEILENGTH + para.SOKKYOLENGTH + left, captions, QStringLiteral("平均距離"), para.HEILENGTH);
    for (Integer col = 1; col <= n; ++col) {
      const DorCell& c = calc.cell(col);
      if (c.item < 1) continue;
      const float x = g(col) + left;
      PrnTextCenter(x, captions, Dor_ValueCaption(ros, c.shu), para.DANLENGTH);
      if (method1) {
        PrnTextCenter(x + para.DANLENGTH, captions, QStringLiteral("平  均"), para.HEILENGTH);
        PrnTextCenter(x + para.DANLENGTH + para.HEILENGTH, captions, QStringLiteral("数　量"), para.DORLENGTH);
      } else {
        PrnTextCenter(x + para.DANLENGTH, captions, QStringLiteral("数　量"), para.DORLENGTH);
      }
    }
  }

  void row(Long slot) override {
    const float upper = rowsStart + 2 * slot;
    if (stationColumns()) stationName(para.SLDLFT, upper, para.SLDTOP1);
    float line = 0;
    if (stationColumns() && nameLine(upper, line)) {
      right(distanceRight, line + para.SLDTOP, distanceText());
      if (!method1) right(distanceRight + para.HEILENGTH, line + para.SLDTOP, averageDistanceText());
    }
    // In the average distance method an excluded station keeps its name and distances but prints
    // no item figures.
    if (!method1 && calc.excluded) return;
    forValues(upper, [&](Integer col, const DorCell& c, Integer j, float y) {
      const float x = g(col) - para.SLDRGT;
      if (!method1) {
        right(x + para.DANLENGTH, y, valueText(c, j));
        right(x + para.DANLENGTH + para.DORLENGTH, y, volumeText(c, j));
        return;
      }
      // The average end area method tells two cases apart: an excluded station loses its value, an
      // excluded interval its average and volume. A deducted item prints its volume alone.
      if (!calc.excluded && !c.deduct) right(x + para.DANLENGTH, y, valueText(c, j));
      if (calc.excludedInterval) return;
      if (!c.deduct) right(x + para.DANLENGTH + para.HEILENGTH, y, averageText(c, j));
      right(x + block, y, volumeText(c, j));
    });
  }

  // Subtotal and total rows: `upper` is the line of SOKUPDOWN 1 and 3 and of KOUUPDOWN 1.
  void sumRow(const QString& label, float upper, double distance, bool pageSums) {
    // Set before the figures are formatted; otherwise this row's figures would still stand under
    // the last station's name, which DorPages::run set.
    FigurePlace(label);
    // Any SOKUPDOWN other than 1 or 3 takes the lower line, so the label and distance are printed
    // even with a setting for which nameLine gives no line.
    const float labelY = (prn.SOKUPDOWN == 1 || prn.SOKUPDOWN == 3 ? upper : upper + 1) + para.SLDTOP;
    if (stationColumns()) {
      PrnTextCenter(para.SLDLFT0, labelY, label, para.SOKMEILENGTH);
      right(distanceRight, labelY, FmtNum(distance, ros.SOKKETA));
    }
    forValues(upper, [&](Integer col, const DorCell&, Integer j, float y) {
      right(volumeRight(col), y, FmtNum(pageSums ? calc.pageVolume(col, j) : calc.groupVolume(col, j), ros.DORKETA));
    });
  }

  void subtotal(bool atFoot) override {
    sumRow(QStringLiteral("小　計"), base() - (atFoot ? 1 : 3), calc.pageDistance, true);
  }
  void total() override { sumRow(QStringLiteral("合　計"), base() - 1, calc.groupDistance, false); }
};

} // namespace

DorLayout Dor_StandardLayout() {
  return {[](DorCalc& calc, const DorPara& para) { return std::make_unique<StandardPages>(calc, para); }, false};
}

Integer Dor_PrintDoc1(const QString& path, Long first, Long last) {
  return Dor_PrintDoc(path, first, last, Dor_StandardLayout(), false);
}

