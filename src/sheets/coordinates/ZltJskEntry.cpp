/*
 * Sends the coordinate list and the centroid sheet to a text file or to print, and registers both
 * with the output dialog. The two entries share PrintOut and differ in the print settings and the
 * pair of functions they pass to it.
 */
#include "sheets/coordinates/ZltJskEntry.h"

#include "output/PrintRun.h"
#include "output/StyleFile.h"
#include "route/common/Files.h"
#include "sheets/coordinates/JskSheet.h"
#include "sheets/coordinates/ZltSheet.h"
#include "sheets/coordinates/ZltJskStyle.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

#include <functional>

namespace {

using TxtOutFn = Integer (*)(const QString&, float, float, const QString&);
using PrintDocFn = Integer (*)(const QString&, float, float);

// Returns 0 on every path, so a text output that was given up is not reported to the caller.
Integer PrintOut(const ZltPrn& prn, TxtOutFn txtOut, PrintDocFn printDoc, float first, float last, const QString& file) {
  if (Prog().PrnDest == u"FILE") {
    txtOut(QString(), first, last, file);
    return 0;
  }
  const std::optional<VolStyleRef> ref = VolDoc_StyleRef(prn.PFILE);
  if (!ref) return 0;
  // The style has to be found and its layout accepted before anything is printed.
  if (VolDoc_Layout(*ref, {{1, 1}})) printDoc(ref->path, first, last);
  return 0;
}

} // namespace

VolDocSetup ZltJsk_DocSetup(const ZltJskStyle& st, const SheetPage& page) {
  // Values are matched by position, so their order must follow the fields of VolDocSetup.
  return {page.PAPERSIZE, page.ORIENT, st.ORGPAPERSIZE, st.ORGORIENT, st.SCALE.x1, st.SCALE.y1, st.SCALE.x2, st.SCALE.y2,
          st.FONTNOMALSIZE, page.TOPMAR, page.LFTMAR};
}

Integer Zlt_PrintOut(float first, float last, const QString& file) {
  return PrintOut(Ros().ZLT_PRN, Zlt_TxtOut, Zlt_PrintDoc, first, last, file);
}

Integer Jsk_PrintOut(float first, float last, const QString& file) {
  return PrintOut(Ros().JSK_PRN, Jsk_TxtOut, Jsk_PrintDoc, first, last, file);
}

void ZltJsk_Install() {
  // The hooks take the range by reference but pass it on by value, so the caller's numbers do not
  // change.
  Sheets().Zlt_PrintOut = [](float& first, float& last, const QString& file) { return Zlt_PrintOut(first, last, file); };
  Sheets().Jsk_PrintOut = [](float& first, float& last, const QString& file) { return Jsk_PrintOut(first, last, file); };
  MarginHook().Zlt = Zlt_MarginLimits;
  MarginHook().Jsk = Jsk_MarginLimits;
}
