// Form 16 ("様式16号", "面　積　計　算　書"): one row slot per station with its name and
// interval distance and, per item column and printed value set, the length at the station,
// the average with the length at the station before and the area it sweeps.
#include "output/PrnLayer.h"
#include "route/common/Figures.h"
#include "route/common/Lookups.h"
#include "route/common/WaitSec.h"
#include "volume/IntervalRule.h"
#include "volume/calc_sheet/DorPrint.h"
#include "volume/calc_sheet/Yoshiki.h"
#include "volume/calc_sheet/YoshikiRun.h"

#include <vector>

namespace {

// Works station by station and carries the lengths of the previous row in DorAreaPrev, so the rows
// of a block must run in ascending order after beginBlock.
class Form16 : public YosikiRun {
public:
  Form16(const RosData& ros, const DorPara& para, Long first, Long last) : YosikiRun(ros, para, 16, first, last) {}

protected:
  // The length at the station before, per item column and value set; 0 at a block's start.
  std::vector<double> DorAreaPrev;

  // Both ends count: stations 5 to 8 give four rows, where form 14 has three.
  Long rows() const override { return std::max<Long>(DorSokEd - DorSokSt + 1, 0); }
  // Clears the lengths left by the previous block, whose columns held other items. Two elements
  // serve each column: column 3, value set 2 is element (3 - 1) * 2 + 2 - 1 = 5.
  void beginBlock() override { DorAreaPrev.assign(size_t(para.KOUPERPAGE) * 2, 0.0); }
  void row(Long r, double y) override;
};

void Form16::row(Long r, double y) {
  const Long s = DorSokSt + r;
  const double d = Dor_IntervalDistance(ros, s, DorSokSt);
  const SokRec& rec = ros.SokData[s];
  const QString name = SokName_Make(ros, rec.NAME1, rec.NAME2);
  FigurePlace(name);
  double line = 0;
  if (stationLine(y, line)) {
    PrnText(para.SLDLFT, line + para.SLDTOP, name);
    Dor_NumFix(para.SOKMEILENGTH, para.SOKKYOLENGTH, para.SOKKYOLENB, float(line + para.SLDTOP), d, ros.SOKKETA);
  }
  // The first station of the range opens no interval within it, so its distance stays out of the
  // sums.
  if (s != DorSokSt) addDistance(d);
  const bool excluded = rec.JOGAI != 0;
  // The interval counts as excluded when the stations at both its ends are. Station 1 has none
  // before it, and testing s == 1 first keeps the lookup from reaching record 0.
  const bool excludedInterval = excluded && (s == 1 || ros.SokData[s - 1].JOGAI != 0);

  for (Long p = DorKouTop; p <= blockLast(); ++p) {
    const Long c = p - DorKouTop + 1;
    const Long item = GetKouByPjun(ros, 2, p);
    double a[3] = {}, m[3] = {}, area[3] = {};
    for (Integer i = 1; i <= 2; ++i) {
      DoEvents();
      a[i] = item >= 0 ? Dor_ItemValue(ros, s, item, i) : 0.0;
      const DorAverage avg = Dor_AverageEndArea(ros, DorAreaPrev[size_t((c - 1) * 2 + i - 1)], a[i], d);
      m[i] = avg.average;
      area[i] = avg.volume;
    }
    // With DANKKOU set, the item's own number of decimals replaces the general one; a column
    // without an item has no record to ask.
    const Integer lengthDecimals = ros.DANKKOU != 0 && item >= 0 ? Integer(ros.KouData[item].KETA) : ros.DANKETA;
    const float x = float(xI + (c - 1) * G), xAverage = float(x + para.DANLENGTH),
                xArea = float(x + para.DANLENGTH + para.HEILENGTH);
    for (Integer i = 1; i <= 2; ++i) {
      if (prn.KOUPRN[i] == 0 || item < 0) continue;
      const double yi = valueLine(y, i);
      // Exclusion of the station blanks only its length. Average and area still appear if the
      // station before is not excluded.
      if (!excluded) value(a, i, x, para.DANLENGTH, para.DANLENB, yi, lengthDecimals, para.DANBAR);
      if (excludedInterval) continue;
      // Without a distance the computed figures are passed over and both columns follow the zero
      // rule, for both value sets even if these are equal.
      if (d == 0) {
        zero(xAverage, para.HEILENGTH, para.HEILENB, yi, ros.HEIKETA, para.HEIBAR);
        zero(xArea, para.DORLENGTH, para.DORLENB, yi, ros.DORKETA, para.DORBAR);
      } else {
        value(m, i, xAverage, para.HEILENGTH, para.HEILENB, yi, ros.HEIKETA, para.HEIBAR);
        value(area, i, xArea, para.DORLENGTH, para.DORLENB, yi, ros.DORKETA, para.DORBAR);
      }
    }
    // Kept apart from the printing loop, whose continue statements would skip it. The length is
    // stored for unprinted value sets and empty columns too, and only after the average has used
    // the old one.
    for (Integer i = 1; i <= 2; ++i) {
      if (prn.KOUPRN[i] != 0) addResult(c, i, area[i]);
      DorAreaPrev[size_t((c - 1) * 2 + i - 1)] = a[i];
    }
  }
}

} // namespace

MarginLimits Dor_Yosiki16Limits(const RosData& ros, const DorPara& para, const SheetPage& page) {
  return Form16(ros, para, 1, ros.SOKCNT).drawnLimits(page);
}

Integer Dor_PrintYosiki16(const QString& path, Long first, Long last) {
  if (!Yosiki_ReadPara(Ros(), path, 16)) return 0;
  return Form16(Ros(), DorParams(), first, last).run();
}
