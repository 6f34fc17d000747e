#pragma once
// The sheet style of the movement mass curve (sheet code "I_MCV"): the mass curve's layout
// keys plus the captions of the station band and the balance-line text strip.
#include "movement/balance/HeikouCalc.h"
#include "sheets/masscurve/McvStyle.h"

#include <QString>

struct IMcvStyleRec : McvStyle {
  QString SOKMEIMID, SOKKYOMID2, RUIKAMID;  // captions of the band's three rows
  QString XEDAT2, XEDAT3, MATERSTR, SCALE;  // texts of the balance-line blocks
};

// The values of the output run; each read overwrites only the keys its file gives.
IMcvStyleRec& IMcvStyle();

// Reads the style file: -1 read, 0 not opened, 2 the user cancelled the warning about a
// plotter layout on the ordinary printer. PLOTWIDTH replaces IDO_PRN.PLOTWIDTH; in DXF mode
// it also sets the DXF writer's paper, text heights and DxfOriginY.
Integer IMcv_ReadPara(const QString& path);

// The balance-line blocks' style values, drawn from origin (orgX, orgY).
HeikouBlockStyle IMcvBlockStyle(const IMcvStyleRec& s, float orgX, float orgY, float fontRate);
