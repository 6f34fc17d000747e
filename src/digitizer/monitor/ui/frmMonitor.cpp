/*
 * Owns the single monitor window: MonitorWin builds and loads it on first use, UnloadMonitor takes
 * it down, and both work through one guarded pointer. Loading publishes picMon as the drawing
 * surface of the reading state and switches the main window's commands; unloading saves pending
 * edits and closes the port first, then switches them back. Resizing fits and redraws the figure
 * only while picMon is the published surface.
 */
#include "digitizer/monitor/ui/frmMonitor.h"

#include "digitizer/DigiPort.h"
#include "digitizer/DigiState.h"
#include "digitizer/monitor/MonRedraw.h"
#include "digitizer/monitor/MonScale.h"
#include "digitizer/monitor/ui/MonPicture.h"
#include "entry/ui/EntryHooks.h"
#include "route/RosHooks.h"
#include "route/common/Format.h"
#include "hooks/DigiMainHooks.h"
#include "hooks/MenuHooks.h"
#include "hooks/ShellHooks.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kFile = QStringLiteral("QxWinMok");
const QString kSection = QStringLiteral("MonitWin");
constexpr double kMinHeight = 1000; // twips

// Turns null by itself if the window is destroyed by another path, so the next MonitorWin call
// builds a new one.
QPointer<frmMonitor> monitor;
// True while UnloadMonitor runs; it keeps closeEvent and nested calls from starting the teardown a
// second time.
bool unloading = false;

// The picture's x runs along the drawing's horizontal axis, which is Y in drawing coordinates, so
// the values are swapped: a pointer at x 3, y 12 reads "x:12 y:3".
QString pointerText(double x, double y) {
  return QStringLiteral("x:") + VTrim(QVariant(float(y))) + QStringLiteral(" y:") + VTrim(QVariant(float(x)));
}

} // namespace

frmMonitor::frmMonitor(QWidget* parent) : EntryForm(parent), picMon(new MonPicture(this)), sbar(new QStatusBar(this)) {
  setWindowTitle(QStringLiteral("読み取りﾓﾆﾀｰ"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(picMon, 1);
  layout->addWidget(sbar);
  sbar->setSizeGripEnabled(false);
  // Focus given to the form lands on the picture, whose key releases carry the reading commands.
  setFocusProxy(picMon);
  connect(picMon, &MonPicture::mouseDown, this, &frmMonitor::picMon_MouseDown);
  connect(picMon, &MonPicture::mouseMove, this, &frmMonitor::picMon_MouseMove);
  connect(picMon, &MonPicture::keyUp, this, [](int key, int shift) { CallHook(EntryHook().MonKeyUp, key, shift); });
}

void frmMonitor::ShowState() {
  const RosData& ros = Ros();
  setWindowTitle(QStringLiteral("座標モニター (X:1/") + VTrim(QVariant(ros.XSCALE)) + QStringLiteral(" Y:1/") +
                 VTrim(QVariant(ros.YSCALE)) + QStringLiteral(")"));
}

void frmMonitor::SetMonitorWin() { loadWinRect(kFile, kSection, {0, 0, 4400, 4400}); }

void frmMonitor::SaveMonitorWin() { saveWinRect(kFile, kSection); }

void frmMonitor::Form_Load() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame()))
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // From here on Form_Resize draws; resize events that arrive before this stop at its MonPic
  // check.
  Digi().MonPic = picMon;
  const MenuHooks& menu = MenuHook();
  // An active row past the last station belongs to no station, so row 1 is made active instead.
  if (menu.SokActiveRow && menu.SokActiveRow() > Ros().SOKCNT) CallHook(menu.SokActivateRow, 1);
  const DigiMainHooks& main = DigiMain();
  CallHook(main.SokuLineCommands, false);
  CallHook(main.MonitorCheck, true);
  CallHook(main.DigiMenuEnabled, true);
  SetMonitorWin();
  CallHook(DigiPort().DigiBtnHelp);
}

void frmMonitor::Form_QueryUnload() {
  CallHook(Shell().SaveSok);
  DigiPortRun(DigiPort().DigiClose);
}

void frmMonitor::Form_Unload() {
  const DigiMainHooks& main = DigiMain();
  CallHook(main.SokuLineCommands, true);
  CallHook(main.MonitorCheck, false);
  CallHook(main.DigiMenuEnabled, false);
  CallHook(main.DigiKeyHide);
  SaveMonitorWin();
  // Cleared before the widget is deleted, so the reader's drawing, which tests MonPic for null,
  // stops; another surface installed meanwhile is left in place.
  if (Digi().MonPic == picMon) Digi().MonPic = nullptr;
}

void frmMonitor::Form_Resize() {
  if (TwipsRect r = winRect(); r.Height < kMinHeight) {
    r.Height = kMinHeight;
    setWinRect(r);
  }
  if (Digi().MonPic != picMon) return;
  // The old fit belongs to the old window size, so it is dropped before the redraw.
  Mon_ScaleReset();
  Mon_Redraw(Digi().DigiSokNo, Digi().DigiKouRow, true);
}

void frmMonitor::picMon_MouseDown(int button, int, double x, double y) {
  if (button == 2) CallHook(Hooks().ShowState, pointerText(x, y));
}

void frmMonitor::picMon_MouseMove(int buttons, int, double x, double y) {
  // With no button held the reading notice replaces the coordinates; holding the right button (2)
  // keeps them following the pointer, and other buttons leave the text alone.
  if (buttons == 0)
    CallHook(Hooks().ShowState, QStringLiteral("図形読み取り中です"));
  else if (buttons == 2)
    CallHook(Hooks().ShowState, pointerText(x, y));
}

void frmMonitor::resizeEvent(QResizeEvent* event) {
  EntryForm::resizeEvent(event);
  Form_Resize();
}

void frmMonitor::closeEvent(QCloseEvent* event) {
  event->accept();
  if (!unloading) UnloadMonitor();
}

frmMonitor& MonitorWin() {
  if (!monitor) {
    // The pointer is set before Form_Load, so a call to MonitorWin from a hook during loading
    // returns this window and does not build a second one.
    monitor = new frmMonitor();
    CallHook(EntryHook().Place, static_cast<QWidget*>(monitor.data()));
    monitor->attachFrame();
    monitor->Form_Load();
  }
  return *monitor;
}

frmMonitor* MonitorLoaded() { return monitor; }

// Both form handlers run while the window still exists. The pointer is cleared before the frame is
// hidden, and deletion waits for the event loop because the call can come from the window's own
// closeEvent.
void UnloadMonitor() {
  if (!monitor || unloading) return;
  unloading = true;
  frmMonitor* w = monitor;
  w->Form_QueryUnload();
  w->Form_Unload();
  monitor = nullptr;
  QWidget* frame = w->frame();
  frame->hide();
  frame->deleteLater();
  unloading = false;
}
