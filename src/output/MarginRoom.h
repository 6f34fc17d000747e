#pragma once
// The room the margins of the sheet settings leave a sheet on the printable page. The margins
// come on top of a layout that spans the printable page, so they push the drawing right and
// down: what they push past the page's right or bottom edge is what a sheet must give back,
// with fewer rows or columns per page, or else refuse the margin, naming the largest that fits.
#include "output/PrintControl.h"

#include <QString>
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

// The largest margins (millimetres) of the sides a drawing cannot give way on.
struct MarginLimits {
  std::optional<double> top, left;
};
// The words of refused margins, for each side with a largest margin: "上ﾏｰｼﾞﾝ 30 mm では
// 計算表が用紙の印刷できる範囲に収まりません。" and "上ﾏｰｼﾞﾝは 12.3 mm 以下にして下さい。"
// ("左ﾏｰｼﾞﾝ" for the left margin).
QString MarginRefusalText(float top, float left, const MarginLimits& largest);

// The refusal of a sheet being printed or previewed: the words above and where the margins are
// set, in a box (exclamation, caption "印刷").
void MarginRefused(const MarginOverrun& over, float top, float left);
