#pragma once
// The output run of the mass curve: reads the style, then shows the plot settings dialog and
// draws to PrnDest until the dialog is cancelled or closed.
#include "route/RosData.h"

#include <QString>

// The run of a station range; file (the output dialog's text file) is not used. Returns 0.
Integer McvOutput(Long& first, Long& last, QString& file);

// Installs McvOutput as the earth accumulation sheet's call-out for the mass curve.
void Mcv_Install();
