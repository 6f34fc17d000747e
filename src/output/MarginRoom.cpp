/*
 * Tests whether a drawing with its margins stays on the printable page and words the refusal when
 * it does not. A drawn document is measured by MarginOverrunOf, whose twips the overrun form of
 * MarginRefused turns into limits in millimetres. Settings not yet drawn go through
 * MarginsRefused, which asks the hook of the sheet kind and keeps the limits the margins break.
 * Both paths meet in MarginLimits, which MarginRefusalText puts into words. A hook has to be set
 * before its kind is checked, since an empty one refuses nothing.
 */
#include "output/MarginRoom.h"

#include "output/PaperSize.h"
#include "output/PrevHost.h"
#include "output/Printers.h"
#include "output/PrnLayer.h"
#include "route/common/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// Seven significant digits hide the float's error: 12.3 held as 12.3000002 reads "12.3".
QString millimetres(double v) { return QString::number(v, 'g', 7) + QStringLiteral(" mm"); }

QString sideText(const QString& name, float margin, double limit, bool least) {
  return name + u' ' + millimetres(double(margin)) +
         QStringLiteral(" では計算表が用紙の印刷できる範囲に収まりません。\n") + name + QStringLiteral("は ") +
         millimetres(limit) + (least ? QStringLiteral(" 以上にして下さい。") : QStringLiteral(" 以下にして下さい。"));
}

QString paperText(const LaidOutPaper& p) {
  return QStringLiteral("用紙 ") + ProbePaperName(p.paper) +
         QStringLiteral(" では計算表が用紙の印刷できる範囲に収まりません。\nこの計算表は ") + p.layout +
         QStringLiteral(" の用紙にﾚｲｱｳﾄされています。");
}

// Whole tenths of a millimetre that stay clear of the edge: a hair below (above) the exact
// figure is not yet a tenth more (less).
double tenthsBelow(double mm) { return std::floor(mm * 10 - 1e-4) / 10; }
// An exact tenth also steps inward: 12.3 becomes 12.2 in tenthsBelow, and -5 becomes -4.9 here.
double tenthsAbove(double mm) { return std::ceil(mm * 10 + 1e-4) / 10; }

} // namespace

// Reach already includes the margins, so shifting it back by them gives the drawing as laid out,
// which decides whether the paper itself is too small. An empty reach has no overrun.
MarginOverrun MarginOverrunOf(const PrintControl& vp, float top, float left) {
  const QRectF page = vp.PrintableRect();
  const QRectF reach = vp.Reach();
  if (reach.isNull()) return {};
  const QRectF bare = reach.translated(-MmToTwip(left), -MmToTwip(top));
  const bool paper = PastPrintablePage(page, bare);
  // Otherwise the right and bottom count only where a margin pushes the drawing.
  const auto pushed = [paper](double past, float margin) { return past > 0 && (paper || margin > 0) ? past : 0.0; };
  // A negative margin answers for no more than its own length: at -2 mm (about 113 twips) a
  // drawing 120 twips past the edge counts 113, the rest being the pen's.
  const auto pulled = [paper](double past, float margin) {
    if (past <= 0) return 0.0;
    return paper ? past : margin < 0 ? std::min(past, MmToTwip(-margin)) : 0.0;
  };
  return {pushed(reach.right() - page.right(), left), pushed(reach.bottom() - page.bottom(), top),
          pulled(page.left() - reach.left(), left), pulled(page.top() - reach.top(), top), paper};
}

bool PastPrintablePage(const QRectF& page, const QRectF& bare) {
  // A sheet drawn with no print system at all (on its own, as its tests draw it) knows no paper.
  if (!Printers()) return false;
  // Without its margins a drawing spans the printable page, its pens a hair beyond the edges.
  const double h = kMarginHair;
  // Exactly 20 twips past an edge still passes; the test is strict on all four sides.
  return bare.left() < page.left() - h || bare.top() < page.top() - h || bare.right() > page.right() + h ||
         bare.bottom() > page.bottom() + h;
}

// Example: 30 mm with 567 twips over (10.001 mm) leaves 19.999 mm, so 19.9 is offered.
double LargestMargin(float margin, double over) {
  return std::max(0.0, tenthsBelow(double(margin) - TwipToMm(over)));
}

double LeastMargin(float margin, double over) { return std::min(0.0, tenthsAbove(double(margin) + TwipToMm(over))); }

// Example: an edge at 11000 and a reach of 10433 leave 567 twips, a limit of 10 mm.
double MarginLimit(double edge, double reach) { return std::max(0.0, tenthsBelow(TwipToMm(edge - reach))); }

double MarginLeast(double edge, double reach) { return std::min(0.0, tenthsAbove(TwipToMm(edge - reach))); }

