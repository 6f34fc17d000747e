#pragma once
// The sheet style of the mass curve (sheet code "MCV"): the layout values its two readers
// fill, the output run's McvReadParam and the plot settings dialog's Plot_ReadPara, and the
// usable lengths derived from them. Lengths are sheet millimetres.
#include "route/RosData.h"

#include <QString>
#include <functional>
#include <optional>

struct McvStyle {
  Integer ORGPAPERSIZE = 0, ORGORIENT = 0;
  float PAPERHEIGHT = 0, PAPERWIDTH = 0;
  QString STYLENAME, PAPERNAME;
  double TLMAR = 0, TTMAR = 0, THEIGHT = 0, TWIDTH = 0;
  double SOKMEILENGTH = 0, SOKKYOLENGTH2 = 0, RUILENGTH = 0, MIDL1 = 0;
  double PLMAR = 0, PTMAR = 0, PRMAR = 0, PWIDTH = 0, PHEIGHT = 0;
  double PLOTWIDTH = 0; // the dialog's copy only; the output run writes MCV_PRN.PLOTWIDTH
  double SLMAR = 0, STMAR1 = 0, STMAR2 = 0, SDMAR = 0, DTMAR = 0;
  double DHEIGHT = 0, DWIDTH = 0, DDMAR = 0, MWIDTH = 0;
  double GAGEON = 0, GAGEX = 0, GAGEY = 0, GAGELNG = 0;
  Integer SLANT = 0;
  QString SCALESP;
  float DXFLARGESIZE = 0, DXFSMALLESIZE = 0, DXFNOMALSIZE = 0;
  float FONTLARGESIZE = 0, FONTSMALLESIZE = 0, FONTNOMALSIZE = 0;
  float SLDTOP = 0, SLDLFT = 0, SLDRGT = 0;
  // Read by the dialog's reader for the movement preview.
  float XLMAR = 0, XTMAR = 0, XWIDTH = 0, XHEIGHT = 0;
  double XSTRT = 0, XSTRM = 0; // the first block's left edge and the gap between blocks
  QString XEDAT1;
};

class StyleKeys;
// Binds the layout keys both mass curves share (band, frame, axes, gauge, band texts).
void McvAddCommonKeys(StyleKeys& keys, McvStyle& s);

// Binds the FONT and DXF text-size keys: the style's own values, and in DXF mode the DXF
// writer's height of each class (the later line of a class wins).
void McvAddSizeKeys(StyleKeys& keys, McvStyle& s);
// The DEVICE key: "PLT" off the DXF path and without a plotter in use warns with the style
// name held at that line; Cancel sets result to 2.
std::function<void(const QString&)> McvDeviceKey(const QString& styleName, Integer& result);

// The values of the output run; they live for the whole program run and each read overwrites
// only the keys its file gives.
McvStyle& McvStyleValues();

// Reads the style file of the output run into McvStyleValues(): -1 read, 0 not opened, 2 the
// user cancelled the warning about a plotter layout on the ordinary printer. In DXF mode it
// also sets the DXF writer's paper and text heights and DxfOriginY.
Integer McvReadParam(const QString& path);

// Reads the style file into the dialog's copy; paperName is called with each PAPERNAME.
// False when the file cannot be opened.
bool Plot_ReadPara(const QString& path, McvStyle& copy, const std::function<void(const QString&)>& paperName);

// Reads the page layout of a style for measuring its pages: what Plot_ReadPara reads and the
// font sizes, with none of the output run's effects.
bool McvReadLayout(const QString& path, McvStyle& s);

// The usable length of the station axis and height of the volume axis, never below 0.
double McvUsableLength(const McvStyle& s);
double McvUsableHeight(const McvStyle& s);
// Replaces DHEIGHT and DWIDTH by the usable length and height.
void McvDerive(McvStyle& s);

// The layout number of the style: CALCNO rounded to a whole number, or empty after
// VolDoc_StyleFaulty when the key is missing.
std::optional<Long> McvLayoutNumber(const QString& path);
