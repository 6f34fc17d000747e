#pragma once
// What the earth accumulation run for the mass curve (SheetKind 5) leaves for the mass-curve
// output, and the call through which it hands over after its pass.
#include "route/RosData.h"

#include <QString>
#include <functional>
#include <vector>

struct McvData {
  // Cumulative volume after each printed station, 1 .. SOKCNT (element 0 unused); stations
  // without a row of their own keep 0.
  std::vector<double> McvRuiVol;
  double McvMax = -999999999;  // largest cumulative volume of the printed rows
  double McvMin = 999999999;   // smallest cumulative volume of the printed rows
  double McvKyoriSum = 0;      // added distance after the last printed row
};
McvData& Mcv();

struct McvHooks {
  // The mass-curve output of a station range, filled by the mass curve; called by the
  // earth accumulation run for SheetKind 5 after its pass. The result is not used.
  std::function<Integer(Long& first, Long& last, QString& file)> McvOutput;
};
McvHooks& McvHook();
