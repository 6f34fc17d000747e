/*
 * Draws the movement mass curve page by page and then offers the balance-line table. IMcv_Prn
 * checks the scales, stuck stations and margins before it starts a document, runs HeikouCalc for
 * the blocks beside the curve, and refuses the run if a figure is not finite. Then McvWalk drives
 * IMcvPages, which draws each station as it comes and keeps the band texts and station range until
 * the page ends. The pass works on shared program state: the route, the style record, the
 * confirmed scale and Heikou().
 */
#include "sheets/movement/IMcvPrn.h"

#include "movement/IdoAuto.h"
#include "movement/IdoState.h"
#include "movement/balance/HeikouCalc.h"
#include "movement/balance/McalSheet.h"
#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"
#include "route/common/WaitSec.h"
#include "sheets/masscurve/McvBand.h"
#include "sheets/masscurve/McvDoc.h"
#include "sheets/masscurve/McvPlotter.h"
#include "sheets/masscurve/McvWalk.h"
#include "sheets/movement/IMcvLines.h"
#include "sheets/movement/IMcvOutput.h"
#include "sheets/movement/IMcvPoints.h"
#include "volume/VolDoc.h"
#include "volume/VolFit.h"

#include <optional>

namespace {

bool dxfMode() { return Prog().PrnDest == u"DXF"; }

// The stations of the pages: their ticks, points (the curve's cumulative balance) and band
// texts, and at the end of each page the band, the axes and the balance lines that meet it.
class IMcvPages : public McvWalkHandler {
public:
  IMcvPages(const RosData& ros, const IMcvStyleRec& s, const IMcvPageGeom& g, const BalanceCurve& curve,
            const std::vector<IMcvLineRec>& lines, const McvDoc& doc, Long first)
      : ros_(ros), s_(s), g_(g), frame_(IMcv_Frame(s, g)), curve_(curve), lines_(lines), doc_(doc),
        pageFirst_(first), dor_(Integer(ros.DORRUD * 10 + ros.DORKETA)),
        sok_(Integer(40 + ros.SOKKETA)), marker_{g.plotType, g.half} {}

  bool cancelled() override { return VolDoc_Cancelled(); }

  void passOver(Long, double d) override { addKyori(d); }

  bool place(Long i, double offset, double d, bool restart, bool pointDrawn) override {
    const double rui = curve_.V(i);
    const double x = g_.IMcvStartX + offset;
    // A smaller y lies higher on the page, so a positive balance is subtracted: 5 at a McvYScale
    // of 200 gives 5 * 1000 / 200 = 25 above the zero line.
    const double y = g_.IMcvZeroY - RoundByMode(rui * 1000 * (1 / McvScale().McvYScale), dor_);
    McvStationTicks(s_, x, g_.frameBottom, g_.IMcvOrgY, g_.IMcvZeroY);
    SetLineStyle(0);
    pointDrawn = marker_.draw(x, y, pointDrawn);
    // On a restart the added distance goes back to the value saved at the last station placed,
    // dropping what passOver has added since: saved at 100 and grown to 120, it is 100 again.
    if (restart) {
      kyori_ = savedKyori_;
    } else {
      addKyori(d);
      savedKyori_ = kyori_;
    }
    lastDrawn_ = i;
    const SokRec& sok = ros_.SokData[std::size_t(i)];
    labels_.push_back({x, SokName_Make(ros_, sok.NAME1, sok.NAME2), FmtNum(RoundByMode(kyori_, sok_), ros_.SOKKETA),
                       FmtNum(RoundByMode(rui, dor_), ros_.DORKETA)});
    return pointDrawn;
  }

  // Closes a full page while the data for it is still held; page_ is raised first because
  // McvDocNextPage is given the number of the page to come.
  bool pageEnd() override {
    IMcv_Jiku(s_, g_);
    ++page_;
    McvDrawLabels(s_, frame_, labels_);
    IMcv_DrawLines(lines_, curve_, pageFirst_, lastDrawn_, ros_, s_, g_);
    // The last station drawn is repeated at the start of the next page, so the balance lines of
    // that page are taken from it on.
    pageFirst_ = lastDrawn_;
    return McvDocNextPage(doc_, page_, s_.FONTNOMALSIZE * g_.IMcvFontRate);
  }

