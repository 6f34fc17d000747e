#pragma once
// The room the margins of the sheet settings leave a sheet on the printable page. The margins
// come on top of a layout that spans the printable page, so they push the drawing right and
// down: what they push past the page's right or bottom edge is what a sheet must give back,
// with fewer rows or columns per page, or else refuse the margin, naming the largest that fits.
// The sheets that cannot give way tell the sheet settings their limits (MarginHooks).
#include "output/PrintControl.h"
#include "route/RosData.h"

#include <QString>
#include <functional>
#include <optional>

// Twips by which the margins push a drawing past the printable page's right and bottom edges;
// 0 where it stays on the page, and 0 where it would reach past the edge without the margin
// too (a style, or a text, wider or longer than the page): that is as the style lays it out.
struct MarginOverrun {
  double right = 0, bottom = 0;
  bool any() const { return right > 0 || bottom > 0; }
};

// The overrun of the document drawn on `vp` (its Reach on its PrintableRect) with the top and
// left margins (millimetres) it was drawn with.
MarginOverrun MarginOverrunOf(const PrintControl& vp, float top, float left);

// The largest margin, in whole tenths of a millimetre and not below 0, that takes `over`
// twips back from `margin` millimetres.
double LargestMargin(float margin, double over);

// The largest margins (millimetres) a side of a sheet that cannot give way leaves; none for a
// side that gives way, or that reaches past the page without margins.
struct MarginLimits {
  std::optional<double> top, left;
};
// The limit of a side: the largest margin, in whole tenths of a millimetre, that keeps a
// drawing reaching `reach` twips without margins within `edge`; none when it reaches past.
std::optional<double> MarginLimit(double edge, double reach);

// The words of refused margins, for each side with a largest margin: "上ﾏｰｼﾞﾝ 30 mm では
// 計算表が用紙の印刷できる範囲に収まりません。" and "上ﾏｰｼﾞﾝは 12.3 mm 以下にして下さい。"
// ("左ﾏｰｼﾞﾝ" for the left margin).
QString MarginRefusalText(float top, float left, const MarginLimits& largest);

// The refusal of a sheet being printed or previewed: the words above and where the margins are
// set, in a box (exclamation, caption "印刷").
void MarginRefused(const MarginOverrun& over, float top, float left);

// The page settings of a sheet that decide its room.
struct SheetPage {
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 9, ORIENT = 2; // ORIENT 1 portrait, 2 landscape
  QString PFILE;
};
// The printable page (PrintControl::PrintableRect) of a paper code and orientation on the
// program's printer, in twips from the paper's corner.
QRectF PrintablePage(Integer paperSize, PaperOrient orient);

// The limits of each sheet that cannot give way, for its page settings on the route; filled
// by the sheets. An empty one limits nothing.
struct MarginHooks {
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Dor;  // 土量計算表 (its official forms)
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Drs;  // 土量集計表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Dsk;  // 土積計算表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Mcv;  // ﾏｽｶｰﾌﾞ
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Zlt;  // 座標ﾘｽﾄ
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Jsk;  // 重心計算表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> Jdor; // 重心土量計算表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> IKei; // 移動計算表
  std::function<MarginLimits(const RosData& ros, const SheetPage& page)> IMcv; // 移動ﾏｽｶｰﾌﾞ
};
MarginHooks& MarginHook();

// The margins of the page settings of the sheet kind (`Hyomode`) on the route that are above
// their limit, with the limit (the largest that fits); none refused when the margins fit.
MarginLimits MarginsRefused(const QString& hyomode, const RosData& ros, const SheetPage& page);
