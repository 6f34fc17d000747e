#pragma once
// The layout values of the volume calculation sheet's style file, which its printed
// layouts share, and their reader. Values stay from one reading to the next: a key that a
// file does not hold keeps what an earlier file gave (0 before the first).
#include "route/RosData.h"

#include <QString>
#include <optional>

struct DorPara {
  Integer ORGPAPERSIZE = 0, ORGORIENT = 0;
  Integer KOUPERPAGE = 0, SOKPERPAGE = 0;
  float SCALE[4] = {0, 0, 0, 0}; // logical extent x1, y1, x2, y2 of the page
  float MIDL1 = 0, MIDL2 = 0, MIDL3 = 0, MIDL4 = 0, MIDL5 = 0;
  float SOKMEILENGTH = 0, SOKKYOLENGTH = 0, SOKKYOLENB = 0;
  QString SOKKYOBAR;
  float DANLENGTH = 0, DANLENB = 0;
  QString DANBAR;
  float BLANK = 0;
  float HEILENGTH = 0, HEILENB = 0;
  QString HEIBAR;
  float DORLENGTH = 0, DORLENB = 0;
  QString DORBAR;
  float BIKOLENGTH = 0;
  float FONTLARGESIZE = 0, FONTSMALLESIZE = 0, FONTNOMALSIZE = 0;
  float KETAY = 0, TOPMAR2 = 0;
  float SLDTOP = 0, SLDLFT = 0, SLDRGT = 0, SLDTOP0 = 0, SLDLFT0 = 0, SLDTOP1 = 0;
  Integer PLSPLS = 0;

  // Set by the sheet's entry and by the official forms before they read.
  Integer CALCNO = 0; // layout family of the current run
  Integer FormNo = 0; // 14 or 16 while an official form reads its keys
};

// The values of the sheet's current run.
DorPara& DorParams();

// Reads the style file into DorParams(). Keys of the layout's own variant carry a suffix:
// KEIHOU ("1" or "2") for CALCNO 0 to 9, the form number for CALCNO 20 to 29, none
// otherwise. -1 when the file was read, 0 (nothing changed) when it cannot be opened.
Integer Dor_ReadPara(const RosData& ros, const QString& path);

// The values the style file gives layout `calcNo` (form `formNo`), read as its run reads them,
// leaving the run's values as they were; none when the file cannot be opened.
std::optional<DorPara> Dor_StylePara(const RosData& ros, const QString& path, Integer calcNo, Integer formNo = 0);
