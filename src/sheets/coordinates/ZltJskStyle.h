#pragma once
// The sheet-style values of the coordinate list and the centroid sheet. Both sheets read into
// the one set of values, which is never reset: a key a file lacks keeps what the last file
// that had it gave, whichever sheet read it.
#include "route/RosData.h"
#include "volume/SheetScale.h"

#include <QString>

struct ZltJskStyle {
  Integer ORGPAPERSIZE = 0, ORGORIENT = 0;
  Long DANPERPAGE = 0;   // data rows per page of the centroid sheet
  Integer TENPERPAGE = 0; // lines per page of the coordinate list
  SheetScale SCALE;
  float KONOLENGTH = 0, TENNOLENGTH = 0, TENXLENGTH = 0, TENYLENGTH = 0;
  float SOKMEILENGTH = 0, KOUNOLENGTH = 0, KOUMEILENGTH = 0, MENLENGTH = 0, JUSINLLENGTH = 0, JUSINPLENGTH = 0;
  float FONTNOMALSIZE = 0;
  QString SOKMEI_MID, KOUNO_MID, KOUMEI_MID, MENCHO_MID, JUSINP_MID, JUSINL_MID;
  Integer KOUNO_ON = 0;
};

// The values of the program run.
ZltJskStyle& ZltJskStyleValues();

// Reads a style file into the values without clearing them. False when it cannot be opened.
bool ZltJsk_ReadPara(const QString& path, ZltJskStyle& st = ZltJskStyleValues());
