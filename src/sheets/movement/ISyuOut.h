#pragma once
// The entry of the movement summary ("移動集計表") from the output dialog.
#include "route/RosData.h"

#include <QString>

// Text output for "FILE"; otherwise the printed summary when the style's CALCNO lies in 0..9.
Integer ISyu_Out(Long start, Long end, const QString& file);

// Fills Sheets().ISyu_Out.
void ISyu_Install();
