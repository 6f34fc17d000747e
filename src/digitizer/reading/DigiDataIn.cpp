#include "digitizer/reading/DigiDataIn.h"

#include "digitizer/DigiState.h"
#include "digitizer/monitor/MonScale.h"
#include "digitizer/reading/DigiCommand.h"
#include "digitizer/reading/DigiSetup.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"

#include <cmath>

namespace {

constexpr double kTiltMinDistance = 10.0; // millimetres on the drawing

void reading(DigiStateRec& digi) {
  const QString& word = digi.DigiCmdWord;
  if (word == u"datain") {
    // The second point of a stroke starts the monitor's extent afresh.
    const DigiPoint p = DigiTransform(digi, digi.DigiRawX - digi.DigiOrgX, digi.DigiRawY - digi.DigiOrgY);
    // A point the drawing scale takes past the range of a number is no point of the drawing,
    // and its figure has no area or length.
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
      digi.DigiPtLeftOut = true;
      return;
    }
    if (digi.DigiPtNo == 1) Mon_ScaleReset();
    Digi_Command(QStringLiteral("Z"), p);
  } else if (word == u"back") {
    Digi_Command(QStringLiteral("B"));
  } else if (word == u"hend") {
    Digi_Command(QStringLiteral("D"));
  } else if (word == u"kend") {
    Digi_Command(QStringLiteral("K"));
  }
}

void awaitLeft(DigiStateRec& digi) {
  digi.DigiOrgX = 0;
  digi.DigiOrgY = 0;
  digi.DigiDispText = QStringLiteral("LEFT POINT      ");
  digi.DigiTiltPts = 0;
  CallHook(DigiSetupHook().KmAwait, Integer(0));
}

// The dialog's Cancel stays available after the left point.
void tilt(DigiStateRec& digi) {
  if (digi.DigiCmdWord != u"datain") return;
  if (digi.DigiTiltPts == 0) {
    digi.DigiDispText = QStringLiteral("RIGHT POINT     ");
    digi.DigiOrgX = digi.DigiRawX;
    digi.DigiOrgY = digi.DigiRawY;
    digi.DigiTiltPts = 1;
    CallHook(DigiSetupHook().KmAwait, Integer(1));
  } else if (digi.DigiTiltPts == 1) {
    digi.DigiTiltPts = 2;
    const double d = std::hypot(digi.DigiRawX - digi.DigiOrgX, digi.DigiRawY - digi.DigiOrgY);
    if (d >= kTiltMinDistance) {
      CallHook(DigiSetupHook().KmComplete);
      return;
    }
    MsgBox(QStringLiteral("２点間の距離が近すぎます"), MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("傾き補正"));
    awaitLeft(digi);
  }
}

void centre(DigiStateRec& digi) {
  if (digi.DigiCmdWord != u"datain") return;
  digi.DigiRawX -= digi.DigiOrgX;
  digi.DigiRawY -= digi.DigiOrgY;
  CallHook(DigiSetupHook().CenterPrompt, QStringLiteral("センターの点を読みとりました"));
  CallHook(DigiSetupHook().CenterComplete);
}

} // namespace

DigiSetupHooks& DigiSetupHook() {
  static DigiSetupHooks hooks;
  return hooks;
}

void Digi_DataIn() {
  DigiStateRec& digi = Digi();
  Prog().RosChanged = -1;
  if (Ros().DIGIBEEP == 1) CallHook(Hooks().Beep);
  switch (digi.DigiMode) {
  case 0:
    reading(digi);
    break;
  case 1:
    tilt(digi);
    break;
  case 2:
    centre(digi);
    break;
  default:
    break;
  }
}
