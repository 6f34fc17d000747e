#pragma once
// The sheet-style values of the movement calculation sheet and their reader; the printed
// sheet reads the style its print settings name, the text output the fixed layout file.
#include "route/RosData.h"
#include "volume/SheetScale.h"

#include <QString>
#include <QStringList>

struct IKeiStyle {
  Integer ORGPAPERSIZE = 0, ORGORIENT = 0, PAGECOPIES = 0;
  SheetScale SCALE;
  Integer FONTNORMALSIZE = 0, FONTLARGESIZE = 0, FONTSMALLESIZE = 0;
  Integer SOKPERPAGE = 0; // station blocks per page, the sum rows included
  float ONESKBLK = 0, SKBLKPERPAGE = 0;
  float HYODAITOP = 0, MID3TOP = 0, MIDLENGTH = 0;
  float ROSMEITOP = 0, ROSMEILEFT = 0;
  QString ROSMEISTR;
  float PAGELEFT = 0, PAGETOP = 0;
  QString PAGESTR;
  Integer PLSPLS = 0;
  float SOKMEILENGTH = 0, SOKMEILEFT = 0;
  QString SOKMEISTR;
  float SOKKYOLENGTH = 0, SOKKYOLEFT = 0;
  QString SOKKYOSTR;
  float KIRILENGTH = 0, KIRILEFT = 0;
  QString KIRISTR;
  float MORILENGTH = 0, MORILEFT = 0;
  QString MORISTR;
  float ZANDOLENGTH = 0, ZANDOLEFT = 0;
  QString ZANDOSTR;
  float FUSOKULENGTH = 0, FUSOKULEFT = 0;
  QString FUSOKUSTR;
  float TENRYULENGTH = 0, TENRYULEFT = 0;
  QString TENRYUSTR;
  float ONEUNPANLENGTH = 0, UNPANLEFT = 0;
  QString UNPANSTR;
  float JUNMORILENGTH = 0, JUNMORILEFT = 0;
  QString JUNMORISTR;
  float SUTEDOLENGTH = 0, SUTEDOLEFT = 0;
  QString SUTEDOSTR;
  Integer UNPANPERSOK = 0; // haul cells in one line of a station block
  float UNBIKOLEFT = 0;
  QStringList UNBIKOSTR; // legend lines in file order
  QString METERSTR;
  float SLDTOP = 0, SLDLFT = 0, SLDRGT = 0, SLDTOP0 = 0, SLDLFT0 = 0;
  QString SYOKEISTR, GOUKEISTR;

  // Whether pages can be laid out: an extent, a row besides the closing one and a haul cell.
  bool usable() const { return SCALE.usable() && SOKPERPAGE >= 2 && UNPANPERSOK >= 1; }
};

// The values of the last read; a key a file does not name keeps what the read before left.
IKeiStyle& IKeiStyleValues();

// Reads a style file into the values; the legend lines start empty. False when the file
// cannot be opened.
bool IKei_ReadPara(const QString& path, IKeiStyle& st = IKeiStyleValues());
