#pragma once
// What the mass-curve drawing puts on a finished page: the page furniture (station band with
// its captions, volume axis with its scale, zero line, gauge, plot frame) and the station
// texts of the page, spread apart so that neighbouring texts do not overlap.
#include "output/MarginRoom.h"
#include "route/RosData.h"
#include "sheets/masscurve/McvScale.h"

#include <QString>
#include <QStringList>
#include <vector>

struct McvStyle;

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

// Where the page furniture lies, in sheet millimetres; each mass curve places it its own way.
struct McvFrame {
  double bandBottom = 0;           // lower edge of the station band
  double axisFrom = 0, axisTo = 0; // ends of the volume axis
  double scaleBottom = 0;          // level of the lowest scale value
  double frameTop = 0, frameBottom = 0;
  double gaugeY = 0;               // corner of the scale gauge
  double dxfGaugeGap = 0;          // extra room above the gauge's DXF distance-scale text
  QStringList captions;            // the band's rows, bottom up
  float fontRate = 1;              // factor on the printer's font sizes
};

// The mass curve's frame.
McvFrame McvFrameOf(const McvStyle& st);

// Draws the page furniture of the current page, its volume scale, ticks and zero line at the
// scale `sc` (none without a vertical scale and pitch). It leaves line width 1, the normal font
// size (times fontRate), text angle 0 and in DXF the normal class without a rotation group.
void McvDrawFrame(const McvStyle& st, const McvFrame& f, const McvScaleState& sc);
// The margins with which the furniture of a page (McvDrawFrame) stays on the printable page of
// the paper, landscape as the mass curves print, the largest and the least; the curve and the
// band texts lie within it. A page that cannot hold the furniture without margins refuses the
// paper, naming the style's. Measured without a scale, whose ticks lie within the plot frame:
// the answer is the sheet's and its page settings', whatever scale a run confirmed before.
MarginLimits McvFrameLimits(const McvStyle& st, const McvFrame& f, Integer paperSize, double fontSize);
// The paper `paperSize` refused for a curve laid out on its style's paper.
LaidOutPaper McvLaidOutPaper(const McvStyle& st, Integer paperSize);
// Draws the band texts of a page, then empties them.
void McvDrawLabels(const McvStyle& st, const McvFrame& f, std::vector<McvLabel>& labels);

// The three ticks of a station: up from the plot frame's lower edge, down from its top and
// across the zero line.
void McvStationTicks(const McvStyle& st, double x, double bottom, double top, double zeroY);

// The mark of a station's point by the marker kind: 0 a dot, 1 a cross of arms `half` long,
// 2 a line from the page's previous point (a dot for its first); other kinds mark nothing.
struct McvMarker {
  Integer type = 0;
  double half = 0;
  double prevX = 0, prevY = 0;
  // Whether the page has a point now.
  bool draw(double x, double y, bool pointDrawn);
};
