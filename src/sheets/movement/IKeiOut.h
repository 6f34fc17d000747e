#pragma once
// The entry of the movement calculation sheet ("移動計算表") from the output dialog.
#include "route/RosData.h"

#include <QString>

// Text output for "FILE"; otherwise the printed sheet when the style's CALCNO lies in 10..19.
Integer IKei_Out(Long first, Long last, const QString& file, Long count1, Long count2);

// Fills Sheets().IKei_Out.
void IKei_Install();
