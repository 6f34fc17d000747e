#pragma once
// The earth accumulation computation, station by station over a range: the class volumes
// of every column (carried over stations without a row of their own), the corrected
// volumes by the class rates, backfill, net volume, cross-section reuse, surplus, shortage
// and the cumulative volume, with the page subtotals and the totals of the range.
#include "sheets/accumulation/DskColumns.h"
#include "sheets/accumulation/McvData.h"
#include "volume/JusinKyori.h"

#include <vector>

struct DskCalcSetup {
  Long first = 1, last = 1;
  bool ume = false;           // the backfill class is kept apart from the cut (UMEMODOSHI not 0)
  double TuikyoInit = 0;      // added distance before the range
  double McvRuiInit = 0;      // cumulative volume before the range
  const JusinData* jusin = nullptr; // centroid-corrected distances, when used
};

// A value per group (1 cut, 2 fill) and column (1 .. the larger column count).
class DskGrid {
public:
  explicit DskGrid(Integer columns = 1) : n_(columns), v_(2 * std::size_t(columns), 0.0) {}
  double& operator()(Integer g, Integer j) { return v_[std::size_t((g - 1) * n_ + j - 1)]; }
  double operator()(Integer g, Integer j) const { return v_[std::size_t((g - 1) * n_ + j - 1)]; }
  void clear() { std::fill(v_.begin(), v_.end(), 0.0); }

private:
  Integer n_;
  std::vector<double> v_;
};

class DskCalc {
public:
  DskCalc(const RosData& ros, const DskColumns& cols, const DskCalcSetup& setup);

  // Computes station n; the stations of the range must come in order.
  void station(Long n);

  // Whether station n gets a row: PLSOUT 1, a No. stake, or the last station of the range.
  bool printedStation(Long n) const;
  bool noStake(Long n) const;
  // Whether column j of the cut group is the backfill class kept apart.
  bool isUme(Integer j) const { return setup.ume && j == cols.DskUmeCol; }
  // Whether a column's first item holds volumes (a deduction column).
  bool deductColumn(Integer g, Integer j) const;
  // The net volume of the row: corrected cut less backfill.
  double net() const { return DskKiriSum - DskUmeSum; }
  // The cut (without the backfill class), backfill and fill sums of a subtotal or total
  // table, each addition rounded half up to 8 decimals.
  struct Sums {
    double cut = 0, ume = 0, fill = 0;
  };
  Sums sumsOf(const DskGrid& vol) const;
  // Clears the page subtotals after a subtotal row.
  void clearPage();

  const RosData& ros;
  const DskColumns& cols;
  const DskCalcSetup setup;

  // The station just computed.
  Long n = 0;
  bool printed = false;
  double DskKyori = 0, DskRowKyori = 0;
  DskGrid DskKubVol, DskHoseVol; // class volume of the row before and after the rate
  double DskKiriSum = 0, DskMoriSum = 0, DskUmeSum = 0;
  double zan = 0, fusoku = 0; // surplus and shortage of the row, rounded

  // Running sums.
  DskGrid DskSyokeiVol, DskGokeiVol;
  double DskSyokeiKyori = 0, DskSyokeiRyu = 0, DskGokeiRyu = 0, DskSyokeiZan = 0, DskGokeiZan = 0,
         DskSyokeiFusoku = 0, DskGokeiFusoku = 0;
  double McvKyoriSum = 0, McvRuiInit = 0;
  McvData mcv; // cumulative volume of every printed station and its extremes

private:
  void classStage(Integer g);
  void rated(Integer g, bool rates);
  void sums();

  Integer width_;
  QString noStakeName_;
  DskGrid DskCarryVol;
  double DskCarryKyori = 0;
  std::vector<double> DskPrevVal; // (group, column, list position)
  std::vector<double> rate_;      // (group, column)
  double averageDistance_ = 0;
  double& prev(Integer g, Integer j, std::size_t i);
};
