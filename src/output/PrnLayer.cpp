/*
 * Turns a sheet's texts, lines, boxes and circles into DXF output or into drawing on a print
 * control, choosing anew at each call from PrnDest. On the control, drawing units are multiplied
 * by the axis's scale and then shifted by page corner and margin. The scales start at 0, so one of
 * the SetScale functions has to run first, or all scaled coordinates collapse onto the origin.
 * Scale, line type, font class and target live in one shared PrnState, which PrnProbe swaps out
 * and puts back around a measuring run.
 */
#include "output/PrnLayer.h"

#include "route/common/Dialogs.h"

#include "output/DxfWriter.h"
#include "output/PaperSize.h"
#include "output/PrevHost.h"
#include "output/Printers.h"
#include "route/common/Cp932.h"
#include "route/common/Figures.h"
#include "route/common/WaitSec.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <utility>

namespace {

bool dxfMode() { return Prog().PrnDest == u"DXF"; }

PrintControl& target(PrintControl* t) { return t ? *t : PrnTarget(); }

const std::array<const char*, 6> kDxfLineTypes{"CONTINUOUS", "DASHED3", "DASHED1", "CENTER2", "PHANTOM2",
                                               "TRANSPARENT"};

// Whether every coordinate is finite; each one that is not is recorded (Figures.h), and the
// text, line, box or circle is not drawn.
bool finite(std::initializer_list<double> values) {
  bool all = true;
  // FigureFinite stands first in the && so that it runs for each value even after one has failed;
  // swapped, later bad values would go unrecorded.
  for (double v : values) all = FigureFinite(v) && all;
  return all;
}

// The margin is added after scaling, in twips, so it keeps its size whatever the scale: 10 mm is
// 567 twips.
double offsetX() { return Prn().PrnOriginX + MmToTwip(Prn().PrnOffsetX); }
double offsetY() { return Prn().PrnOriginY + MmToTwip(Prn().PrnOffsetY); }

} // namespace

PrnState& Prn() {
  static PrnState state;
  return state;
}

PrintControl& PrnTarget() { return Prn().PrnTarget ? *Prn().PrnTarget : PrevVp(); }

PrnPos::PrnPos(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (ok) value_ = v;
}

// Scales the numeric coordinates and hands on a non-numeric one as it is, so that textAt can keep
// the current position on that axis. DXF texts pass through this scaling too, while DXF lines do
// not, so the two agree only at a scale of 1 (SetScaleUnit).
void PrnText(PrnPos x, PrnPos y, const QString& text, PrintControl* t, const QString& align) {
  const PrnState& p = Prn();
  const std::optional<double>& vx = x.value();
  const std::optional<double>& vy = y.value();
  PrnTextRaw(vx ? PrnPos(static_cast<float>(*vx) * p.PrnScaleX) : x, vy ? PrnPos(*vy * p.PrnScaleY) : y, text, t,
             align);
}

namespace {

// The text at x, y (twips); in a cell from x `left` to `right` (twips) where one is given.
void textAt(PrnPos x, PrnPos y, const QString& text, PrintControl* t, const QString& align,
            std::optional<std::pair<double, double>> cell) {
  const std::optional<double>& vx = x.value();
  const std::optional<double>& vy = y.value();
  // A missing coordinate stands in as 0 here and so passes; only a given number can be refused.
  if (!finite({vx.value_or(0), vy.value_or(0)})) return;
  if (dxfMode()) {
    // There is no current position to fall back on in this branch, so both coordinates are needed.
    if (vx && vy)
      DxfText(*vx, *vy, text, align);
    else
      DxfTypeError();
    return;
  }
  PrintControl& vp = target(t);
  if (vx) vp.CurrentX = static_cast<float>(*vx) + offsetX();
  if (vy) vp.CurrentY = static_cast<float>(*vy) + offsetY();
  // The cell's edges get the same shift as the text, which keeps both in page coordinates.
  if (cell)
    vp.Text(text, cell->first + offsetX(), cell->second + offsetX());
  else
    vp.Text(text);
}

} // namespace

void PrnTextRaw(PrnPos x, PrnPos y, const QString& text, PrintControl* t, const QString& align) {
  textAt(x, y, text, t, align, std::nullopt);
}

