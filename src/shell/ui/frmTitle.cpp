/*
 * Shows the start window and drives the hand-over to the main window. The first show queues
 * Form_Activate, which waits, loads and shows the main window and then closes this one. Meanwhile
 * two global hooks let other code lower or close it; they capture this object, so closing and
 * destruction both clear them.
 */
#include "shell/ui/frmTitle.h"

#include "route/RosHooks.h"
#include "route/common/WaitSec.h"
#include "route/common/ui/WinPlace.h"
#include "hooks/ShellHooks.h"
#include "shell/ui/mfmMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kTwips = 15; // twips to a pixel
}

frmTitle::frmTitle(mfmMain* main, const StartArgs& args)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), main_(main), args_(args) {
  // Whole-number division: 5000 / 15 gives 333 pixels, 3400 / 15 gives 226.
  resize(5000 / kTwips, 3400 / kTwips);
  ImgTitle = new QLabel(this);
  Label1 = new QLabel(QStringLiteral("QX-MOK"), this);
  QFont big = Label1->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  Label1->setFont(big);
  Label4 = new QLabel(QStringLiteral("土量計算システム"), this);
  Label2[1] = new QLabel(QStringLiteral("for Linux "), this);
  Label2[0] = new QLabel(QStringLiteral("Version "), this);
  Label2[0]->setText(Label2[0]->text() + QStringLiteral("2.08c"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  for (QLabel* label : {ImgTitle, Label1, Label4, Label2[1], Label2[0]}) {
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  CenterOnScreen(this);

  RosHooks& hooks = Hooks();
  hooks.TitleNotTopmost = [this] { SetNotTopmost(this); };
  hooks.UnloadTitle = [this] { close(); };
}

frmTitle::~frmTitle() { dropHooks(); }

void frmTitle::dropHooks() {
  Hooks().TitleNotTopmost = nullptr;
  Hooks().UnloadTitle = nullptr;
}

void frmTitle::closeEvent(QCloseEvent* event) {
  dropHooks();
  QWidget::closeEvent(event);
}

// Two frames of the inner size less 160 twips, the second 10 twips further right and down.
void frmTitle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // 80 / 15 gives an inset of 5 pixels and 160 / 15 takes 10 off each side length. The shift of 10
  // twips would come to 0 this way, so it is written as one pixel.
  const QRect frame(80 / kTwips, 80 / kTwips, width() - 160 / kTwips, height() - 160 / kTwips);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(frame.translated(1, 1));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(frame);
}

void frmTitle::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window can be shown more than once; the start must run once.
  if (activated_) return;
  activated_ = true;
  // Runs from the event loop after this handler has returned, so the wait does not hold up the
  // show event itself.
  QTimer::singleShot(0, this, &frmTitle::Form_Activate);
}

void frmTitle::Form_Activate() {
  WaitSec(2);
  // The main window may have been destroyed during the wait; the guarded pointer is then null.
  if (!main_) return;
  if (!main_->MDIForm_Load(args_)) {
    QCoreApplication::exit(1);
    return;
  }
  main_->show();
  main_->setEnabled(true);
  CallHook(Shell().SokFocus);
  close();
}
