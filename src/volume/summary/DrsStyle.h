#pragma once
// The sheet-style values of the volume summary and their reader.
#include "route/RosData.h"
#include "volume/SheetScale.h"

#include <QString>

struct DrsStyle {
  Integer CALCNO = 0;
  Integer ORGPAPERSIZE = 0, ORGORIENT = 0;
  Integer KOUPERPAGE = 0; // item rows per page
  Integer KOUSHUPP = 3;   // columns the frame draws
  SheetScale SCALE;
  float MIDL1 = 0, MIDL2 = 0, MIDL3 = 0;
  Integer YOKOSEN = 0; // 1: a line under every item row
  float KOUMEILENGTH = 0, DORLENGTH = 0;
  float FONTLARGESIZE = 0, FONTNOMALSIZE = 0, FONTSMALLESIZE = 0, FONTEXSIZE = 0;
  float KETAY = 0;
  float SLDLFT = 0, SLDRGT = 0, SLDTOP = 0, SLDLFT0 = 0, SLDTOP0 = 0;
  QString DORBAR; // read, not used by this sheet

  // Layout family: 1 three columns (CALCNO 10-19), 2 four columns (20-29).
  Integer family() const { return Integer(CALCNO / 10); }
  // Whether the values can lay out a page: at least one item row and an extent.
  bool usable() const { return KOUPERPAGE >= 1 && SCALE.usable(); }
};

// The values of the last read; a key missing from a file keeps what the read before left.
DrsStyle& DrsStyleValues();

// Reads a style file into the values: KOUSHUPP, FONTEXSIZE and YOKOSEN start afresh, and
// FONTEXSIZE left at 0 takes FONTNOMALSIZE. False when the file cannot be opened.
bool Drs_ReadPara(const QString& path, DrsStyle& st = DrsStyleValues());
