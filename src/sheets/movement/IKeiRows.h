#pragma once
// The rows of the movement calculation sheet, shared by its printed pages and its text file:
// the walk over the station range that picks the row stations and carries the distances of
// the others, the values of a row station, their texts and the two sets of sums.
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// The class volumes of station i at the stage given (1 raw, 2 after the rate) over the cut
// classes (column 1) or the fill classes (column 2) of the class lists; a position naming no
// class adds nothing.
double IdoSheet_ClassSum(const RosData& ros, const IdoState& st, Long i, Integer col, Integer stage);

// The values of one row station.
struct IKeiRow {
  Long station = 0;
  QString name;      // its own name
  bool plus = false; // the name, less leading blanks, begins with "+"
  double d = 0;      // distance from the previous row
  double rawCut = 0, cut = 0, rawFill = 0, fill = 0;
  double F = 0, W = 0; // net fill and waste of its operations
  double zando = 0, fusoku = 0, tenryu = 0, junmori = 0, sutedo = 0;
  std::vector<IdoUkeRec> hauls; // received hauls in operation order
};

// Sums: distance, corrected cut, corrected fill, residual, shortage, transfer, net fill, waste.
using IKeiSums = std::array<double, 8>;

class IKeiWalk {
public:
  IKeiWalk(const RosData& ros, IdoState& st, Long first, Long last, double tuikyoInit);

  // Visits station i (in order from the first); the row when it is a row station, whose name
  // is then the place of the figures written (Figures.h).
  std::optional<IKeiRow> visit(Long i);
  // Adds a row's quantities to the page sums and the running totals.
  void add(const IKeiRow& row);
  // A set of sums once written: its values, the set set to 0.
  IKeiSums takePage();
  IKeiSums takeTotal();

  QString lastAuto; // name of the last No. stake reached

  // Texts of the values.
  QString num(double v, Integer decimals, bool plus = false) const;
  QString kyoriText(double d) const { return num(d, ros.SOKKETA); }
  QString volText(double v) const { return num(v, ros.DORKETA); }
  QString rawText(double v) const { return u'(' + volText(v) + u')'; }
  QString corrText(double v) const { return u' ' + volText(v) + u' '; }
  QString netFillText(const IKeiRow& r) const;
  QString wasteText(const IKeiRow& r) const;
  QString haulKyoriText(const IdoUkeRec& h, const QString& meter) const { return kyoriText(h.KYORI) + meter; }

  const RosData& ros;

private:
  IdoState& st;
  Long first, last;
  bool plsout;
  QString noStakeName;
  double carried = 0;
  IKeiSums page{}, total{};
};
