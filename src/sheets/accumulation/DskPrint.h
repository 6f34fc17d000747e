#pragma once
// The printed earth accumulation table (SheetKind 4) and the run that feeds the mass curve
// (SheetKind 5): one pass over the range that draws the rows and page frames of the table,
// or draws nothing and hands the cumulative volumes to the mass curve.
#include "sheets/accumulation/DskCalc.h"
#include "sheets/accumulation/DskStyle.h"
#include "volume/VolFit.h"

#include <QString>

struct DskPrintSetup {
  DskCalcSetup calc;
  Integer sheetKind = 4;
  Integer CALCNO = 0;       // 11 to 29: ruled lines
  bool DskUmeEmpty = false; // the layout's backfill column stays empty
  QString file;             // passed on to the mass curve
};

// The table's document on the page settings.
VolDocSetup Dsk_DocSetup(const DskStyle& st, const SheetPage& page);
// Rows step two lines: pages take fewer to make room for the top margin, down to a station and
// its closing row; the columns stay.
VolFit Dsk_Fit(const DskStyle& st);
// The table's pages as VolDoc_Fit draws them.
VolDraw Dsk_Draw(const RosData& ros, const DskColumns& cols, const DskStyle& st, const DskPrintSetup& setup);

// Runs the pass; returns 0. A cancelled print discards the document and hands nothing on.
Integer DosekiCalcPrn(const RosData& ros, const DskColumns& cols, const DskStyle& st, const DskPrintSetup& setup);
