#pragma once
// The run that the official forms 14 and 16 share: the document, item blocks, half pages,
// subtotals and totals, page changes and cancel, and the page furniture (title block,
// item-name row, ruled frame, column captions, subtotal and total rows). A form gives the
// number of its rows and draws one row.
#include "output/MarginRoom.h"
#include "route/RosData.h"
#include "volume/VolFit.h"
#include "volume/calc_sheet/DorPara.h"

#include <QString>
#include <vector>

class PrintControl;

// Reads the style file with the keys of form 14 or 16 into DorParams(); false after a
// report when the file cannot be read or cannot lay out an item block and three row slots
// on each half page.
bool Yosiki_ReadPara(const RosData& ros, const QString& path, Integer YosikiNo);

class YosikiRun {
public:
  YosikiRun(const RosData& ros, const DorPara& para, Integer YosikiNo, Long first, Long last);
  virtual ~YosikiRun() = default;

  // Draws the whole document and ends it; 0 on every path (nothing kept when cancelled).
  Integer run();
  // The margins the form leaves room for on the page settings (MarginLimits), found by drawing
  // it on a probe as run() draws it.
  MarginLimits drawnLimits(const SheetPage& page);

protected:
  const RosData& ros;
  const DorPrn& prn;
  const DorPara& para;
  const Integer YosikiNo; // 14 or 16
  const Long DorSokSt, DorSokEd;
  const Long DorKouMax;
  const Integer half; // row slots of a half page
  const double G;     // width of an item column group
  const double xI;    // left edge of the item columns
  Long DorKouTop = 1;
  Integer DorRowsLeft = 0;
  double DorUpDownY = 0;
  float DorPaperRatio = 1;
  Long DorPageNo = 1;
  bool printAll = false;
  double DorKyoTotal = 0, DorKyoSub = 0;

  double T() const { return DorUpDownY + para.MIDL1 + para.MIDL2 + para.MIDL3; }
  double H() const { return para.MIDL4 + para.MIDL5; }
  double B() const { return T() + H() + para.SOKPERPAGE * para.KETAY; }
  Long blockLast() const { return std::min<Long>(DorKouTop + para.KOUPERPAGE - 1, DorKouMax); }
  PrintControl& vp() const;

  // Result totals of the block and subtotals of the half page, per item column 1.. and value set.
  double& DorVolTotal(Long c, Integer i) { return totals_[size_t((c - 1) * 2 + i - 1)]; }
  double& DorVolSub(Long c, Integer i) { return subs_[size_t((c - 1) * 2 + i - 1)]; }
  // Adds a result to the sums of column c and value set i.
  void addResult(Long c, Integer i, double v);
  void addDistance(double d);

  // Draws n(i) of value set i in a sub-column starting at x: when the two value sets agree
  // only on the value set MENBA names (or on both with print-all), a 0 by ZEROMODE.
  void value(const double n[3], Integer i, float x, float width, float decimalWidth, double y, Integer decimals,
             const QString& bar) const;
  // A 0 by ZEROMODE without the comparison.
  void zero(float x, float width, float decimalWidth, double y, Integer decimals, const QString& bar) const;
  // The line of value set i in the slot whose top is y.
  double valueLine(double y, Integer i) const { return y + (prn.KOUUPDOWN[i] - 1) * para.KETAY; }
  // The station name's line in the slot whose top is y; false for a SOKUPDOWN of neither line.
  bool stationLine(double y, double& line) const;

  // The form's rows: their number for the range, and row r (from 0) with its slot top y.
  virtual Long rows() const = 0;
  virtual void beginBlock() {}
  virtual void row(Long r, double y) = 0;

private:
  std::vector<double> totals_, subs_;

  VolDraw drawing();

  void Dor_UpDown(const QString& text);
  void Dor_YosikiTitle(int mode);
  void Dor_YosikiFrame();
  void Dor_YosikiCaption();
  void Dor_YosikiSubTotal(int mode);
  void Dor_YosikiTotal();
  void sumRow(Long r, const QString& caption, double distance, std::vector<double>& sums, Integer decimals);
  void framesAndCaptions();
  void newPage();
  // Draws the whole document; false when cancelled.
  bool draw(float ratio);
};
