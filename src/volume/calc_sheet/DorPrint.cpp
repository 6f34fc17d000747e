/*
 * Runs a printed layout as a document and supplies what its pages have in common. Dor_PrintDoc
 * reads the style, then hands VolDoc_Fit a description of how far the page can shrink (dorFit) and
 * a function that draws the document for a given fit (dorDraw). Each call of that function builds
 * its own DorCalc and pages object and lets DorPages::run drive them. Dor_MarginLimits passes the
 * same two pieces on to find the margins, so both judge a layout alike.
 */
#include "volume/calc_sheet/DorPrint.h"

#include "volume/VolDoc.h"
#include "volume/VolFit.h"
#include "volume/calc_sheet/Yoshiki.h"

#include "output/PaperSize.h"
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/common/Files.h"
#include "route/UiYield.h"
#include "route/common/Dialogs.h"
#include "route/common/Figures.h"
#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "route/common/Rounding.h"

#include <cmath>

namespace {

const QString kCaption = QStringLiteral("印刷");

void styleError(const QString& text) { MsgBox(text, MsgIcon::Exclamation, MsgButtons::Ok, kCaption); }

} // namespace

DorPrintPages::DorPrintPages(DorCalc& c, const DorPara& p)
    : DorPages(c, p.SOKPERPAGE), ros(c.ros), prn(c.ros.DOR_PRN), para(p), method1(c.ros.KEIHOU == 1),
      reachOnly(PrnTarget().ReachOnly()) {}

bool DorPrintPages::wholeHead() {
  // Group starts are at least 1, so the initial headGroup_ of 0 matches none and the first page of
  // each group gets its whole head.
  if (reachOnly && headGroup_ == calc.groupStart) return false;
  headGroup_ = calc.groupStart;
  return true;
}

bool DorPrintPages::next() {
  UiYield();
  // Read after the yield, so that an abort raised during it stops the walk before this station is
  // computed.
  cancelled = PrintOut().ExitPrintOut != 0;
  return !cancelled;
}

void DorPrintPages::pageEnd(bool, bool more) {
  if (!reachOnly || !ruled_) pageRules();
  ruled_ = true;
  if (!more) return;
  PrnTarget().NewPage();
  PrevPageInit();
  // pageHead has already raised page, so this is the number of the page about to begin.
  VolDoc_PageState(page);
}

void DorPrintPages::fontSize(float size) const { PrnTarget().FontSize = size * ratio; }

QString DorPrintPages::title() const {
  bool area = false, slope = false, base = false;
  const Integer n = calc.columns();
  for (Integer col = 1; col <= n && !(area && slope && base); ++col) {
    const DorCell& c = calc.cell(col);
    if (c.item < 1) continue;
    if (c.shu == ShuSlope) slope = true;
    else if (c.shu == ShuBase) base = true;
    else if (c.shu == ShuCut || c.shu == ShuFill || c.deduct) area = true;
  }
  // Entries by the kinds found: area 1, slope 2, base 3, area with slope 4, area with base 5,
  // slope with base 6, all three 7. A group of one cut item and one base item takes HEAD[5].
  const int entry = area ? (slope ? (base ? 7 : 4) : (base ? 5 : 1)) : slope ? (base ? 6 : 2) : base ? 3 : 0;
  return entry ? prn.HEAD[entry] : QString();
}

QString DorPrintPages::rangeName(Long s) const {
  const SokRec& st = ros.SokData[s];
  QString name = SokName_Make(ros, st.NAME1, st.NAME2);
  if (st.NAME1 != QStringLiteral("+")) return name;
  const Long a = ros.AUTOSKMIDX;
  const QString prefix = a >= 1 && a < static_cast<Long>(ros.SkmData.size()) ? ros.SkmData[a].SNAME : QString();
  // Goes back past the start of the printed range if need be, down to station 1; when no name
  // matches, the plus station's name stands alone.
  for (Long i = s; i >= 1; --i) {
    const SokRec& before = ros.SokData[i];
    if (before.NAME1 == prefix) return SokName_Make(ros, before.NAME1, before.NAME2) + name;
  }
  return name;
}

bool DorPrintPages::nameLine(float upper, float& y) const {
  if (prn.SOKUPDOWN == 1 || prn.SOKUPDOWN == 3) y = upper;
  else if (prn.SOKUPDOWN == 2 || prn.SOKUPDOWN == 4) y = upper + 1;
  else return false;
  return true;
}

bool DorPrintPages::valueLine(Integer j, float upper, float& y) const {
  const Integer line = prn.KOUUPDOWN[j];
  if (line != 1 && line != 2) return false;
  y = upper + line - 1;
  return true;
}

