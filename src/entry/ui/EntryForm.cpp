/*
 * Common behaviour of the entry windows, which acts on frame() so that the same code serves an MDI
 * sub-window and a window of its own. A window is created, placed, given its frame by
 * attachFrame() and only then loaded; before that, frame() is the window itself. Rectangles are
 * pixels on the screen and twips in the file, and the functions that set one end in placeFrame(),
 * which does the fitting.
 */
#include "entry/ui/EntryForm.h"

#include "route/common/Format.h"
#include "route/common/Ini.h"
#include "route/common/ui/ScreenFit.h"
#include "route/common/ui/SsGrid.h"
#include "route/common/ui/WinPlace.h"

#include <QEvent>
#include <QVariant>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <algorithm>
#include <exception>

EntryForm::EntryForm(QWidget* parent) : QWidget(parent) {}

QWidget* EntryForm::frame() const {
  return frame_ ? frame_.data() : const_cast<EntryForm*>(this);
}

void EntryForm::attachFrame() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!sub) return;
  frame_ = sub;
  // Fitted into the main window's client area each time it shows: the area has its size only
  // once the main window shows (a maximised one later still), and may have shrunk since the
  // window was hidden.
  KeepInsideParentAtShow(sub);
  // The signal also tells of minimising and the like; only the step from inactive to active counts
  // as an activation.
  connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
    if (now.testFlag(Qt::WindowActive) && !was.testFlag(Qt::WindowActive)) Form_Activate();
  });
}

bool EntryForm::shown() const { return !frame()->isHidden(); }

void EntryForm::showWindow() { frame()->show(); }

void EntryForm::hideWindow() {
  // Qt would move the focus within the hidden frame only.
  const QWidget* focus = frame()->window()->focusWidget();
  // Asked before hide(), since hiding moves the focus and the answer would be lost.
  const bool keyboard = focus && (focus == frame() || frame()->isAncestorOf(focus));
  frame()->hide();
  if (!keyboard) return;
  if (EntryForm* heir = keyboardHeir())
    heir->SetFocus();
  else if (frame_)
    frame_->window()->setFocus();
}

void EntryForm::SetFocus() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data()); sub && sub->mdiArea())
    sub->mdiArea()->setActiveSubWindow(sub);
  else if (isWindow())
    ActivateInProgram(this);
  if (SsGrid* grid = focusGrid(); grid && grid->isEnabled())
    grid->setFocus();
  else
    setFocus();
}

TwipsRect EntryForm::winRect() const {
  const QRect r = frame()->geometry();
  return {r.top() * kTwipsPerPixel, r.left() * kTwipsPerPixel, r.height() * kTwipsPerPixel,
          r.width() * kTwipsPerPixel};
}

void EntryForm::setWinRect(const TwipsRect& rect) { placeFrame(StoredRect(rect, frame()->geometry())); }

void EntryForm::placeFrame(const QRect& rect) {
  QWidget* f = frame();
  if (f->isWindow()) return f->setGeometry(FitToScreen(rect, AvailableFor(rect)));
  // A child window is given the place, and shows it fitted into the main window's client area
  // as shown (KeepInsideParentAtShow).
  f->setGeometry(rect);
  if (f->isVisible()) KeepInsideParent(f);
}

QSizeF EntryForm::clientTwips() const {
  QSize size;
  // The parent of a sub-window is the viewport of the MDI area, so scroll bars are not counted in.
  if (QWidget* area = frame_ ? frame_->parentWidget() : nullptr)
    size = area->size();
  else if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = screen->availableGeometry().size();
  return QSizeF(size) * kTwipsPerPixel;
}

void EntryForm::loadWinRect(const QString& file, const QString& section, const TwipsRect& def) {
  // The inner call turns def into pixels; the outer one uses that for what the file lacks.
  placeFrame(StoredRect(ReadWinRect(file, section), StoredRect(def, {})));
}

void EntryForm::saveWinRect(const QString& file, const QString& section) const {
  const TwipsRect r = winRect();
  // Goes through float, so that the text has the digits of a single-precision number.
  auto put = [&](const char* key, double v) { PutIni(file, section, QLatin1String(key), VTrim(QVariant(float(v)))); };
  put("Top", r.Top);
  put("Left", r.Left);
  put("Height", r.Height);
  put("Width", r.Width);
}

void EntryForm::loadWinPos(const QString& file, const QString& section) {
  TwipsRect stored = ReadWinRect(file, section);
  stored.Height = stored.Width = 0; // the size of its contents
  // Comes before size() is read, as that size stands in for the zeros above.
  frame()->adjustSize();
  placeFrame(StoredRect(stored, QRect(QPoint(0, 0), frame()->size())));
}

void EntryForm::saveWinPos(const QString& file, const QString& section) const {
  const TwipsRect r = winRect();
  PutIni(file, section, QStringLiteral("Top"), QString::number(qRound(r.Top)));
  PutIni(file, section, QStringLiteral("Left"), QString::number(qRound(r.Left)));
}

// A stored 0 or a text without a number reads as 0 and becomes width 1; a missing key gives 10.
void EntryForm::loadColWidths(const QString& file, const QString& section, int lastCol) {
  for (int c = 0; c <= lastCol; ++c)
    focusGrid()->setColWidth(c, std::max(IniVal(file, section, QStringLiteral("ColWidth%1").arg(c), QStringLiteral("10")), 1.0));
}

void EntryForm::saveColWidths(const QString& file, const QString& section, int lastCol) const {
  for (int c = 0; c <= lastCol; ++c)
    PutIni(file, section, QStringLiteral("ColWidth%1").arg(c), VTrim(QVariant(focusGrid()->ColWidth(c))));
}

void EntryForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // With a frame the sub-window's signal reports the activation, so this covers only a window
  // without one and Form_Activate() does not run twice.
  if (!frame_ && event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

// Nested guards work: the inner one finds repainting off and leaves it off, and only the outer one
// turns it on again.
RedrawOff::RedrawOff(SsGrid* grid) : grid_(grid), was_(grid->ReDraw()) { grid_->setReDraw(false); }

RedrawOff::~RedrawOff() { grid_->setReDraw(was_); }

double IniVal(const QString& file, const QString& section, const QString& key, const QString& def) {
  return Val(GetIni(file, section, key, def));
}