void PrnTextCell(double x, double y, const QString& text, double left, double right, PrintControl* t) {
  textAt(x, y, text, t, {}, std::pair(left, right));
}

void PrnTextCenter(double x, double y, const QString& text, double width, PrintControl* t) {
  if (dxfMode()) return;
  const PrnState& p = Prn();
  // Half of the room left over goes before the text: at scale 56.7, x 10 and width 40, a text 1000
  // twips wide starts at 567 + (2268 - 1000) / 2 = 1201. A text wider than the cell makes the half
  // negative and sticks out equally on both sides.
  const double left = x * p.PrnScaleX + (width * p.PrnScaleX - target(t).TextWidth(text)) / 2;
  PrnTextRaw(left, y * p.PrnScaleY, text, t);
}

void PrnTextBox(double x, double y, const QString& text, double width, double height, PrintControl* t) {
  const PrnState& p = Prn();
  PrintControl& vp = target(t);
  const double dx = (width * p.PrnScaleX - vp.TextWidth(text)) / 2;
  const double dy = (height * p.PrnScaleY - vp.TextHeight(text)) / 2;
  PrnTextRaw(x * p.PrnScaleX + dx, y * p.PrnScaleY + dy, text, t);
}

void PrnTextRight(float x, double y, const QString& text, PrintControl* t) {
  const int n = lenB(text);
  // An empty text has to leave here, because n is a divisor below.
  if (dxfMode() || n == 0) return;
  const PrnState& p = Prn();
  const double w = target(t).TextWidth(text);
  // w / n is the width of one half-width character. With x at 1000 twips and a text of 4 bytes
  // that is 400 wide, the start is 1000 + 100 - 400 = 700, so the text ends at 1100, the right
  // edge of its last character's cell.
  PrnTextCell(x * p.PrnScaleX + w / n - w, y * p.PrnScaleY, text, x * p.PrnScaleX, x * p.PrnScaleX + w / n, t);
}

void PrnLine(double x1, double y1, double x2, double y2) {
  if (!finite({x1, y1, x2, y2})) return;
  const PrnState& p = Prn();
  if (dxfMode()) {
    if (p.DxfLineType != u"TRANSPARENT") DxfLine(x1, y1, x2, y2);
    return;
  }
  PrnTarget().Drawline(x1 * p.PrnScaleX + offsetX(), y1 * p.PrnScaleY + offsetY(), x2 * p.PrnScaleX + offsetX(),
                       y2 * p.PrnScaleY + offsetY());
}

void PrnBox(double x1, double y1, double x2, double y2) {
  if (!finite({x1, y1, x2, y2})) return;
  const PrnState& p = Prn();
  if (dxfMode()) {
    DxfBox(x1, y1, x2, y2);
    return;
  }
  PrnTarget().DrawRectangle(x1 * p.PrnScaleX + offsetX(), y1 * p.PrnScaleY + offsetY(),
                            x2 * p.PrnScaleX + offsetX(), y2 * p.PrnScaleY + offsetY());
}

void PrnCircle(double x, double y, double r) {
  if (!finite({x, y, r})) return;
  const PrnState& p = Prn();
  if (dxfMode()) {
    DxfCircle(x, y, r);
    return;
  }
  // The radius bypasses the scale, so the circle stays round when the two axes are scaled
  // differently.
  PrnTarget().DrawCircle(x * p.PrnScaleX + offsetX(), y * p.PrnScaleY + offsetY(), MmToTwip(r));
}

void SetLineStyle(int style) {
  if (dxfMode()) {
    if (style >= 0 && style < static_cast<int>(kDxfLineTypes.size()))
      Prn().DxfLineType = QString::fromLatin1(kDxfLineTypes[style]);
    return;
  }
  PrintControl& vp = PrnTarget();
  // Any style but solid drops the pen width to 0, and going back to solid does not restore it; a
  // width that is to hold must be set after the style.
  if (style != 0) vp.PenWidth = 0;
  vp.PenStyle = style;
}

void SetLineWidth(double w) {
  if (!dxfMode()) PrnTarget().PenWidth = 10 * w;
}

void SetFontClass(const QString& name) {
  const QString n = name.toUpper();
  QString& cls = Prn().PrnFontClass;
  if (n == u"SMALL" || n == u"SMALLE")
    cls = QStringLiteral("FSS");
  else if (n == u"NORMAL" || n == u"NOMAL")
    cls = QStringLiteral("FSN");
  else if (n == u"LARGE")
    cls = QStringLiteral("FSL");
}