void DorPrintPages::stationName(float x, float upper, float yOffset) const {
  const Integer mode = prn.SOKUPDOWN;
  // Modes 3 and 4 treat a plus station apart. PLSPLS 0 puts the numbered name on the upper line
  // and the station's own on the lower, whichever the mode; PLSPLS 1 joins both on the mode's
  // line; another PLSPLS prints no name.
  if ((mode == 3 || mode == 4) && calc.plusStation()) {
    if (para.PLSPLS == 0) {
      PrnText(x, upper + yOffset, calc.numbered);
      PrnText(x, upper + 1 + yOffset, calc.name);
    } else if (para.PLSPLS == 1) {
      PrnText(x, (mode == 3 ? upper : upper + 1) + yOffset, calc.numbered.trimmed() + calc.name);
    }
    return;
  }
  float y = 0;
  if (nameLine(upper, y)) PrnText(x, y + yOffset, calc.name);
}

void DorPrintPages::forValues(
    float upper, const std::function<void(Integer col, const DorCell& c, Integer j, float y)>& draw) const {
  calc.forPrinted([&](Integer col, const DorCell& c, Integer j) {
    float line = 0;
    if (valueLine(j, upper, line)) draw(col, c, j, line + para.SLDTOP);
  });
}

void DorPrintPages::right(float x, float y, const QString& text) const {
  if (!text.isEmpty()) PrnTextRight(x, y, text);
}

QString DorPrintPages::zero(const QString& formatted, const QString& bar) const {
  if (prn.ZEROMODE == 1) return {};
  if (prn.ZEROMODE == 2) return bar;
  return formatted;
}

QString DorPrintPages::distanceText() const {
  // A 0 at the first station is printed as a number whatever ZEROMODE says; later zeros follow
  // ZEROMODE.
  if (calc.s != calc.first && calc.d == 0) return zero(FmtNum(0, ros.SOKKETA), para.SOKKYOBAR);
  return FmtNum(calc.d, ros.SOKKETA);
}

QString DorPrintPages::averageDistanceText() const {
  const double a = calc.averageDistance;
  return a == 0 ? zero(FmtNum(0, ros.HEIKETA), para.HEIBAR) : FmtNum(a, ros.HEIKETA);
}

QString DorPrintPages::valueText(const DorCell& c, Integer j) const {
  if (!calc.shown(j, c.value[1], c.value[2])) return {};
  const double v = c.value[j];
  const auto format = [&](double x) {
    return ros.DANKKOU != 0 ? KouValFmt(ros, x, c.item) : FmtNum(x, ros.DANKETA);
  };
  // The unrounded value is tested, so one that only rounds to 0 does not get the ZEROMODE text.
  return v == 0 ? zero(format(0), para.DANBAR) : format(v);
}

QString DorPrintPages::averageText(const DorCell& c, Integer j) const {
  const QString zeroText = zero(FmtNum(0, ros.HEIKETA), para.HEIBAR);
  // An interval of length 0 is answered before calc.shown is asked, so a value set that calc.shown
  // would hide gets the zero text too.
  if (calc.d == 0) return zeroText;
  if (!calc.shown(j, c.average[1], c.average[2])) return {};
  return c.average[j] == 0 ? zeroText : FmtNum(c.average[j], ros.HEIKETA);
}

QString DorPrintPages::volumeText(const DorCell& c, Integer j) const {
  const QString zeroText = zero(FmtNum(0, ros.DORKETA), para.DORBAR);
  if (method1 && calc.d == 0 && !c.deduct) return zeroText;
  if (!calc.shown(j, c.volume[1], c.volume[2])) return {};
  return c.volume[j] == 0 ? zeroText : FmtNum(c.volume[j], ros.DORKETA);
}

void Dor_NumFix(float x, float columnWidth, float decimalWidth, float y, double value, Integer decimals,
                PrintControl* target) {
  if (!FigureFinite(value)) return; // the document is refused at its end
  PrintControl& vp = target ? *target : PrnTarget();
  const double integer = std::trunc(value);
  const QString whole = QString::number(integer == 0 ? 0.0 : integer, 'f', 0); // no "-0"
  // 12.346 with 2 decimals has the integer part 12 and the digits 1235: the width of 12 sets the
  // start, so 12 ends at the rule and 35 follows it.
  const double w = (columnWidth - decimalWidth) * Prn().PrnScaleX - vp.TextWidth(whole);
  const QString digits = decimals > 0
                             ? FmtNum(RoundByMode(value, static_cast<Integer>(40 + decimals)), decimals).remove(u'.')
                             : whole;
  PrnTextCell(x * Prn().PrnScaleX + w, y * Prn().PrnScaleY, digits, x * Prn().PrnScaleX,
              (x + columnWidth) * Prn().PrnScaleX, &vp);
}

