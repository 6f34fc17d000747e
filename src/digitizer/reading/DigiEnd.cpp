// End of stroke and end of item: the open stroke is measured and its value written into the
// two cells of its row, the display text and the raw value.
#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "digitizer/MonSurface.h"
#include "digitizer/measure/Jusin.h"
#include "digitizer/measure/ZahyoKeisan.h"
#include "digitizer/reading/DigiCommand.h"
#include "digitizer/reading/DigiGrid.h"
#include "route/RosHooks.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <QVariant>
#include <cmath>

namespace {

constexpr QRgb kMonGrey = 0xffc0c0c0; // the closing segment of an area stroke

} // namespace

std::optional<double> DigiReader::measure(Long item, const MenchoSide& side) const {
  const Integer shu = ros_.KouData[std::size_t(item)].SHU;
  const bool length = shu == ShuSlope || shu == ShuBase;
  if (!length && shu != ShuCut && shu != ShuFill && shu != ShuCutDeduct && shu != ShuFillDeduct) return 0.0;
  const Long n = digi_.DigiStrokeNo;
  if (MonSurface* pic = digi_.MonPic;
      !length && pic && n < Long(side.STROKE.size()) && side.STROKE[std::size_t(n)].PNT.size() > 1) {
    const PointRec& first = side.STROKE[std::size_t(n)].PNT[1];
    if (IsCoord(first.X) && IsCoord(first.Y)) {
      pic->SetForeColor(kMonGrey);
      pic->LineTo(first.Y, first.X);
    }
  }
  // A figure with a point left out past the range of a number has no area or length.
  if (digi_.DigiPtLeftOut) return std::nullopt;
  return ZahyoKeisan(ros_, digi_, length ? QStringLiteral("NORISIKI") : QStringLiteral("MENSEKI"));
}

void DigiReader::writeCells(std::optional<double> value, Integer decimals) {
  // A measurement without a result, or a sum that overflowed, leaves both cells as they were.
  if (!value || !std::isfinite(*value)) return;
  const Long row = digi_.DigiKouRow;
  grid_.SetCell(row, ros_.IPMENCHO, FormatNum(*value, Prog().MaxUpKeta, decimals));
  grid_.SetCell(row, ros_.IPMENCHO + 2, VTrim(QVariant(*value)));
}

void DigiReader::endStroke() {
  status();
  if (digi_.DigiPtNo == 0) {
    digi_.DigiPtLeftOut = false;
    return;
  }
  // A row without an item side gets no value; the counters move on all the same.
  if (MenchoSide* s = side()) {
    const Long k = item();
    std::optional<double> value = measure(k, *s);
    const Integer dec = decimals(k);
    if (value && digi_.DigiSetMode == u"ADD") {
      *value += Val(grid_.Cell(digi_.DigiKouRow, ros_.IPMENCHO + 2));
      if (ros_.AFTERRUD == 0) value = RoundByMode(*value, Integer(40 + dec));
    }
    writeCells(value, dec);
    if (digi_.DigiStrokeNo < Long(s->STROKE.size())) s->STROKE[std::size_t(digi_.DigiStrokeNo)].PNTCNT = digi_.DigiPtNo;
  }
  digi_.DigiPtNo = 0;
  digi_.DigiPtLeftOut = false;
  digi_.DigiStrokeNo += 1;
  digi_.DigiSetMode = QStringLiteral("ADD");
}

void DigiReader::endItem() {
  if (MenchoSide* s = side()) {
    const Long k = item();
    const Integer dec = decimals(k);
    const Integer code = Integer(40 + dec);
    if (digi_.DigiPtNo >= 1) {
      std::optional<double> value = measure(k, *s);
      if ((ros_.JUKEI == 1 || ros_.JUKEI == 2) && !digi_.DigiPtLeftOut) {
        const bool monitor = Hooks().MonitorMenuChecked && Hooks().MonitorMenuChecked();
        Jusin_Calc(ros_, digi_, 0, monitor ? digi_.MonPic : nullptr);
      }
      if (value && digi_.DigiSetMode == u"ADD") *value += Val(grid_.Cell(digi_.DigiKouRow, ros_.IPMENCHO + 2));
      // The item's value always ends rounded to its decimals (the measurement of a first
      // stroke has already rounded it unless AFTERRUD is set).
      if (value) value = RoundByMode(*value, code);
      writeCells(value, dec);
    } else if (ros_.AFTERRUD != 0) {
      // What the ended strokes left unrounded is rounded now.
      const QString raw = grid_.Cell(digi_.DigiKouRow, ros_.IPMENCHO + 2);
      if (IsNumeric(raw)) writeCells(RoundByMode(Val(raw), code), dec);
    }
  }
  const Long rows = grid_.Rows();
  digi_.DigiPtNo = 0;
  digi_.DigiPtLeftOut = false;
  digi_.DigiStrokeNo = 0;
  digi_.DigiKouRow += 1;
  if (digi_.DigiKouRow > rows) {
    if (digi_.DigiSokNo + 1 <= digi_.DigiSokMax) {
      digi_.DigiKouRow = 1;
      digi_.DigiSokNo += 1;
    } else {
      // Past the last item of the last station: the reading waits there until it is moved.
      digi_.DigiKouRow = rows + 1;
    }
  }
  grid_.SetActCell(digi_.DigiSokNo, std::min(digi_.DigiKouRow, rows));
  // The area grid goes into the station it shows, also when the user paged it elsewhere.
  grid_.Sokcng();
  status();
  digi_.DigiSetMode = QStringLiteral("SET");
}

void Digi_Command(const QString& cmd, std::optional<DigiPoint> pt) {
  if (DigiGrid* grid = ReadingGrid()) DigiReader(Ros(), Digi(), *grid).Command(cmd, pt);
}
