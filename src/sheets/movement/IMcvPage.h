#pragma once
// The page values of the movement mass curve, the same on every page of a pass, and what each
// page shows whatever its stations: the station band's captions, the volume axis with its
// zero line, ticks and values, the scale gauge and the plot frame.
#include "sheets/masscurve/McvBand.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/movement/IMcvStyle.h"

struct IMcvPageGeom {
  float IMcvOrgX = 0, IMcvOrgY = 0; // drawing origin: the plot frame's top edge
  double IMcvShiftY = 0;            // how far the plot area lies below the text strip's end
  double IMcvZeroY = 0;             // zero line of the cumulative volume
  double IMcvStartX = 0;            // x of the first station of every page
  float IMcvFontRate = 1;           // factor on the printer's font sizes
  double frameBottom = 0;           // lower edge of the plot frame
  double half = 0;                  // half the marker size
  Integer plotType = 0;             // marker kind 0 to 2; any other kind draws as 0
};

// The values of a pass from the style, the confirmed scale and the marker kind and size.
IMcvPageGeom IMcv_Geometry(const IMcvStyleRec& s, const McvScaleState& sc, Integer plotType, Integer plotWidth);

// Where the page furniture lies.
McvFrame IMcv_Frame(const IMcvStyleRec& s, const IMcvPageGeom& g);

// Draws the page furniture of the current page.
void IMcv_Jiku(const IMcvStyleRec& s, const IMcvPageGeom& g);
