#pragma once
// The parts of the mode switch that run apart from the main window's widgets.
#include <QString>

// The set-up chain of movement mode: builds the class lists, volumes, surplus and shortage
// and fills the movement windows. Every step runs; each reports its own problems.
void IdoSetupChain();
// The quick menu's buttons for volume mode ("DOR") or movement mode (any other text).
void QMenuModeButtons(const QString& mode);
