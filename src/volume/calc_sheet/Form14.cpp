// Form 14 ("様式14号", "土　量　計　算　書"): one row slot per interval between neighbouring
// stations with both station names, the interval distance and, per item column and printed
// value set, the average end area and the volume.
#include "output/PrnLayer.h"
#include "route/common/Figures.h"
#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "volume/IntervalRule.h"
#include "volume/calc_sheet/DorPrint.h"
#include "volume/calc_sheet/Yoshiki.h"
#include "volume/calc_sheet/YoshikiRun.h"

namespace {

// Pairs each station with the next one, so n stations give n - 1 rows: stations 5 to 8 fill three
// slots, and a single station fills none.
class Form14 : public YosikiRun {
public:
  Form14(const RosData& ros, const DorPara& para, Long first, Long last) : YosikiRun(ros, para, 14, first, last) {}

protected:
  Long rows() const override { return std::max<Long>(DorSokEd - DorSokSt, 0); }
  void row(Long r, double y) override;
};

void Form14::row(Long r, double y) {
  const Long s = DorSokSt + r;
  const double d = Dor_IntervalDistance(ros, s + 1, 0); // the end station's single distance
  const QString names[2] = {SokName_Make(ros, ros.SokData[s].NAME1, ros.SokData[s].NAME2),
                            SokName_Make(ros, ros.SokData[s + 1].NAME1, ros.SokData[s + 1].NAME2)};
  FigurePlace(names[1]); // the interval's figures are those of its end station
  double line = 0;
  // With a SOKUPDOWN outside 1 to 4 neither names nor distance are printed, yet the distance still
  // enters the sums below.
  if (stationLine(y, line)) {
    vp().FontSize = para.FONTSMALLESIZE * DorPaperRatio;
    // The two names share one line height, the end station half a line below the start station,
    // hence the small font.
    for (Long e = 0; e <= 1; ++e) PrnText(para.SLDLFT, line + e * 0.5 * para.KETAY + para.SLDTOP, names[e]);
  }
  vp().FontSize = para.FONTNOMALSIZE * DorPaperRatio;
  if (stationLine(y, line))
    Dor_NumFix(para.SOKMEILENGTH, para.SOKKYOLENGTH, para.SOKKYOLENB, float(line + para.SLDTOP), d, ros.SOKKETA);
  addDistance(d);

  for (Long p = DorKouTop; p <= blockLast(); ++p) {
    const Long c = p - DorKouTop + 1;
    const Long item = GetKouByPjun(ros, 2, p);
    // Indexed by value set from 1. A column without an item keeps its zeros, prints nothing and
    // adds 0 to its sums.
    double m[3] = {}, v[3] = {};
    for (Integer i = 1; i <= 2 && item >= 0; ++i) {
      const DorAverage a = Dor_AverageEndArea(ros, Dor_ItemValue(ros, s, item, i), Dor_ItemValue(ros, s + 1, item, i), d);
      m[i] = a.average;
      v[i] = a.volume;
    }
    const bool bothExcluded = ros.SokData[s].JOGAI != 0 && ros.SokData[s + 1].JOGAI != 0;
    // Left edge of the item column; the average starts here and the volume HEILENGTH further
    // right, matching the rules drawn by Dor_YosikiFrame.
    const float x = float(xI + (c - 1) * G);
    for (Integer i = 1; i <= 2; ++i) {
      DoEvents();
      if (prn.KOUPRN[i] == 0) continue;
      if (item >= 0 && !bothExcluded) {
        const double yi = valueLine(y, i);
        value(m, i, x, para.HEILENGTH, para.HEILENB, yi, ros.HEIKETA, para.HEIBAR);
        value(v, i, float(x + para.HEILENGTH), para.DORLENGTH, para.DORLENB, yi, ros.DORKETA, para.DORBAR);
      }
      // Reached for printed value sets even when the figures were left blank, so the sums follow
      // the computed volumes and not the printed text.
      addResult(c, i, v[i]);
    }
  }
}

} // namespace

// Draws stations 1 to SOKCNT, so the limits do not depend on the range chosen for one print.
MarginLimits Dor_Yosiki14Limits(const RosData& ros, const DorPara& para, const SheetPage& page) {
  return Form14(ros, para, 1, ros.SOKCNT).drawnLimits(page);
}

// The style values must be read first, because the constructor takes the column widths and the
// size of the sum arrays from DorParams().
Integer Dor_PrintYosiki14(const QString& path, Long first, Long last) {
  if (!Yosiki_ReadPara(Ros(), path, 14)) return 0;
  return Form14(Ros(), DorParams(), first, last).run();
}
