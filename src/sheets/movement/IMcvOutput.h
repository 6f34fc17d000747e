#pragma once
// The output run of the movement mass curve: reads the style, then shows the plot settings
// dialog in movement mode and outputs the range to PrnDest for every OK until the dialog is
// cancelled or closed. While plus stations are left out each pass draws a condensed route.
#include "route/RosData.h"

#include <QString>
#include <functional>

// The page output of one pass: the range and the DXF file ("" for printer and preview).
using IMcvPrnFn = std::function<void(Long first, Long last, const QString& file)>;

// XSTRT as the style gave it; every pass's page set-up starts from it.
double& IMcvXstrtInit();

// One run over first..last (full-route stations; the same on return). -1 when the last pass
// that reached the layout check found CALCNO, 0 otherwise.
Integer IMcv_OutRun(Long& first, Long& last, const IMcvPrnFn& prn);
