#include "shell/ui/frmQmenu.h"

#include "route/RosData.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/WinPlace.h"
#include "hooks/ShellHooks.h"
#include "route/common/ui/ScreenFit.h"
#include "shell/ModeSwitch.h"
#include "shell/ui/mfmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QPushButton>

namespace {

// Window positions are kept in twips, 15 to a pixel.
constexpr int kTwips = 15;

QPointer<frmQmenu>& instance() {
  static QPointer<frmQmenu> qmenu;
  return qmenu;
}

// While the quick menu stands in the topmost band, every modal dialog shown joins that band
// as it shows, so that the quick menu never covers it (message boxes are made there).
class ModalsInFront final : public QObject {
public:
  explicit ModalsInFront(QWidget* qmenu) : QObject(qmenu), qmenu_(qmenu) { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (window->isWindow() && window->isModal() && qmenu_->isVisible() &&
        qmenu_->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      SetTopmost(window);
    return false;
  }

private:
  QWidget* qmenu_;
};

} // namespace

// A click on a button leaves the keyboard where it was: the quick menu takes no focus, so keys
// typed after it reach the window the button brought up.
frmQmenu::frmQmenu(mfmMain* main)
    : QWidget(main, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowDoesNotAcceptFocus), main_(main) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("簡易メニュー"));
  auto* grid = new QGridLayout(this);
  // Two columns in the order of the work: route files, input, output, end.
  const int order[] = {11, 0, 9, 1, 4, 5, 6, 12, 2, 8, 10};
  int cell = 0;
  for (int index : order) {
    auto* button = new QPushButton(QmenuCaption(index), this);
    button->setMinimumSize(150, 40);
    button->setAutoDefault(false);
    button->setMouseTracking(true);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, index] { Command1_Click(index); });
    grid->addWidget(button, cell / 2, cell % 2);
    Command1[std::size_t(index)] = button;
    ++cell;
  }
  // Form_Load: the stored place, then the topmost band.
  // Client-area positions, stored and restored alike, kept on a screen.
  const QPoint twips = ReadQmenuPos(Prog().IniFile, main ? main->geometry().topLeft() * kTwips : QPoint());
  // Placed once shown in the topmost band: changing the band of a window not yet shown
  // recreates it and moves it by its frame.
  SetTopmost(this);
  RestorePlace(this, QRect(twips / kTwips, size()));
  new ModalsInFront(this);
}

void frmQmenu::Command1_Click(int index) {
  if (!main_) return;
  if (QmenuNeedsStations(index) && Ros().SOKCNT < 1) {
    MsgBox(QStringLiteral("測点が１点も入力されていません"), MsgIcon::Exclamation);
    return;
  }
  mfmMain& m = *main_;
  switch (index) {
  case 0: m.run({Cmd::Open}); break;
  case 1: m.run({Cmd::OptLocal}); break;
  case 2: m.run({Prog().ModeCode == u"DOR" ? Cmd::Ido : Cmd::Dor}); break;
  case 4:
    // The station window is hidden in movement mode: nothing to bring to the front.
    if (Prog().ModeCode == u"DOR") {
      CallHook(Shell().SokShow);
      CallHook(Shell().SokFocus);
    }
    break;
  case 5: m.run({Cmd::WinMencho}); break;
  case 6: m.run({Cmd::WinMonitor}); break;
  case 8: m.run({Cmd::Print}); break;
  case 9: m.run({Cmd::Save}); break;
  case 10:
    if (MsgBox(QStringLiteral("QX-MOK for Windowを終了します"), MsgIcon::Information, MsgButtons::OkCancel) ==
        MsgAnswer::Ok)
      m.run({Cmd::Exit});
    break;
  case 11: m.run({Cmd::Newros}); break;
  // The centroid input runs the checks of its menu command before its window opens.
  case 12: m.run({Cmd::JusinSet}); break;
  default: break;
  }
  // The station, area and monitor windows live in the main window, which takes the keyboard
  // for the one brought up (another program may have had it).
  if (index == 4 || index == 5 || index == 6) m.activateWindow();
}

void frmQmenu::Command1_MouseMove(int index) {
  if (main_ && Command1[std::size_t(index)]) main_->ShowState(QmenuHint(Command1[std::size_t(index)]->text()));
}

bool frmQmenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
    for (int i = 0; i < kQmenuButtons; ++i)
      if (Command1[std::size_t(i)] == watched) Command1_MouseMove(i);
  }
  return QWidget::eventFilter(watched, event);
}

void frmQmenu::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  KeepShownFrameOnScreen(this);
}

void frmQmenu::closeEvent(QCloseEvent* event) {
  // Form_Unload: out of the topmost band, the place stored, the main window's mark cleared.
  SetNotTopmost(this);
  WriteQmenuPos(Prog().IniFile, geometry().topLeft() * kTwips);
  event->accept();
  if (main_) main_->mnuView_QMenu_Click();
}

frmQmenu* Qmenu() { return instance(); }

void QmenuShow(mfmMain* main, bool visible) {
  QPointer<frmQmenu>& q = instance();
  if (!visible) {
    if (q) q->hide();
    return;
  }
  if (!q)
    q = new frmQmenu(main);
  else
    q->show();
  // Its buttons follow the mode it is shown in: a switch made while it was closed or hidden
  // did not reach them.
  QMenuModeButtons(Prog().ModeCode);
}

void QmenuSetActive(bool active) {
  frmQmenu* q = instance();
  if (!q) return;
  q->setEnabled(active);
  if (active)
    SetTopmost(q);
  else
    SetNotTopmost(q);
}
