/*
 * Sends the movement summary to its text or printed form and registers the entry and margin hooks;
 * text output is chosen before the style is looked up, so it does not depend on one.
 */
#include "sheets/movement/ISyuOut.h"

#include "output/PrintRun.h"
#include "sheets/movement/ISyuPrint.h"
#include "sheets/movement/ISyuText.h"
#include "sheets/movement/IdoSheetStyle.h"

Integer ISyu_Out(Long start, Long end, const QString& file) {
  if (Prog().PrnDest == u"FILE") return ISyu_TxtOut(start, end, file);
  const std::optional<IdoSheetStyleRef> ref = IdoSheet_StyleRef(Ros().ISYUKEI_PRN.PFILE, 0, 9);
  if (!ref) return 0;
  return ISyu_Prn(ref->path, start, end);
}

void ISyu_Install() {
  Sheets().ISyu_Out = [](Long& start, Long& end, const QString& file, Long, Long) { return ISyu_Out(start, end, file); };
  MarginHook().ISyu = [](const RosData&, const SheetPage& page) { return ISyu_MarginLimits(page); };
}
