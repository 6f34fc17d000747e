/*
 * Tracks one shared box of coordinate extremes and refits the current MonPic to it only when a
 * bound moves.
 */
#include "digitizer/monitor/MonScale.h"

#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "digitizer/MonSurface.h"

namespace {

// The edges go in as left, top, right, bottom: X 0 to 100 with Y 0 to 50 gives -5, 105, 55, -5.
void fit(const MonExtent& box) {
  if (MonSurface* pic = Digi().MonPic)
    pic->SetScale(float(box.MonYmin - 5), float(box.MonXmax + 5), float(box.MonYmax + 5), float(box.MonXmin - 5));
}

} // namespace

MonExtent& MonBox() {
  static MonExtent box;
  return box;
}

void Mon_ScaleReset() {
  MonBox() = MonExtent{};
  if (MonSurface* pic = Digi().MonPic) pic->SetScale(-999999, 999999, 999999, -999999);
}

Integer MonScaleSet(double x, double y) {
  MonExtent& box = MonBox();
  bool moved = false;
  // Separate tests, since the first point after a reset can move all four inverted bounds.
  if (x < box.MonXmin) box.MonXmin = x, moved = true;
  if (y < box.MonYmin) box.MonYmin = y, moved = true;
  if (x > box.MonXmax) box.MonXmax = x, moved = true;
  if (y > box.MonYmax) box.MonYmax = y, moved = true;
  if (!moved) return 0;
  fit(box);
  return -1;
}

std::optional<Integer> MonScaleSet(const QString& x, const QString& y) {
  const std::optional<double> vx = CoordNumber(x), vy = CoordNumber(y);
  if (!vx || !vy) return std::nullopt;
  return MonScaleSet(*vx, *vy);
}
