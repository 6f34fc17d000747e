#pragma once
// The sheet-style values of the data list (list and card layouts) and their reader.
#include "route/RosData.h"
#include "volume/SheetScale.h"

#include <QString>

struct DatStyle {
  Integer ORGPAPERSIZE = 0, ORGORIENT = 0;
  Integer KOUPERPAGE = 0; // list: item columns per page
  Integer SOKPERPAGE = 0; // list: station rows per page; cards: cards side by side
  SheetScale SCALE;
  float MIDL1 = 0, MIDL2 = 0, MIDL3 = 0, MIDL4 = 0, MIDL5 = 0, MIDL6 = 0;
  float SOKCNTLENGTH = 0, SOKMEILENGTH = 0, SOKKYOLENGTH = 0;
  float KOULENGTH = 0, KOUMEILENGTH = 0, MENLENGTH = 0;
  QString MENBAR; // printed for a zero or empty value
  float FONTLARGESIZE = 0, FONTSMALLESIZE = 0, FONTNOMALSIZE = 0;
  float SLDTOP = 0, SLDLFT = 0, SLDRGT = 0;
  Integer PLSPLS = 0; // read, not used
  float SLDDOWN = 0, SPHEIGHT = 0, SPWIDTH = 0;
  Integer LINE1STYLE = 0, LINE1WIDTH = 0, LINE2STYLE = 0, LINE2WIDTH = 0;
  QString SOKUMEIMID, KOUMEIMID;
  float KETAY = 0;
};

// The values of the last read (or of the last text output, which sets the two counts).
DatStyle& DatStyleValues();

// Reads a style file into the values without clearing them first. False when the file
// cannot be opened.
bool Dat_ReadPara(const QString& path, DatStyle& st = DatStyleValues());
