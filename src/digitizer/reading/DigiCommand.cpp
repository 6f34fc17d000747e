#include "digitizer/reading/DigiCommand.h"

#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "digitizer/MonSurface.h"
#include "digitizer/Strokes.h"
#include "digitizer/monitor/MonRedraw.h"
#include "digitizer/monitor/MonScale.h"
#include "digitizer/reading/DigiGrid.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"

#include <algorithm>

namespace {

constexpr QRgb kMonBack = 0xff000000; // the monitor's background

} // namespace

DigiGrid*& ReadingGrid() {
  static DigiGrid* grid = nullptr;
  return grid;
}

void DigiReader::Command(const QString& cmd, std::optional<DigiPoint> pt) {
  if (cmd == u"S")
    nextStation();
  else if (cmd == u"Z") {
    // A point typed on the monitor has no coordinates: refused.
    if (pt) point(*pt);
  } else if (cmd == u"B")
    back();
  else if (cmd == u"K")
    endItem();
  else if (cmd == u"D" || cmd == u"F" || cmd == u"A")
    endStroke();
}

Long DigiReader::item() const { return KouMapItem(digi_, digi_.DigiKouRow); }

MenchoSide* DigiReader::side() const { return FindSide(ros_, digi_.DigiSokNo, item(), ros_.IPMENCHO); }

Integer DigiReader::decimals(Long item) const {
  return ros_.DANKKOU != 0 ? Integer(ros_.KouData[std::size_t(item)].KETA) : ros_.DANKETA;
}

bool DigiReader::pastEnd() const {
  return digi_.DigiSokNo >= digi_.DigiSokMax && digi_.DigiKouRow > grid_.Rows();
}

void DigiReader::redraw(Long station, Long row, bool closeLast) const {
  if (digi_.MonPic) Mon_Redraw(ros_, digi_, *digi_.MonPic, station, row, closeLast);
}

void DigiReader::status() const {
  if (pastEnd())
    CallHook(DigiWin().MonStatus, QStringLiteral("最後の測点です"));
  else if (const auto text = MonStatusText(ros_, digi_))
    CallHook(DigiWin().MonStatus, *text);
}

void DigiReader::nextStation() {
  digi_.DigiPtNo = 0;
  digi_.DigiPtLeftOut = false;
  digi_.DigiStrokeNo = 0;
  digi_.DigiKouRow = 1;
  digi_.DigiSokNo = std::min(digi_.DigiSokNo + 1, digi_.DigiSokMax);
  grid_.SetActCell(digi_.DigiSokNo, 1);
  grid_.Sokcng();
  redraw(digi_.DigiSokNo, 1, true);
  status();
}

void DigiReader::point(DigiPoint pt) {
  if (pastEnd()) {
    status();
    return;
  }
  if (digi_.DigiStrokeNo == 0) digi_.DigiStrokeNo = 1;
  digi_.DigiPtNo += 1;
  if (digi_.DigiPtNo > 99) {
    MsgBox(QStringLiteral("99点以上読み取りできません"), MsgIcon::Critical, MsgButtons::Ok,
           QStringLiteral("座標読み取り"));
    digi_.DigiPtNo = 99;
    return;
  }
  status();
  MonSurface* pic = digi_.MonPic;
  if (pic && digi_.DigiPtNo == 1 && digi_.DigiStrokeNo == 1) pic->Cls();
  // Every point cuts the side to the position, so a side read again is replaced as it grows.
  if (MenchoSide* s = side()) {
    cutToPosition();
    s->STROKE[std::size_t(digi_.DigiStrokeNo)].PNT[std::size_t(digi_.DigiPtNo)] = {CoordStored(pt.X), CoordStored(pt.Y)};
    digi_.DigiEdited = -1;
  }
  if (MonScaleSet(pt.X, pt.Y)) {
    redraw(digi_.DigiSokNo, digi_.DigiKouRow, false);
    return;
  }
  if (!pic) return;
  pic->SetForeColor(kMonWhite);
  if (digi_.DigiPtNo == 1)
    pic->PSet(pt.Y, pt.X);
  else
    pic->LineTo(pt.Y, pt.X);
}

void DigiReader::cutToPosition() {
  MenchoSide* s = side();
  if (!s) return;
  if (digi_.DigiStrokeNo <= 0) {
    s->STROKE.assign(1, StrokeRec{});
    s->STROKECNT = 0;
    return;
  }
  s->STROKE.resize(std::size_t(digi_.DigiStrokeNo) + 1);
  s->STROKECNT = digi_.DigiStrokeNo;
  StrokeRec& stroke = s->STROKE[std::size_t(digi_.DigiStrokeNo)];
  stroke.PNT.resize(std::size_t(digi_.DigiPtNo) + 1);
  stroke.PNTCNT = digi_.DigiPtNo;
  stroke.LINES = {};
}

void DigiReader::back() {
  // Nothing started at the first row of the first station: nothing to take back.
  if (digi_.DigiPtNo <= 0 && digi_.DigiStrokeNo <= 0 && digi_.DigiKouRow <= 1 && digi_.DigiSokNo <= 1) return;
  bool paintedOver = false;
  MonSurface* pic = digi_.MonPic;
  digi_.DigiPtNo -= 1;
  if (digi_.DigiPtNo >= 1) {
    // The last point of the open stroke: its segment is painted over in the background.
    paintedOver = true;
    const MenchoSide* s = side();
    const Long n = digi_.DigiStrokeNo, p = digi_.DigiPtNo;
    if (pic && s && n < Long(s->STROKE.size()) && p + 1 < Long(s->STROKE[std::size_t(n)].PNT.size())) {
      const PointList& pnt = s->STROKE[std::size_t(n)].PNT;
      pic->SetForeColor(kMonBack);
      pic->Line(CoordVal(pnt[std::size_t(p + 1)].Y), CoordVal(pnt[std::size_t(p + 1)].X),
                CoordVal(pnt[std::size_t(p)].Y), CoordVal(pnt[std::size_t(p)].X));
    }
  } else {
    digi_.DigiPtNo = 0;
    digi_.DigiPtLeftOut = false;
    if (pic) pic->Cls();
    digi_.DigiStrokeNo -= 1;
    if (digi_.DigiStrokeNo >= 1) {
      // A later stroke of the item side: everything read for the side goes, with its value.
      digi_.DigiStrokeNo = 0;
      if (side()) {
        grid_.SetCell(digi_.DigiKouRow, ros_.IPMENCHO, QString());
        grid_.SetCell(digi_.DigiKouRow, ros_.IPMENCHO + 2, QString());
      }
    } else {
      // The item's first stroke: one row back, from row 1 to row 1 of the station before. The
      // value left in the row is replaced by the row's next stroke.
      digi_.DigiStrokeNo = 0;
      digi_.DigiKouRow -= 1;
      if (digi_.DigiKouRow <= 0) {
        digi_.DigiKouRow = 1;
        digi_.DigiSokNo = std::max<Long>(1, digi_.DigiSokNo - 1);
        grid_.SetActCell(digi_.DigiSokNo, digi_.DigiKouRow);
      }
      digi_.DigiSetMode = QStringLiteral("SET");
    }
  }
  cutToPosition();
  grid_.Sokcng();
  if (!paintedOver) redraw(digi_.DigiSokNo, digi_.DigiKouRow, true);
  status();
}
