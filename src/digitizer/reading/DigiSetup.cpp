/*
 * Holds the arithmetic that turns raw digitizer vectors into drawing coordinates: a rotation taken
 * from the tilt line, then one scale per axis.
 */
#include "digitizer/reading/DigiSetup.h"

#include "digitizer/DigiState.h"
#include "route/common/Format.h"

#include <cmath>

bool ScaleOk(double s) { return s > 0 && s <= 9999; }

Integer KmodeOf(Integer kmode) { return kmode >= 0 && kmode <= 2 ? kmode : Integer(2); }

DigiPoint DigiTransform(const DigiStateRec& digi, double dx, double dy) {
  return {(digi.DigiCos * dx - digi.DigiSin * dy) * digi.DigiScaleX,
          (digi.DigiSin * dx + digi.DigiCos * dy) * digi.DigiScaleY};
}

bool TiltFromPoints(DigiStateRec& digi) {
  digi.DigiRawX -= digi.DigiOrgX;
  digi.DigiRawY -= digi.DigiOrgY;
  const double l = std::sqrt(digi.DigiRawX * digi.DigiRawX + digi.DigiRawY * digi.DigiRawY);
  if (!(l > 0)) return false;
  // The tilt line is turned onto the Y axis: (3, 4) gives sine 0.6 and cosine 0.8, and
  // DigiTransform then takes it to (0, 5) before scaling.
  digi.DigiSin = digi.DigiRawX / l;
  digi.DigiCos = digi.DigiRawY / l;
  return true;
}

void CenterFromPoint(DigiStateRec& digi, const QString& elevation) {
  digi.CenterH = Val(elevation);
  const DigiPoint c = DigiTransform(digi, digi.DigiRawX, digi.DigiRawY);
  digi.CenterX = c.X;
  digi.CenterY = c.Y;
}
