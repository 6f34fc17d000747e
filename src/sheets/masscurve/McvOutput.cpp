/*
 * Runs the mass-curve output: it reads the style, then shows the settings dialog again and again
 * and draws after each confirmation, until the dialog ends unconfirmed. Mcv_Install puts this run
 * and the margin limits into the hooks through which other parts call them.
 */
#include "sheets/masscurve/McvOutput.h"

#include "output/PrintRun.h"
#include "output/StyleFile.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "sheets/accumulation/McvData.h"
#include "sheets/masscurve/McvBand.h"
#include "sheets/masscurve/McvDoc.h"
#include "sheets/masscurve/McvDraw.h"
#include "sheets/masscurve/McvHooks.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/masscurve/McvStyle.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

#include <algorithm>

SetPlotHooks& SetPlotHook() {
  static SetPlotHooks hooks;
  return hooks;
}

IdoMcvProvider& IdoMcv() {
  static IdoMcvProvider provider;
  return provider;
}

namespace {

// Draws one confirmed cycle; a layout number that names no layout is said, as a missing one.
void drawCycle(const QString& path, Long first, Long last, const QString& file) {
  // Without a layout number nothing is drawn; numbers 0 to 19 all lead to the same drawing.
  const std::optional<Long> layout = McvLayoutNumber(path);
  if (!layout) return;
  if (*layout >= 0 && *layout <= 19) McvDraw(first, last, file);
  else VolDoc_StyleFaulty(path);
}

} // namespace

Integer McvOutput(Long& first, Long& last, QString& /*file*/) {
  const QString path = StylePath(Ros().MCV_PRN.PFILE);
  const Integer read = McvReadParam(path);
  if (read == 0) {
    VolDoc_StyleReadFailed();
    return 0;
  }
  // Result 2 ends the run without a message from here, unlike 0.
  if (read == 2) return 0;
  McvStyle& st = McvStyleValues();
  McvDerive(st);
  if (!(st.DHEIGHT > 0) || !(st.DWIDTH > 0)) {
    VolDoc_StyleFaulty(path);
    return 0;
  }
  McvData& mcv = Mcv();
  // Widens the range to take in zero, so volumes from 50 to 300 are scaled over 0 to 300 and the
  // zero line has its place.
  mcv.McvMin = std::min(mcv.McvMin, 0.0);
  mcv.McvMax = std::max(mcv.McvMax, 0.0);
  Prog().PrnSokSt = first;
  Prog().PrnSokEd = last;
  const SetPlotUnloadAtEnd unload;
  for (;;) {
    // Reset before each show; otherwise an earlier confirmation would still count and the loop
    // would not end when the dialog is closed.
    McvScale().McvDlgOK = 0;
    CallHook(SetPlotHook().Show, first, last, QStringLiteral("MCV"));
    if (McvScale().McvDlgOK == 0) break;
    const QString& dest = Prog().PrnDest;
    if (dest == u"PRN" || dest == u"DSP") {
      const McvPrn& prn = Ros().MCV_PRN;
      // Margins outside the limits skip the drawing and lead back to the dialog, as does a
      // cancelled file choice for DXF.
      if (VolDoc_WithinLimits(Mcv_MarginLimits(PageOf(prn)), prn.TOPMAR, prn.LFTMAR))
        drawCycle(path, first, last, QString());
    } else if (dest == u"DXF") {
      const std::optional<QString> chosen = McvDxfFileDialog(McvDrawPages(first, last));
      if (chosen) drawCycle(path, first, last, *chosen);
    }
  }
  return 0;
}

MarginLimits Mcv_MarginLimits(const SheetPage& page) {
  // Reads into a style of its own, so that asking for limits leaves the shared style values alone.
  // A plotter run or an unreadable layout gives default limits.
  McvStyle st;
  if (Prog().UsePlotter != 0 || !McvReadLayout(StylePath(page.PFILE), st)) return {};
  return McvFrameLimits(st, McvFrameOf(st), page.PAPERSIZE, st.FONTNOMALSIZE);
}

void Mcv_Install() {
  McvHook().McvOutput = [](Long& first, Long& last, QString& file) { return McvOutput(first, last, file); };
  MarginHook().Mcv = [](const RosData&, const SheetPage& page) { return Mcv_MarginLimits(page); };
}
