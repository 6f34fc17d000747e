/*
 * Sends the movement calculation sheet to text output or to the printer and hooks that entry,
 * together with its margin limits, into the program.
 */
#include "sheets/movement/IKeiOut.h"

#include "output/PrintRun.h"
#include "sheets/movement/IKeiPrint.h"
#include "sheets/movement/IKeiText.h"
#include "sheets/movement/IdoSheetStyle.h"

Integer IKei_Out(Long first, Long last, const QString& file, Long count1, Long /*count2*/) {
  if (Prog().PrnDest == u"FILE") return IKei_TxtOut(first, last, file, count1);
  const std::optional<IdoSheetStyleRef> ref = IdoSheet_StyleRef(Ros().IIDOKEI_PRN.PFILE, 10, 19);
  // Without a style in the range nothing is printed; the 0 is the same as after a print.
  if (!ref) return 0;
  return IKei_Prn(ref->path, first, last);
}

void IKei_Install() {
  Sheets().IKei_Out = [](Long& first, Long& last, const QString& file, Long count1, Long count2) {
    return IKei_Out(first, last, file, count1, count2);
  };
  MarginHook().IKei = [](const RosData&, const SheetPage& page) { return IKei_MarginLimits(page); };
}
