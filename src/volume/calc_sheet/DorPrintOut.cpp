#include "volume/calc_sheet/DorPrintOut.h"

#include "output/PrintRun.h"
#include "output/StyleFile.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/MsgNoYosiki.h"
#include "volume/VolDoc.h"
#include "volume/calc_sheet/DorPara.h"
#include "volume/calc_sheet/DorPrint.h"
#include "volume/calc_sheet/DorTxtOut.h"
#include "volume/calc_sheet/Yoshiki.h"

Integer Dor_PrintOut(Long first, Long last, const QString& file, Long perGroup, Long rows) {
  if (Prog().PrnDest == QStringLiteral("FILE")) return Dor_TxtOut(first, last, file, perGroup, rows);
  const DorPrn& prn = Ros().DOR_PRN;
  if (prn.PFILE.isEmpty()) {
    MsgNoYosiki();
    return 0;
  }
  const QString path = StylePath(prn.PFILE);
  const std::optional<QString> calcNo = ReadParamValue(path, QStringLiteral("CALCNO"));
  const QString caption = QStringLiteral("印刷");
  if (!calcNo) { // the file cannot be read
    MsgBox(QStringLiteral("パラメータファイル読み込み時に異常が発生しました"), MsgIcon::Exclamation, MsgButtons::Ok, caption);
    return 0;
  }
  if (*calcNo == QString(kNoParam)) {
    VolDoc_StyleFaulty(path);
    return 0;
  }
  Integer& no = DorParams().CALCNO;
  no = 0;
  StyleToInteger(*calcNo, no);
  if (no >= 0 && no <= 9) return Dor_PrintDoc1(path, first, last);
  if (no >= 10 && no <= 19) return Dor_PrintDoc2(path, first, last);
  if (no >= 20 && no <= 29) return Dor_PrintYosiki(path, first, last);
  return 0; // any other number outputs nothing
}

void Dor_InstallEntry() {
  Sheets().Dor_PrintOut = [](Long& first, Long& last, const QString& file, Long count1, Long count2) {
    return Dor_PrintOut(first, last, file, count1, count2);
  };
}
