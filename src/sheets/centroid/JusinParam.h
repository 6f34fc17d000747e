#pragma once
// Curve parameters of the stations (shape, end station, turning direction, A1, R, A2) and the
// centre radius they give each station: a signed radius, a radius mark or nothing.
#include "route/RosData.h"

#include <QString>
#include <QStringList>
#include <vector>

// The six curve fields of one station.
struct ClParams {
  Integer CL_CTYPE = 0;
  QString CL_MH, CL_A1, CL_R, CL_A2, CL_STN;
  bool operator==(const ClParams&) const = default;
};

// A copy of every station's curve fields (index 0 unused), and putting them back.
std::vector<ClParams> JusinParaSave(const RosData& ros);
void JusinParaRestore(RosData& ros, const std::vector<ClParams>& saved);

// The end station of the curve element that station n starts, found by the names: a "KA."
// station ends at the next "KE." station of the same number, "KE." at "KA.", "BC." at "EC.".
// 0 when station n starts none of these, -1 when no end follows.
Long ka2ke(const RosData& ros, Long n);

// The entries of the end-station list of station i: a blank, then "j:name" for every later
// station j.
QStringList ClEndList(const RosData& ros, Long i);

// One row of the parameter grid as the computation reads it.
struct ClCalcRow {
  QString tuikyo;  // the added distance shown
  int dir = 0;     // the direction entry: 0 blank, 1 ＋, 2 －
  int endSel = 0;  // the end entry: 0 blank, k the station k rows further
  QString a1, r, a2;
};

// The centre radius of every row (rows from 1 in the list from 0), in single precision, shown
// with `decimals` decimals: the clothoid radius A² / L, the arc radius, a radius mark or blank.
QStringList CenterR_Calc(const std::vector<ClCalcRow>& rows, Integer decimals);
