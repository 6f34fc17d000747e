#include "volume/calc_sheet/Yoshiki.h"

#include "route/common/Dialogs.h"
#include "volume/VolDoc.h"
#include "volume/calc_sheet/YoshikiCheck.h"
#include "volume/calc_sheet/YoshikiRun.h"

bool Yosiki_ReadPara(const RosData& ros, const QString& path, Integer YosikiNo) {
  DorPara& para = DorParams();
  para.FormNo = YosikiNo;
  if (Dor_ReadPara(ros, path) != -1) {
    VolDoc_StyleReadFailed();
    return false;
  }
  if (para.KOUPERPAGE < 1 || para.SOKPERPAGE < 6) {
    VolDoc_StyleFaulty(path);
    return false;
  }
  return true;
}

Integer Dor_PrintYosiki(const QString& path, Long first, Long last) {
  const YosikiChoice choice = Dor_YosikiChoice(Ros());
  switch (choice) {
  case YosikiChoice::Form14: return Dor_PrintYosiki14(path, first, last);
  case YosikiChoice::Form16: return Dor_PrintYosiki16(path, first, last);
  case YosikiChoice::NoItem: return 0;
  default:
    MsgBox(Dor_YosikiRefusalMsg(choice), MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("印刷"));
    return 0;
  }
}
