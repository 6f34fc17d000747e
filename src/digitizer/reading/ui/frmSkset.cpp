/*
 * Lets the user set the two scale denominators and the tilt option, and on OK writes them to the
 * route, the program state and the digitizer state together. Form_Load fills the boxes and applies
 * the current option; optKata_Click then decides which boxes can be edited, and txtSk_Change keeps
 * them equal under option 0. Closing passes through OK_Click, also from reject(), and leaves the
 * result in Label1 for ShowSkset to return.
 */
#include "digitizer/reading/ui/frmSkset.h"

#include "digitizer/DigiState.h"
#include "digitizer/MonSurface.h"
#include "digitizer/monitor/MonScale.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "digitizer/reading/DigiSetup.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/Format.h"
#include "route/common/ui/WinPlace.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmSkset::frmSkset(QWidget* parent) : QDialog(parent), Label1(new QLabel(QStringLiteral("Label1"), this)) {
  setWindowTitle(QStringLiteral("縮尺・傾き設定"));
  setMouseTracking(true);
  Label1->hide();
  fraSkset[0] = new QGroupBox(QStringLiteral("図面の縮尺"), this);
  fraSkset[1] = new QGroupBox(QStringLiteral("図面の傾き"), this);
  auto* scales = new QGridLayout(fraSkset[0]);
  const char16_t* sides[] = {u"縦方向", u"横方向"};
  for (int i = 0; i < 2; ++i) {
    lblSk[i] = new QLabel(QString::fromUtf16(sides[i]), fraSkset[0]);
    lblSk[i + 2] = new QLabel(QStringLiteral("1/"), fraSkset[0]);
    txtSk[i] = new QLineEdit(fraSkset[0]);
    scales->addWidget(lblSk[i], i, 0);
    scales->addWidget(lblSk[i + 2], i, 1);
    scales->addWidget(txtSk[i], i, 2);
    connect(txtSk[i], &QLineEdit::textChanged, this, &frmSkset::txtSk_Change);
  }
  auto* options = new QVBoxLayout(fraSkset[1]);
  const char16_t* kinds[] = {u"傾きなし", u"座標読み取り装置の設定を使用", u"図面の水平な２点"};
  for (int i = 0; i < 3; ++i) {
    optKata[i] = new QRadioButton(QString::fromUtf16(kinds[i]), fraSkset[1]);
    options->addWidget(optKata[i]);
    // The clicked signal is not emitted by setChecked, so Form_Load has to call optKata_Click
    // itself.
    connect(optKata[i], &QRadioButton::clicked, this, [this, i] { optKata_Click(i); });
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const char16_t* captions[] = {u"OK", u"ｷｬﾝｾﾙ"};
  for (int i = 0; i < 2; ++i) {
    OK[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
    buttons->addWidget(OK[i]);
    connect(OK[i], &QPushButton::clicked, this, [this, i] { OK_Click(i); });
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraSkset[0]);
  layout->addWidget(fraSkset[1]);
  layout->addLayout(buttons);
}

void frmSkset::Form_Load() {
  const RosData& ros = Ros();
  // Filled while no option is checked yet, so txtSk_Change copies nothing and two different scales
  // both show; option 0, if in force, then levels them below.
  txtSk[0]->setText(VTrim(QVariant(ros.XSCALE)));
  txtSk[1]->setText(VTrim(QVariant(ros.YSCALE)));
  adjustSize();
  CenterOnOwner(this, parentWidget() ? parentWidget()->window() : nullptr);
  OK[0]->setDefault(true);
  const Integer kmode = KmodeOf(Prog().DigiKmode);
  optKata[kmode]->setChecked(true);
  optKata_Click(kmode);
}

void frmSkset::optKata_Click(int index) {
  if (index == 0) {
    txtSk[0]->setEnabled(true);
    txtSk[1]->setEnabled(false);
    txtSk_Change();
  } else if (index == 1) {
    // Denominator 1000 gives a factor of 1000 / 1000 = 1 on OK. The boxes keep 1000 when another
    // option is picked afterwards.
    txtSk[0]->setText(QStringLiteral("1000"));
    txtSk[1]->setText(QStringLiteral("1000"));
    txtSk[0]->setEnabled(false);
    txtSk[1]->setEnabled(false);
  } else {
    txtSk[0]->setEnabled(true);
    txtSk[1]->setEnabled(true);
  }
}

void frmSkset::txtSk_Change() {
  // Writing box 1 raises textChanged again; the second call finds equal texts and stops.
  if (optKata[0]->isChecked() && txtSk[1]->text() != txtSk[0]->text()) txtSk[1]->setText(txtSk[0]->text());
}

bool frmSkset::scaleOf(int index, double& value) {
  value = Val(txtSk[index]->text());
  if (ScaleOk(value)) return true;
  CallHook(Hooks().Beep);
  txtSk[index]->setFocus();
  MsgBox(QStringLiteral("縮尺値は１～９９９９の範囲で設定して下さい"), MsgIcon::Exclamation, MsgButtons::Ok,
         QStringLiteral("縮尺・傾き設定"));
  return false;
}

void frmSkset::OK_Click(int index) {
  if (index != 0) {
    Label1->setText(QStringLiteral("CANCEL"));
    done(Rejected);
    return;
  }
  double x = 0, y = 0;
  // Both boxes are checked before anything is stored, and a refusal of the first skips the second,
  // so at most one message appears and the dialog stays open.
  if (!scaleOf(0, x) || !scaleOf(1, y)) return;
  RosData& ros = Ros();
  ros.XSCALE = x;
  ros.YSCALE = y;
  Integer kmode = 2;
  for (int i = 0; i < 3; ++i)
    if (optKata[i]->isChecked()) kmode = Integer(i);
  Prog().DigiKmode = kmode;
  DigiStateRec& digi = Digi();
  // A denominator of 500 is kept for the digitizer as 0.5.
  digi.DigiScaleX = x / 1000;
  digi.DigiScaleY = y / 1000;
  Label1->setText(QStringLiteral("OK"));
  if (Hooks().MonitorMenuChecked && Hooks().MonitorMenuChecked()) {
    // The new scales are already stored when the monitor is reset; its window and its picture may
    // each be absent.
    Mon_ScaleReset();
    if (frmMonitor* m = MonitorLoaded()) m->ShowState();
    if (digi.MonPic) digi.MonPic->Cls();
  }
  done(Accepted);
}

void frmSkset::mouseMoveEvent(QMouseEvent* event) {
  CallHook(Hooks().ShowState, QStringLiteral("図面の縦・横方向の縮尺を設定して下さい"));
  QDialog::mouseMoveEvent(event);
}

QString ShowSkset() {
  frmSkset dialog(QApplication::activeWindow());
  dialog.Form_Load();
  dialog.exec();
  return dialog.Label1->text();
}
