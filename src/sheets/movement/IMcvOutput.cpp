/*
 * Runs the output of the movement mass curve as a loop around the plot settings dialog. The style
 * is read once; then each pass shows the dialog, condenses the route if plus stations are left
 * out, and sends the range to the chosen destination. The loop ends when the dialog is not
 * confirmed or the condensing fails.
 */
#include "sheets/movement/IMcvOutput.h"

#include "movement/IdoState.h"
#include "output/StyleFile.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "sheets/masscurve/McvDoc.h"
#include "sheets/masscurve/McvHooks.h"
#include "sheets/masscurve/McvScale.h"
#include "sheets/movement/IMcvPrn.h"
#include "sheets/movement/IMcvRoute.h"
#include "sheets/movement/IMcvStyle.h"
#include "volume/VolDoc.h"

#include <optional>

double& IMcvXstrtInit() {
  static double value = 0;
  return value;
}

namespace {

// Outputs one pass when the style's layout number allows, and says so when it names no
// layout; false when it has no CALCNO.
bool outputPass(const QString& path, Long first, Long last, const QString& file, const IMcvPrnFn& prn) {
  const std::optional<Long> layout = McvLayoutNumber(path);
  if (!layout) return false;
  // A number outside 0 to 19 draws nothing but still returns true, so the run reports -1 for it.
  if (*layout < 0 || *layout > 19) VolDoc_StyleFaulty(path);
  else if (prn) prn(first, last, file);
  return true;
}

} // namespace

Integer IMcv_OutRun(Long& first, Long& last, const IMcvPrnFn& prn) {
  const QString path = StylePath(Ros().IMACV_PRN.PFILE);
  const Integer read = IMcv_ReadPara(path);
  if (read == 0) {
    VolDoc_StyleReadFailed();
    return 0;
  }
  if (read == 2) return 0;
  IMcvStyleRec& style = IMcvStyle();
  // Stored before McvDerive receives the style, so it is the value as read.
  IMcvXstrtInit() = style.XSTRT;
  McvDerive(style);
  Prog().PrnSokSt = first;
  Prog().PrnSokEd = last;
  const bool condense = Ros().DSK_PRN.PLSOUT == 0;
  Integer result = 0;
  const SetPlotUnloadAtEnd unload;
  for (;;) {
    // Cleared for every pass; otherwise the OK of the pass before would still count after a
    // cancel.
    McvScale().McvDlgOK = 0;
    CallHook(SetPlotHook().Show, first, last, QStringLiteral("IDO_MCV"));
    // Lives for one pass only: it is destroyed before the dialog is shown again, also when the
    // loop is left early.
    IMcvCondensed condensed(first, last);
    if (condense) {
      QString bad;
      if (!condensed.condense(&bad)) {
        MsgBox(QStringLiteral("測点 ") + bad + QStringLiteral(" の単距離が数値ではありません"), MsgIcon::Exclamation,
               MsgButtons::Ok, QStringLiteral("印刷"));
        result = 0;
        break;
      }
    }
    const bool ok = McvScale().McvDlgOK != 0;
    if (ok) {
      const QString& dest = Prog().PrnDest;
      if (dest == u"PRN" || dest == u"DSP") {
        result = outputPass(path, first, last, QString(), prn) ? -1 : 0;
      } else if (dest == u"DXF") {
        const std::optional<QString> chosen = McvDxfFileDialog(IMcv_Pages(first, last));
        // Without a chosen file nothing is drawn, the earlier result stays and the dialog comes up
        // again.
        if (chosen) result = outputPass(path, first, last, *chosen, prn) ? -1 : 0;
      }
    }
    if (!ok) break;
  }
  return result;
}
