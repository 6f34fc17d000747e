#pragma once
// The sheet-style values of the centroid volume sheet and their reader.
#include "route/RosData.h"
#include "volume/SheetScale.h"

#include <QString>

struct JdorStyle {
  Integer PAGETP = 0; // 1: page number and page count; otherwise "No. " and the page number
  Integer ORGPAPERSIZE = 0, ORGORIENT = 0;
  Integer KOUPERPAGE = 0; // item places across a page
  Integer SOKPERPAGE = 0; // station rows per page, the subtotal and total row included
  SheetScale SCALE;
  float MIDL1 = 0, MIDL2 = 0, MIDL3 = 0, MIDL4 = 0;
  float SOKMEILENGTH = 0;
  double KYOLENGTH = 0;
  float RLENGTH = 0, XLENGTH = 0, RDLENGTH = 0, CENJULENGTH = 0, ZUSILENGTH = 0;
  float HEIKYOLENGTH = 0, DANLENGTH = 0, HEIDANLENGTH = 0, RISSEKILENGTH = 0;
  float FONTLARGESIZE = 0;
  QString SOKMEI_MID, TANKYO_MID, HEIKYO_MID, DANMEN_MID, HEIKIN_MID, RISSEKI_MID, NORINAGA_MID, SHIKIHABA_MID;
  float FONTSMALLESIZE = 0, FONTNOMALSIZE = 0;
  float KETAY = 0;
  float SLDTOP = 0, SLDLFT = 0, SLDRGT = 0, SLDTOP0 = 0, SLDLFT0 = 0, SLDTOP1 = 0, SLDTOP2 = 0;
  Integer PLSPLS = 0; // plus stations joined to their No. stake: 0 two lines, 1 one line

  // Whether the values can lay out a page: two station rows, one item place and an extent.
  bool usable() const { return SOKPERPAGE >= 2 && KOUPERPAGE >= 1 && SCALE.usable(); }
};

// The values of the last read (or text output); a key missing from a file keeps them.
JdorStyle& JdorStyleValues();

// Reads a style file into the values. PAGETP and PLSPLS start at 0; SLDTOP1 left unread
// (or given as -999) takes SLDTOP. False when the file cannot be opened.
bool Jdor_ReadPara(const QString& path, JdorStyle& st = JdorStyleValues());
