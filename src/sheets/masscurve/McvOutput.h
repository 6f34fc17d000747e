#pragma once
// The output run of the mass curve: reads the style, then shows the plot settings dialog and
// draws to PrnDest until the dialog is cancelled or closed.
#include "output/MarginRoom.h"
#include "route/RosData.h"

#include <QString>

// The run of a station range; file (the output dialog's text file) is not used. Returns 0.
Integer McvOutput(Long& first, Long& last, QString& file);

// The largest margins with which the page furniture of the style stays on the printable page
// of the page settings' paper: a mass curve cannot give way. None with the plotter, whose
// paper its driver sets from the style.
MarginLimits Mcv_MarginLimits(const SheetPage& page);

// Installs McvOutput as the earth accumulation sheet's call-out for the mass curve.
void Mcv_Install();