  // The last page: its band, axes and balance lines when a station was drawn on it.
  void lastPage(bool pointDrawn) {
    if (dxfMode())
      SetFontClass(QStringLiteral("NORMAL"));
    else
      PrnTarget().FontSize = s_.FONTNOMALSIZE * g_.IMcvFontRate;
    // With no station on the page there is nothing to close, and page_ stays as it is, so the page
    // is not counted.
    if (!pointDrawn) return;
    McvDrawLabels(s_, frame_, labels_);
    IMcv_Jiku(s_, g_);
    IMcv_DrawLines(lines_, curve_, pageFirst_, lastDrawn_, ros_, s_, g_);
    ++page_;
  }

  Long page() const { return page_; }

private:
  void addKyori(double d) { kyori_ = RoundByMode(kyori_ + RoundByMode(d, 48), sok_); }

  // References, not copies: the style, geometry, curve, lines and document must outlive the walk,
  // as the locals of IMcv_Prn do.
  const RosData& ros_;
  const IMcvStyleRec& s_;
  const IMcvPageGeom& g_;
  const McvFrame frame_;
  const BalanceCurve& curve_;
  const std::vector<IMcvLineRec>& lines_;
  const McvDoc& doc_;
  Long pageFirst_, lastDrawn_ = -1;
  const Integer dor_, sok_;
  McvMarker marker_;
  std::vector<McvLabel> labels_;
  double kyori_ = 0, savedKyori_ = -1;
  // One more than the number of pages closed: after the third page closes it is 4, and IMcv_Prn
  // takes 1 off for the page count.
  Long page_ = 1;
};

// Whether the run offers the balance-line table after the curve.
bool tableOffered(const RosData& ros) { return Heikou().McalAreaCnt > 0 && ros.IMACV_PRN.MVCALON != 0; }

// Why the run is refused before its first page is put out: a figure that is not a finite
// number in the blocks beside the curve (drawn since `blocks`) or in the table it offers.
std::optional<QString> refusal(const RosData& ros, FigureMark blocks) {
  if (std::optional<QString> refused = FigureRefusal(blocks)) return refused;
  if (tableOffered(ros)) return Mcal_Refusal(ros);
  return std::nullopt;
}

// Offers the balance-line table; a DXF run previews it.
void offerTable(const RosData& ros) {
  if (!tableOffered(ros)) return;
  if (MsgBox(QStringLiteral("引き続き、平衡線計算表を出力します\n"), MsgIcon::Information, MsgButtons::OkCancel,
             QStringLiteral("平衡線計算表出力")) != MsgAnswer::Ok)
    return;
  QString& dest = Prog().PrnDest;
  const bool dxf = dest == u"DXF";
  // PrnDest is switched for the table alone and must be put back: IMcv_Prn tests it again
  // afterwards to finish the DXF document.
  if (dxf) dest = QStringLiteral("DSP");
  Mcal_PrintDoc(ros);
  if (dxf) dest = QStringLiteral("DXF");
}

} // namespace

// Geometry and walk are set up as in IMcv_Prn; change both together, or the count no longer
// matches the pages drawn.
Long IMcv_Pages(Long first, Long last) {
  const RosData& ros = Ros();
  const IMcvPageGeom g = IMcv_Geometry(IMcvStyle(), McvScale(), ros.IDO_PRN.PLOTTYPE, ros.IDO_PRN.PLOTWIDTH);
  return McvPageCount(ros, McvScaleWalk(ros, first, last, IMcvStyle().DHEIGHT), g.plotType);
}