namespace {

// Rows step two lines and item blocks one block: pages take fewer of either to make room for the
// margins, down to one station with its closing row and one item.
VolFit dorFit(const RosData& ros, const DorPara& para, const DorLayout& layout) {
  // Has to agree with the block width the pages lay out: StandardPages has an average column in
  // its blocks only for KEIHOU 1, RuledPages in either method.
  const double block = para.DANLENGTH + para.HEILENGTH + para.DORLENGTH -
                       (layout.ruled || ros.KEIHOU == 1 ? 0 : para.HEILENGTH);
  return {para.SOKPERPAGE, 2, 2, para.KOUPERPAGE, 1, block};
}

VolDraw dorDraw(const RosData& ros, const DorPara& para, const DorLayout& layout, Long first, Long last) {
  return [&ros, para, layout, first, last](const VolFit& f, float ratio) -> std::optional<Long> {
    // The fitted counts go into a copy, so that the next call starts again from the style's own
    // counts.
    DorPara fitted = para;
    fitted.SOKPERPAGE = Integer(f.rows);
    fitted.KOUPERPAGE = Integer(f.cols);
    DorCalc calc(ros, first, last, fitted.KOUPERPAGE);
    // The pages keep references to calc and fitted, so both are declared first and outlive them.
    std::unique_ptr<DorPrintPages> pages = layout.make(calc, fitted);
    pages->ratio = ratio;
    if (!pages->run()) {
      PrevVp().KillDoc(); // the status text keeps the page it reached
      return std::nullopt;
    }
    // page starts at 1 and each pageHead raises it, so this is the number of pages drawn.
    return pages->page - 1;
  };
}

} // namespace

Integer Dor_PrintDoc(const QString& path, Long first, Long last, const DorLayout& layout, bool statusFirst) {
  const RosData& ros = Ros();
  DorPara& para = DorParams();
  if (Dor_ReadPara(ros, path) != -1) {
    styleError(QStringLiteral("パラメータファイル読み込み時に異常が発生しました"));
    return 0;
  }
  // A page needs one item block and a station row besides its closing row.
  if (para.KOUPERPAGE < 1 || para.SOKPERPAGE < 2) {
    styleError(QStringLiteral("パラメータファイル ") + path + QStringLiteral(" に誤りがあります"));
    return 0;
  }
  if (!Dor_CanRun(ros)) return 0;
  const DorPrn& prn = ros.DOR_PRN;
  const bool printing = Prog().PrnDest == QStringLiteral("PRN");
  // pageEnd reports only the second page onward, so the first page's status has to be set here.
  if (printing || statusFirst) VolDoc_PageState(1);

  VolDoc_Fit(Dor_DocSetup(para, PageOf(prn)), Dor_MarginLimits(ros, PageOf(prn)), dorFit(ros, para, layout),
             dorDraw(ros, para, layout, first, last));
  return 0;
}

VolDocSetup Dor_DocSetup(const DorPara& p, const SheetPage& page) {
  return {page.PAPERSIZE, page.ORIENT, p.ORGPAPERSIZE, p.ORGORIENT, p.SCALE[0], p.SCALE[1], p.SCALE[2], p.SCALE[3],
          p.FONTNOMALSIZE, page.TOPMAR, page.LFTMAR};
}

MarginLimits Dor_MarginLimits(const RosData& ros, const SheetPage& page) {
  const QString path = StylePath(page.PFILE);
  Integer layout = 0;
  const std::optional<QString> calcNo = ReadParamValue(path, QStringLiteral("CALCNO"));
  // No limits are worked out when CALCNO is missing, is not an integer or lies outside 0 to 29.
  if (!calcNo || !StyleToInteger(*calcNo, layout) || layout < 0 || layout > 29) return {};
  if (layout >= 20) return Dor_YosikiLimits(ros, page);
  const std::optional<DorPara> p = Dor_StylePara(ros, path, layout);
  if (!p || p->KOUPERPAGE < 1 || p->SOKPERPAGE < 2) return {};
  const DorLayout drawn = layout <= 9 ? Dor_StandardLayout() : Dor_RuledLayout();
  // The limits are judged on stations 1 to SOKCNT, not on a range chosen for printing.
  return VolDoc_DrawnLimits(Dor_DocSetup(*p, page), dorFit(ros, *p, drawn), dorDraw(ros, *p, drawn, 1, ros.SOKCNT));
}
