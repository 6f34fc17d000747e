/*
 * Sends a run of the calculation sheet either to the text writer or, by the style's layout number,
 * to one of three printers, and registers this dispatch and the sheet's margin limits.
 */
#include "volume/calc_sheet/DorPrintOut.h"

#include "output/PrintRun.h"
#include "volume/VolDoc.h"
#include "volume/calc_sheet/DorPara.h"
#include "volume/calc_sheet/DorPrint.h"
#include "volume/calc_sheet/DorTxtOut.h"
#include "volume/calc_sheet/Yoshiki.h"

Integer Dor_PrintOut(Long first, Long last, const QString& file, Long perGroup, Long rows) {
  // Decided before the style lookup, so text output does not depend on a usable style file.
  if (Prog().PrnDest == QStringLiteral("FILE")) return Dor_TxtOut(first, last, file, perGroup, rows);
  const DorPrn& prn = Ros().DOR_PRN;
  const std::optional<VolStyleRef> ref = VolDoc_StyleRef(prn.PFILE);
  if (!ref) return 0;
  const std::optional<Integer> layout = VolDoc_Layout(*ref, {{0, 29}});
  if (!layout) return 0;
  DorParams().CALCNO = *layout;
  // The bounds are inclusive: layout 9 still goes to Dor_PrintDoc1, 10 and 19 to Dor_PrintDoc2,
  // and 20 to Dor_PrintYosiki.
  if (*layout <= 9) return Dor_PrintDoc1(ref->path, first, last);
  if (*layout <= 19) return Dor_PrintDoc2(ref->path, first, last);
  return Dor_PrintYosiki(ref->path, first, last);
}

void Dor_InstallEntry() {
  Sheets().Dor_PrintOut = [](Long& first, Long& last, const QString& file, Long count1, Long count2) {
    return Dor_PrintOut(first, last, file, count1, count2);
  };
  MarginHook().Dor = Dor_MarginLimits;
}
