#pragma once
// What the mass-curve drawing puts on a finished page: the page furniture (station band with
// its captions, volume axis with its scale, zero line, gauge, plot frame) and the station
// texts of the page, spread apart so that neighbouring texts do not overlap.
#include <QString>
#include <vector>

struct McvLabel {
  double x = 0;      // the station's x on the page
  QString name;      // station name
  QString kyori;     // added distance
  QString ruiVol;    // cumulative volume
};

// The stations written into the band of the current page, in station order.
std::vector<McvLabel>& McvLabels();

// Moves positions apart in 0.2 mm steps until every gap is at least `gap` or 5001 passes
// are done; the first and last stay within [first, last] of the original bounds.
void SpreadLabels(std::vector<double>& pos, double gap);

// Draws the page furniture of the current page.
void McvDrawBand();
// Draws the texts of McvLabels(), then empties it.
void McvDrawLabels();
