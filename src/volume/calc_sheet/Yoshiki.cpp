/*
 * Chooses and starts the official form that the route's items allow, for printing and for finding
 * margin limits. Both ways ask Dor_YosikiChoice and apply the same minimum page size, but printing
 * reads the style into the shared DorParams() and reports refusals, while the limits use a
 * separate DorPara and answer silently with empty limits.
 */
#include "volume/calc_sheet/Yoshiki.h"

#include "output/StyleFile.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"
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

MarginLimits Dor_YosikiLimits(const RosData& ros, const SheetPage& page) {
  const QString path = StylePath(page.PFILE);
  Integer layout = 0;
  const std::optional<QString> calcNo = ReadParamValue(path, QStringLiteral("CALCNO"));
  if (!calcNo || !StyleToInteger(*calcNo, layout) || layout < 20 || layout > 29) return {};
  const YosikiChoice choice = Dor_YosikiChoice(ros);
  if (choice != YosikiChoice::Form14 && choice != YosikiChoice::Form16) return {};
  const std::optional<DorPara> form = Dor_StylePara(ros, path, layout, choice == YosikiChoice::Form14 ? 14 : 16);
  if (!form || form->KOUPERPAGE < 1 || form->SOKPERPAGE < 6) return {};
  return form->FormNo == 14 ? Dor_Yosiki14Limits(ros, *form, page) : Dor_Yosiki16Limits(ros, *form, page);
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
