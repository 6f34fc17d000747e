#include "sheets/movement/IKeiOut.h"

#include "output/PrintRun.h"
#include "output/StyleFile.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/MsgNoYosiki.h"
#include "sheets/movement/IKeiPrint.h"
#include "sheets/movement/IKeiText.h"
#include "volume/VolDoc.h"

Integer IKei_Out(Long first, Long last, const QString& file, Long count1, Long /*count2*/) {
  if (Prog().PrnDest == u"FILE") return IKei_TxtOut(first, last, file, count1);
  const QString& pfile = Ros().IIDOKEI_PRN.PFILE;
  if (pfile.isEmpty() || !FileExists(StylePath(pfile))) {
    MsgNoYosiki();
    return 0;
  }
  const std::optional<VolStyleRef> ref = VolDoc_StyleRef(pfile);
  if (!ref) return 0;
  if (ref->calcNo == QString(kNoParam)) {
    MsgBox(QStringLiteral("パラメータファイル ") + ref->path + QStringLiteral(" に誤りがあります"), MsgIcon::Exclamation,
           MsgButtons::Ok, QStringLiteral("印刷"));
    return 0;
  }
  Integer calcNo = 0;
  StyleToInteger(ref->calcNo, calcNo);
  if (calcNo < 10 || calcNo > 19) return 0;
  return IKei_Prn(ref->path, first, last);
}

void IKei_Install() {
  Sheets().IKei_Out = [](Long& first, Long& last, const QString& file, Long count1, Long count2) {
    return IKei_Out(first, last, file, count1, count2);
  };
}
