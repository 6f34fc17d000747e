#pragma once
// The sheet-style values of the movement summary and their reader; the printed summary reads
// the style its print settings name, the text output the fixed file "I_SYU01f.QXP".
#include "route/RosData.h"
#include "volume/SheetScale.h"

#include <QString>

// One line of the summary: a label at (LEFT, TOP), a value right-aligned at LEFT + LENGTH.
struct ISyuLine {
  float LEFT = 0, TOP = 0, LENGTH = 0;
  QString STR;
};

struct ISyuStyle {
  Integer FONTNORMALSIZE = 0, FONTLARGESIZE = 0, FONTRIPPOUSIZE = 0;
  SheetScale SCALE;
  float HYODAILEFT = 0, HYODAITOP = 0, HYODAILENGTH = 0;
  ISyuLine ROSMEI, SOKMEI; // no LENGTH
  ISyuLine TUIKYO, NOKUI, KIRIG, MORIG, TENRYU, JUNMORI, SUTEDO;
  float UNDOTOP1 = 0, UNDOTOP = 0;
  Integer UNDOPERPAGE1 = 0, UNDOPERPAGE = 0;
  ISyuLine UNDOM1; // no LENGTH
  ISyuLine UNDOMK, UNDOMD, UNGOU, KYODOG, HEIUN;
  QString METERSTR, METERRSTR;
  Integer ORGPAPERSIZE = 0, ORGORIENT = 0, PAGECOPIES = 0, PLSPLS = 0;
  float SOKMEILENGTH = 0, SLDTOP = 0, SLDLFT = 0, SLDRGT = 0, SLDTOP0 = 0, SLDLFT0 = 0;

  // Whether the summary can be laid out: an extent and haul rows on the first and later pages.
  bool usable() const { return SCALE.usable() && UNDOPERPAGE1 >= 1 && UNDOPERPAGE >= 1; }
};

// The values of the last read; a key a file does not name keeps what the read before left.
ISyuStyle& ISyuStyleValues();

// Reads a style file into the values. False when the file cannot be opened.
bool ISyu_ReadPara(const QString& path, ISyuStyle& st = ISyuStyleValues());
