#pragma once
// The sheet-style values of the earth accumulation table and of its correction-class list,
// and their reader. Both files fill the one set of values.
#include "route/RosData.h"
#include "volume/SheetScale.h"

#include <QString>

struct DskStyle {
  // The table.
  Integer ORGPAPERSIZE = 0, ORGORIENT = 0;
  Integer KUBPERPAGE = 0; // a printed page holds KUBPERPAGE - 1 class columns
  Integer SOKPERPAGE = 0; // row slots per page
  SheetScale SCALE;
  float MIDL1 = 0, MIDL2 = 0, MIDL3 = 0, MIDL4 = 0, MIDL5 = 0, MIDL6 = 0, MIDL7 = 0;
  float SOKMEILENGTH = 0, SOKKYOLENGTH = 0, SOKKYOLENGTH2 = 0;
  QString SOKKYOBAR, SOKKYOBAR2;
  float DORLENGTH = 0, DORLENGTH2 = 0;
  QString DORBAR, DORBAR2;
  Integer UMEMODOSHI = 0; // -1: the layout has the backfill and net-volume columns
  float UMELENGTH = 0, SASHILENGTH = 0, RYULENGTH = 0, ZANLENGTH = 0, FUSOLENGTH = 0;
  QString RYUBAR, ZANBAR, FUSOBAR, RUIBAR;
  QString RUILENGTH; // the number as text
  float FONTLARGESIZE = 0, FONTSMALLESIZE = 0, FONTNOMALSIZE = 0;
  float KETAY = 0, SLDTOP = 0, SLDLFT = 0, SLDRGT = 0, SLDTOP0 = 0, SLDLFT0 = 0;
  Integer PLSPLS = 0; // joined plus names: 0 on two lines, 1 as one text, other: none
  // The correction-class list.
  QString KLSTMID, HSYUMID, KIRIKUB_MID, MORIKUB_MID, KUBNAME_MID, HOS_MID1, HOS_MID2;
  float KLSTMID_LFT = 0, HSYUMID_LFT = 0, HSYU_LFT = 0, KUB_MID_LFT = 0, KUBNAME_MID_LFT = 0, HOS_MID_LFT = 0;
  Integer KOUNAME1_ON = 0, KOUNAME2_ON = 0, SYUBETU_ON = 0;
  QString KOUNAME1_MID, KOUNAME2_MID, SYUBETU_MID;
  float KOUNAME1_LFT = 0, KOUNAME2_LFT = 0, SYUBETU_LFT = 0;
  float LCPPAGE = 0;

  // Whether a printed table can be laid out: an extent, a class column and a row besides the
  // closing ones.
  bool usable() const { return SCALE.usable() && KUBPERPAGE >= 2 && SOKPERPAGE >= 2; }
};

// The values of the last read; a key a file does not name keeps what the read before left.
DskStyle& DskStyleValues();

// Reads a style file into the values; UMEMODOSHI and PLSPLS start at 0. False when the file
// cannot be opened (the values are then unchanged).
bool DosekiReadParam(const QString& path, DskStyle& st = DskStyleValues());