Integer IMcv_Prn(Long first, Long last, const QString& file) {
  const RosData& ros = Ros();
  const IdoState& st = Ido();
  ProgState& prog = Prog();
  IMcvStyleRec& s = IMcvStyle();
  const McvScaleState& sc = McvScale();
  prog.PrnSokSt = first;
  prog.PrnSokEd = last;
  // The dialog confirms only positive scales and a lowest value of 0 or below.
  if (!(sc.McvXScale > 0) || !(sc.McvYScale > 0) || !(sc.McvPitch > 0) || sc.McvScaleBottom > 0) return -1;
  const IMcvPageGeom g = IMcv_Geometry(s, sc, ros.IDO_PRN.PLOTTYPE, ros.IDO_PRN.PLOTWIDTH);
  const McvWalkSetup setup = McvScaleWalk(ros, first, last, IMcvStyle().DHEIGHT);
  // 0 means that no station is stuck. The document has not been started yet, so this return has
  // nothing to abandon.
  if (const Long stuck = McvStuckStation(ros, setup, g.plotType)) {
    McvStuckMessage(ros, stuck, QStringLiteral("印刷"));
    return -1;
  }
  const ImacvPrn& prn = ros.IMACV_PRN;
  if (!dxfMode() && !VolDoc_WithinLimits(IMcv_MarginLimits(ros, PageOf(prn)), prn.TOPMAR, prn.LFTMAR)) return -1;
  VolDoc_PageState(1);
  // The style record is shared between runs and takes XSTRT back from the blocks below, so a run
  // has to begin from the initial value.
  s.XSTRT = IMcvXstrtInit();
  McvDoc doc{file, {}};
  if (!McvDocStart(doc, s.STYLENAME, s.PAPERNAME, ros.IMACV_PRN.PAPERSIZE, s.FONTNOMALSIZE * g.IMcvFontRate))
    return -1;
  Prn().PrnOffsetX = ros.IMACV_PRN.LFTMAR;
  Prn().PrnOffsetY = ros.IMACV_PRN.TOPMAR;
  PrevPageInit();

  HeikouBlockStyle block = IMcvBlockStyle(s, g.IMcvOrgX, g.IMcvOrgY, g.IMcvFontRate);
  // The mark is taken before HeikouCalc draws, since refusal looks at the figures drawn from the
  // mark on.
  const FigureMark blocks = FigureWatch();
  HeikouCalc(ros, st, IdoKyoriSwitches(prog, QStringLiteral("移動ﾏｽｶｰﾌﾞ")), first, last, block);
  s.XSTRT = block.XSTRT;
  if (const std::optional<QString> refused = refusal(ros, blocks)) {
    // The document has been started by now, so it is abandoned before the message is shown.
    McvDocAbandon();
    MsgBox(*refused, MsgIcon::Critical, MsgButtons::Ok, prog.AppTitle);
    return -1;
  }
  const BalanceCurve curve = IMcv_Points(ros, st, first, last);
  const std::vector<IMcvLineRec> lines =
      IMcv_LinePrep(curve, Heikou(), ros.IDO_PRN.HEIKO1DS, ros.IDO_PRN.HEIKO2DS, DoEvents);

  SetLineStyle(0); // the first ticks come before the first marker sets it
  IMcvPages pages(ros, s, g, curve, lines, doc, first);
  const McvWalkResult r = McvWalk(ros, setup, pages);
  if (r.status == McvWalkResult::Stopped) { // the next page's DXF file could not be opened
    McvDxfFailed();
    return -1;
  }
  const bool cancelled = r.status == McvWalkResult::Cancelled;
  if (!cancelled) pages.lastPage(r.pointDrawn);
  const Long pageCount = pages.page() - 1;
  if (dxfMode() || cancelled)
    CallHook(Hooks().ShowState, QString());
  else if (!doc.paperKnown ||
           VolDoc_MarginsFit(ros.IMACV_PRN.TOPMAR, ros.IMACV_PRN.LFTMAR, McvLaidOutPaper(s, ros.IMACV_PRN.PAPERSIZE)))
    VolDoc_End(pageCount);
  else
    return -1;
  offerTable(ros);
  if (dxfMode()) McvDxfFinish(doc);
  return -1;
}

MarginLimits IMcv_MarginLimits(const RosData& ros, const SheetPage& page) {
  IMcvStyleRec st;
  // Reads into a local record, so asking for the limits leaves the style of the current run alone.
  if (Prog().UsePlotter != 0 || !McvReadLayout(StylePath(page.PFILE), st)) return {};
  const IMcvPageGeom g = IMcv_Geometry(st, McvScale(), ros.IDO_PRN.PLOTTYPE, ros.IDO_PRN.PLOTWIDTH);
  return McvFrameLimits(st, IMcv_Frame(st, g), page.PAPERSIZE, st.FONTNOMALSIZE * g.IMcvFontRate);
}

void IMcv_Install() {
  Sheets().IMcv_Out = [](Long& first, Long& last, const QString&) { return IMcv_OutRun(first, last, IMcv_Prn); };
  MarginHook().IMcv = IMcv_MarginLimits;
}
