#pragma once
// The room the margins of the sheet settings leave a sheet on the printable page. The margins
// come on top of a layout that spans the printable page, so they push the drawing right and
// down (negative ones left and up): what they push past the page's right or bottom edge is what
// a sheet must give back, with fewer rows or columns per page, or else refuse the margin, naming
// the largest that fits; what they push past its left or top edge is refused, naming the least.
// The sheets tell their limits (MarginHooks) to the sheet settings and to their own print alike.
#include "output/PrintControl.h"
#include "route/RosData.h"

#include <QString>
#include <functional>
#include <optional>

// Twips by which the margins push a drawing past the printable page's edges: positive margins
// past the right and bottom edges, negative ones past the left and top. 0 where it stays on the
// page. On the right and bottom a drawing a margin pushes over counts all it reaches past, also
// the pen's hair it may reach past without margins, so that a page that gives way comes back
// wholly within the edge; without a margin that hair is as the style lays it out (0). On the
// left and top a drawing that starts on the edge
// (its pen a hair beyond) is pushed off by the whole margin. A drawing past the printable page
// without its margins (PastPrintablePage) fits the paper at no margin: paper, with every side
// it reaches past.
struct MarginOverrun {
  double right = 0, bottom = 0, left = 0, top = 0;
  bool paper = false;
  bool any() const { return right > 0 || bottom > 0 || left > 0 || top > 0 || paper; }
};
// Twips a drawing without margins may reach past the printable page: half a broad pen.
constexpr double kMarginHair = 20;
// Whether a drawing reaching `bare` without margins lies past the printable page `page` by more
// than a pen's hair on any side: the printer cannot print it, or where the printable page reaches
// the paper's edge (a PDF file, a printer that prints to the edge, no printer) the paper has no
// room for it. Nothing beyond is printed, on any printer. With no print system at all (a sheet
// drawn on its own) no paper is known, and nothing is past it.
bool PastPrintablePage(const QRectF& page, const QRectF& bare);

// The overrun of the document drawn on `vp` (its Reach on its PrintableRect) with the top and
// left margins (millimetres) it was drawn with.
MarginOverrun MarginOverrunOf(const PrintControl& vp, float top, float left);

// The largest margin, in whole tenths of a millimetre and not below 0, that takes `over`
// twips back from `margin` millimetres; the least, in whole tenths and not above 0, that takes
// `over` twips back from a negative `margin`.
double LargestMargin(float margin, double over);
double LeastMargin(float margin, double over);

// The paper a drawing is laid out for, when the page's paper cannot hold it without margins.
struct LaidOutPaper {
  Integer paper = 0; // the page's paper code
  QString layout;    // the layout's paper and orientation, as "A3、297 x 420 mm 横"
};

// The margins (millimetres) a sheet can take: the largest of each side that cannot give way, and
// the least (0 or below) before its drawing is pushed off the page's top or left; none for a
// side without a limit. A drawing whose page cannot hold it at all names its paper instead.
struct MarginLimits {
  std::optional<double> top, left;           // the largest
  std::optional<double> leastTop, leastLeft; // the least
  std::optional<LaidOutPaper> paper;
  bool any() const { return top || left || leastTop || leastLeft || paper; }
};
// The limit of a side: the largest margin, in whole tenths of a millimetre, that keeps a
// drawing reaching `reach` twips without margins within `edge`; 0 when it reaches past already
// (a pen's hair, as a layout may: any margin would push it further).
double MarginLimit(double edge, double reach);
// The least margin, in whole tenths of a millimetre and not above 0, that keeps a drawing
// beginning at `reach` twips without margins within the top or left `edge`.
double MarginLeast(double edge, double reach);

// The limits a sheet's margins lie outside of: each side's margin above its largest or below
// its least, with that limit; the paper as it is.
MarginLimits MarginsOutside(const MarginLimits& limits, float top, float left);

// The words of refused limits: the paper ("用紙 A4、210 x 297 mm では計算表が用紙の印刷できる範囲に
// 収まりません。" and "この計算表は A3、297 x 420 mm 横 の用紙にﾚｲｱｳﾄされています。", a paper without a size
// of its own named by the size it has, ProbePaperName), or for each side
// "上ﾏｰｼﾞﾝ 30 mm では計算表が用紙の印刷できる範囲に収まりません。" and "上ﾏｰｼﾞﾝは 12.3 mm 以下にして
// 下さい。" ("… 0 mm 以上 …" for a least, "左ﾏｰｼﾞﾝ" for the left margin).
QString MarginRefusalText(float top, float left, const MarginLimits& refused);

// The refusal of a sheet being printed or previewed: the words above and where the margins,
// or the style and paper, are set, in a box (exclamation, caption "印刷").
void MarginRefused(float top, float left, const MarginLimits& refused);
// The refusal of the margins that pushed a drawing over by `over`, or of the paper it is laid
// out for when it does not fit the page's paper at all.
void MarginRefused(const MarginOverrun& over, const LaidOutPaper& paper, float top, float left);

// Whether the program's printer takes the paper of that code: a print queue whose driver does not
// define it would put the sheet on a paper of its own choosing. When it does not, a box (exclamation,
// caption "印刷") says so, naming the paper and the printer ("用紙 B5、182 x 257 mm はﾌﾟﾘﾝﾀ LP1 では
// 使用出来ません。") and where the paper is set, before anything is drawn. Any paper is taken by a PDF
// file, with no printer, while the printer's papers are not known (the print then says why), and on
// the plotter a mass curve's run prints on (whose paper the user sets); a code without a size of its
// own is the printer's own paper (PrinterPageSize).
bool PaperOnPrinter(Integer paperSize);

// The page settings of a sheet that decide its room.
struct SheetPage {
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 9, ORIENT = 2; // ORIENT 1 portrait, 2 landscape
  QString PFILE;
};
// The printable page (PrintControl::PrintableRect) of a paper code and orientation on the
// program's printer (SetProbePaper), in twips from the paper's corner.
QRectF PrintablePage(Integer paperSize, PaperOrient orient);

// A sheet's page settings as its print-settings block holds them.
template <typename Prn>
SheetPage PageOf(const Prn& p) {
  return {p.TOPMAR, p.LFTMAR, p.PAPERSIZE, p.ORIENT, p.PFILE};
}

// The limits of each sheet for its page settings on the route, whatever its pages can give way
// to; filled by the sheets. An empty one limits nothing.
struct MarginHooks {
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Dat;  // ﾃﾞｰﾀﾘｽﾄ
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Dor;  // 土量計算表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Drs;  // 土量集計表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Dsk;  // 土積計算表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Mcv;  // ﾏｽｶｰﾌﾞ
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Zlt;  // 座標ﾘｽﾄ
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Jsk;  // 重心計算表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Jdor; // 重心土量計算表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> IKei; // 移動計算表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> ISyu; // 移動集計表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> IMcv; // 移動ﾏｽｶｰﾌﾞ
};
MarginHooks& MarginHook();

// The limits of the sheet kind (`Hyomode`) on the route that the margins of the page settings
// lie outside of (MarginsOutside); none refused when the margins fit.
MarginLimits MarginsRefused(const QString& hyomode, const RosData& ros, const SheetPage& page);