MarginLimits MarginsOutside(const MarginLimits& limits, float top, float left) {
  MarginLimits out;
  // A margin typed as the limit is that margin, whatever a float makes of its last digit.
  const auto above = [](float margin, const std::optional<double>& limit) {
    // Without the tolerance a typed 12.3, slightly larger as a float, would be refused against a
    // limit of 12.3.
    return limit && margin > *limit + 1e-4;
  };
  const auto below = [](float margin, const std::optional<double>& limit) {
    return limit && margin < *limit - 1e-4;
  };
  if (above(top, limits.top)) out.top = limits.top;
  if (above(left, limits.left)) out.left = limits.left;
  if (below(top, limits.leastTop)) out.leastTop = limits.leastTop;
  if (below(left, limits.leastLeft)) out.leastLeft = limits.leastLeft;
  // Kept whatever the margins are, because no margin makes the drawing fit that paper.
  out.paper = limits.paper;
  return out;
}

// A refused paper replaces the lines of the sides, as changing margins would not help. With
// nothing refused the text is empty.
QString MarginRefusalText(float top, float left, const MarginLimits& refused) {
  if (refused.paper) return paperText(*refused.paper);
  QStringList lines;
  const QString upper = QStringLiteral("上ﾏｰｼﾞﾝ"), side = QStringLiteral("左ﾏｰｼﾞﾝ");
  if (refused.top) lines << sideText(upper, top, *refused.top, false);
  if (refused.leastTop) lines << sideText(upper, top, *refused.leastTop, true);
  if (refused.left) lines << sideText(side, left, *refused.left, false);
  if (refused.leastLeft) lines << sideText(side, left, *refused.leastLeft, true);
  return lines.join(u'\n');
}

namespace {
const QString kWherePaper = QStringLiteral("\n（計算表様式と用紙は［計算表設定］の［帳票］で変更できます）");

void refusedInPrint(const QString& text) { MsgBox(text, MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("印刷")); }
} // namespace

// Call it only with something refused: otherwise the box would show the closing hint alone.
void MarginRefused(float top, float left, const MarginLimits& refused) {
  refusedInPrint(MarginRefusalText(top, left, refused) +
                 (refused.paper ? kWherePaper : QStringLiteral("\n（ﾏｰｼﾞﾝは［計算表設定］の［帳票］で変更できます）")));
}

// Each early return lets the paper pass, so the box appears only when the current printer lists
// its sizes and this one is not among them. False means the user has already been told.
bool PaperOnPrinter(Integer paperSize) {
  const QString printer = CurrentPrinterName();
  if (printer.isEmpty() || IsPdfPrinter(printer) || !PaperPageSize(paperSize).isValid()) return true;
  if (PrevVp().Device() != printer) return true; // the plotter of a mass curve's run
  const QList<QPageSize> sizes = Printers()->PageSizes(printer);
  if (sizes.isEmpty() || PaperAmong(sizes, paperSize)) return true;
  refusedInPrint(QStringLiteral("用紙 ") + GetPaperName(paperSize).trimmed() + QStringLiteral(" はﾌﾟﾘﾝﾀ ") + printer +
                 QStringLiteral(" では使用出来ません。") + kWherePaper);
  return false;
}

// Sides without an overrun stay unset and so are not mentioned. Despite its name, `largest` also
// carries the least margins for the top and left edges.
void MarginRefused(const MarginOverrun& over, const LaidOutPaper& paper, float top, float left) {
  MarginLimits largest;
  if (over.paper) largest.paper = paper;
  if (over.bottom > 0) largest.top = LargestMargin(top, over.bottom);
  if (over.right > 0) largest.left = LargestMargin(left, over.right);
  if (over.top > 0) largest.leastTop = LeastMargin(top, over.top);
  if (over.left > 0) largest.leastLeft = LeastMargin(left, over.left);
  MarginRefused(top, left, largest);
}

QRectF PrintablePage(Integer paperSize, PaperOrient orient) {
  PrintControl probe;
  SetProbePaper(probe, paperSize, orient);
  return probe.PrintableRect();
}

// Created on the first call, so hooks can be set during static initialisation in any order.
MarginHooks& MarginHook() {
  static MarginHooks hooks;
  return hooks;
}

MarginLimits MarginsRefused(const QString& hyomode, const RosData& ros, const SheetPage& page) {
  using Limits = std::function<MarginLimits(const RosData&, const SheetPage&)> MarginHooks::*;
  static const std::pair<const char*, Limits> kinds[] = {
      {"DAT", &MarginHooks::Dat},   {"DOR", &MarginHooks::Dor},     {"DRS", &MarginHooks::Drs},
      {"DSK", &MarginHooks::Dsk},   {"MCV", &MarginHooks::Mcv},     {"ZLT", &MarginHooks::Zlt},
      {"JSK", &MarginHooks::Jsk},   {"JDOR", &MarginHooks::Jdor},   {"I_KEI", &MarginHooks::IKei},
      {"I_SYU", &MarginHooks::ISyu}, {"I_MCV", &MarginHooks::IMcv}};
  const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                 [&](const auto& k) { return hyomode == QLatin1String(k.first); });
  // An unknown kind and an unset hook both count as no limits; calling an empty std::function
  // would throw.
  if (kind == std::end(kinds) || !(MarginHook().*kind->second)) return {};
  return MarginsOutside((MarginHook().*kind->second)(ros, page), page.TOPMAR, page.LFTMAR);
}
