/*
 * Runs a modal dialog in which a point read on the digitizer, together with the elevation in the
 * text box at that moment, sets the road centre. ShowCenter builds it, Form_Load hands its
 * callbacks to the shared setup hooks and restarts the port, and exec waits. A hook or a button
 * then ends in cmdOKCancel_Click, which closes the dialog, and the destructor takes the hooks
 * back.
 */
#include "digitizer/reading/ui/frmCenter.h"

#include "digitizer/DigiPort.h"
#include "digitizer/DigiState.h"
#include "digitizer/reading/DigiDataIn.h"
#include "digitizer/reading/DigiSetup.h"
#include "digitizer/reading/ui/DigiSketch.h"
#include "route/RosHooks.h"
#include "route/common/Format.h"
#include "route/common/ui/WinPlace.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmCenter::frmCenter(QWidget* parent)
    : QDialog(parent), Picture1(new DigiSketch(this)), txtCenter(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("ｾﾝﾀｰ位置の読み取り"));
  Shape1 = Picture1->addMarker(0.5, kSketchLineY);
  Label2[0] = new QLabel(QStringLiteral("道路センターの標高(&H)"), this);
  Label2[0]->setBuddy(txtCenter);
  Label2[1] = new QLabel(this);
  const char16_t* captions[] = {u"OK", u"ｷｬﾝｾﾙ"};
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 2; ++i) {
    cmdOkCancel[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
    buttons->addWidget(cmdOkCancel[i]);
    connect(cmdOkCancel[i], &QPushButton::clicked, this, [this, i] { cmdOKCancel_Click(i); });
  }
  auto* height = new QHBoxLayout;
  height->addWidget(Label2[0]);
  height->addWidget(txtCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Picture1);
  layout->addLayout(height);
  layout->addWidget(Label2[1]);
  layout->addLayout(buttons);
}

frmCenter::~frmCenter() { Form_Unload(); }

void frmCenter::Form_Load() {
  adjustSize();
  CenterOnOwner(this, parentWidget() ? parentWidget()->window() : nullptr);
  DigiStateRec& digi = Digi();
  txtCenter->setText(FmtNum(digi.CenterH, 3));
  cmdOkCancel[0]->hide();
  // The hooks and the mode are in place before the port opens, so a point that arrives at once
  // already finds its receiver.
  DigiSetupHooks& h = DigiSetupHook();
  h.CenterPrompt = [this](const QString& text) { Label2[1]->setText(text); };
  h.CenterComplete = [this] { cmdOKCancel_Click(0); };
  h.SetupCancel = [this] { cmdOKCancel_Click(1); };
  CallHook(DigiPort().DigiBtnHelp);
  digi.DigiMode = 2;
  DigiPortRun(DigiPort().DigiClose);
  DigiPortRun(DigiPort().DigiOpen);
  // Without an open port the dialog still appears, without the prompt, and Cancel closes it.
  if (digi.DigiPortOK != -1) return;
  DigiPortRun(DigiPort().DigiInit);
  Label2[1]->setText(QStringLiteral("センターの点を読みとって下さい"));
  digi.DigiDispText = QStringLiteral("CENTER          ");
}

void frmCenter::cmdOKCancel_Click(int index) {
  if (index == 0) {
    CenterFromPoint(Digi(), txtCenter->text());
    done(Accepted);
  } else {
    done(Rejected);
  }
}

// The hooks capture this dialog and would call a destroyed object if they stayed. SetupCancel is
// shared with the tilt dialog, so the two must not be open together.
void frmCenter::Form_Unload() {
  Digi().DigiMode = 0;
  DigiSetupHooks& h = DigiSetupHook();
  h.CenterPrompt = nullptr;
  h.CenterComplete = nullptr;
  h.SetupCancel = nullptr;
}

void ShowCenter() {
  frmCenter dialog(QApplication::activeWindow());
  dialog.Form_Load();
  dialog.exec();
}