bool SetScaleFit(double x1, double y1, double x2, double y2, PrintControl* t) {
  // The corners may come in either order. Only the extent's size enters the scale: 200 units
  // across a page 11340 twips wide give 56.7 twips per unit.
  const double dx = std::max(x1, x2) - std::min(x1, x2);
  const double dy = std::max(y1, y2) - std::min(y1, y2);
  if (!(dx > 0) || !(dy > 0)) { // also refuses an extent that is not a number
    MsgBox(kScaleFitRefused, MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("印刷"));
    return false;
  }
  const QRectF page = target(t).PrintableRect();
  PrnState& p = Prn();
  p.PrnScaleX = page.width() / dx;
  p.PrnScaleY = page.height() / dy;
  p.PrnOriginX = page.left();
  p.PrnOriginY = page.top();
  return true;
}

void SetScaleUnit() {
  PrnState& p = Prn();
  p.PrnScaleX = p.PrnScaleY = 1.0;
  p.PrnOriginX = p.PrnOriginY = 0;
}

void SetScaleMm() {
  PrnState& p = Prn();
  p.PrnScaleX = p.PrnScaleY = MmToTwip(1);
  p.PrnOriginX = p.PrnOriginY = 0;
}

void SetPaper(Integer paperSize, Integer orientation) {
  if (dxfMode()) return;
  PrintControl& vp = PrnTarget();
  // The old paper is noted before SetProbePaper overwrites it, since only a real change may cost
  // the document in progress.
  const int wasCode = vp.Papersize();
  const PaperOrient wasOrient = vp.Orientation();
  const QSizeF wasSize(vp.PageWidth(), vp.PageHeight());
  // The same code may stand for another paper: the printer's own, after the printer changed.
  SetProbePaper(vp, paperSize, OrientFromCode(orientation));
  if (vp.Papersize() == wasCode && vp.Orientation() == wasOrient && QSizeF(vp.PageWidth(), vp.PageHeight()) == wasSize)
    return;
  vp.KillDoc();
  vp.Action(PrintControl::ActStartDoc);
}

void SetProbePaper(PrintControl& probe, Integer paperSize, PaperOrient orient) {
  probe.setOrientation(orient);
  probe.setPapersize(paperSize);
}

QString ProbePaperName(Integer paperSize) {
  const QString name = GetPaperName(paperSize).trimmed();
  if (PaperPageSize(paperSize).isValid() && !name.isEmpty()) return name;
  const QSizeF mm = PrinterPageSize(paperSize, CurrentPrinterName()).size(QPageSize::Millimeter);
  return QStringLiteral("%1 x %2 mm").arg(qRound(mm.width())).arg(qRound(mm.height()));
}

QRectF PrnProbe(PrintControl& probe, const std::function<void()>& draw) {
  // This is a full copy, so a scale, font class or line type changed by draw is undone as well.
  const PrnState kept = Prn();
  const QString keptDest = std::exchange(Prog().PrnDest, QStringLiteral("DSP"));
  // The print layer is the sheet's again however the drawing ends (memory may run out in it).
  const auto giveBack = qScopeGuard([&] {
    Prog().PrnDest = keptDest;
    Prn() = kept;
  });
  Prn().PrnTarget = &probe;
  Prn().PrnOffsetX = Prn().PrnOffsetY = 0;
  probe.StartReach();
  {
    const YieldsHeld measuring;
    draw();
  }
  // The reach is copied out before KillDoc discards the document.
  const QRectF reach = probe.Reach();
  probe.KillDoc();
  return reach;
}

void PrevPageInit() { PrevVp(); }

void PrnAbandon() {
  // Works on the preview's control even when PrnTarget points elsewhere. Scale, margins and font
  // class stay as they are; turned text, underline and the DXF extra group are cleared so that
  // they do not carry over into the next output.
  PrintControl& vp = PrevVp();
  vp.KillDoc();
  QFile::remove(PrevWorkFile());
  vp.TextAngle = 0;
  vp.FontUnderline = false;
  DxfAbandon();
  Prn().DxfTextExtraCode.clear();
  Prn().DxfTextExtraValue.clear();
}
