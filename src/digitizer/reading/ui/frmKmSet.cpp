/*
 * Takes the tilt of the drawing from two digitized ends of a horizontal line, or sets no rotation
 * at once when the tilt option is not 2. ShowKmSet loads the dialog first, which installs the
 * hooks and restarts the port, and then lets Form_Activate decide whether exec is needed. The
 * hooks switch the marker and finish through cmdOKCancel_Click. The outcome travels as the text of
 * the hidden Label1, not as the dialog code.
 */
#include "digitizer/reading/ui/frmKmSet.h"

#include "digitizer/DigiPort.h"
#include "digitizer/DigiState.h"
#include "digitizer/reading/DigiDataIn.h"
#include "digitizer/reading/DigiSetup.h"
#include "digitizer/reading/ui/DigiSketch.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/ui/WinPlace.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmKmSet::frmKmSet(QWidget* parent)
    : QDialog(parent), Picture1(new DigiSketch(this)), Label1(new QLabel(QStringLiteral("Label1"), this)) {
  setWindowTitle(QStringLiteral("傾き補正"));
  setMouseTracking(true);
  Label1->hide();
  Shape1[0] = Picture1->addMarker(kSketchLeft, kSketchLineY);
  Shape1[1] = Picture1->addMarker(kSketchRight, kSketchLineY);
  Label2[0] = new QLabel(QStringLiteral("図面の傾きを補正します"), this);
  Label2[1] = new QLabel(QStringLiteral("水平な線の左右の点を読みとって下さい"), this);
  const char16_t* captions[] = {u"OK", u"ｷｬﾝｾﾙ"};
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 2; ++i) {
    cmdOKCancel[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
    buttons->addWidget(cmdOKCancel[i]);
    connect(cmdOKCancel[i], &QPushButton::clicked, this, [this, i] { cmdOKCancel_Click(i); });
  }
  cmdOKCancel[0]->hide();
  await(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Picture1);
  layout->addWidget(Label2[0]);
  layout->addWidget(Label2[1]);
  layout->addLayout(buttons);
  // Saved here because Form_Load sets the origin to zero; Cancel writes these values back.
  const DigiStateRec& digi = Digi();
  orgX_ = digi.DigiOrgX;
  orgY_ = digi.DigiOrgY;
}

frmKmSet::~frmKmSet() { Form_Unload(); }

// A value other than 0 or 1 hides both markers.
void frmKmSet::await(Integer point) {
  Shape1[0]->setVisible(point == 0);
  Shape1[1]->setVisible(point == 1);
}

void frmKmSet::Form_Load() {
  adjustSize();
  CenterOnOwner(this, parentWidget() ? parentWidget()->window() : nullptr);
  DigiSetupHooks& h = DigiSetupHook();
  h.KmAwait = [this](Integer point) { await(point); };
  h.KmComplete = [this] { cmdOKCancel_Click(0); };
  h.SetupCancel = [this] { cmdOKCancel_Click(1); };
  CallHook(DigiPort().DigiBtnHelp);
  DigiStateRec& digi = Digi();
  digi.DigiMode = 1;
  DigiPortRun(DigiPort().DigiClose);
  DigiPortRun(DigiPort().DigiOpen);
  // A failed open leaves the origin and the point count as they were.
  if (digi.DigiPortOK != -1) return;
  DigiPortRun(DigiPort().DigiInit);
  digi.DigiOrgX = 0;
  digi.DigiOrgY = 0;
  digi.DigiDispText = QStringLiteral("LEFT POINT      ");
  digi.DigiTiltPts = 0;
  await(0);
}

bool frmKmSet::Form_Activate() {
  if (KmodeOf(Prog().DigiKmode) == 2) return false;
  DigiStateRec& digi = Digi();
  // Cosine 1 and sine 0 are the rotation by 0 degrees, which leaves coordinates unchanged.
  digi.DigiCos = 1;
  digi.DigiSin = 0;
  Label1->setText(QStringLiteral("OK"));
  hide();
  return true;
}

void frmKmSet::cmdOKCancel_Click(int index) {
  if (index == 0) {
    // A failed computation also closes with Accepted, so only the CANCEL text tells it from
    // success.
    if (TiltFromPoints(Digi())) {
      Label1->setText(QStringLiteral("OK"));
    } else {
      Label1->setText(QStringLiteral("CANCEL"));
      MsgBox(QStringLiteral("正常に読み取られていません、再度やり直して下さい"), MsgIcon::Critical, MsgButtons::Ok,
             QStringLiteral("傾き補正"));
    }
    done(Accepted);
    return;
  }
  Label1->setText(QStringLiteral("CANCEL"));
  Digi().DigiOrgX = orgX_;
  Digi().DigiOrgY = orgY_;
  done(Rejected);
}

// Runs from the destructor, so the hooks that capture this dialog are cleared even when it was
// never shown.
void frmKmSet::Form_Unload() {
  Digi().DigiMode = 0;
  DigiSetupHooks& h = DigiSetupHook();
  h.KmAwait = nullptr;
  h.KmComplete = nullptr;
  h.SetupCancel = nullptr;
}

// Mouse tracking, set in the constructor, brings this event without a pressed button.
void frmKmSet::mouseMoveEvent(QMouseEvent* event) {
  CallHook(Hooks().ShowState, QStringLiteral("水平な線の左右の点を読みとって下さい"));
  QDialog::mouseMoveEvent(event);
}

QString ShowKmSet() {
  frmKmSet dialog(QApplication::activeWindow());
  dialog.Form_Load();
  if (!dialog.Form_Activate()) dialog.exec();
  return dialog.Label1->text();
}
