#include "output/MarginRoom.h"

#include "output/PrnLayer.h"
#include "route/common/Dialogs.h"

#include <algorithm>
#include <cmath>

namespace {

QString millimetres(double v) { return QString::number(v, 'g', 7) + QStringLiteral(" mm"); }

QString sideText(const QString& name, float margin, double largest) {
  return name + u' ' + millimetres(double(margin)) +
         QStringLiteral(" では計算表が用紙の印刷できる範囲に収まりません。\n") + name + QStringLiteral("は ") +
         millimetres(largest) + QStringLiteral(" 以下にして下さい。");
}

// Whole tenths of a millimetre that stay clear of the edge: a hair below the exact figure is
// not yet a tenth more.
double tenthsBelow(double mm) { return std::floor(mm * 10 - 1e-4) / 10; }

} // namespace

MarginOverrun MarginOverrunOf(const PrintControl& vp, float top, float left) {
  const QRectF page = vp.PrintableRect();
  const QPointF reach = vp.Reach();
  // A drawing that reaches past the edge without margins is as its style lays it out: only
  // what the margin alone pushes over counts.
  const auto pushed = [](double past, float margin) {
    return past > 0 && past <= MmToTwip(margin) ? past : 0.0;
  };
  return {pushed(reach.x() - page.right(), left), pushed(reach.y() - page.bottom(), top)};
}

double LargestMargin(float margin, double over) {
  return std::max(0.0, tenthsBelow(double(margin) - TwipToMm(over)));
}

QString MarginRefusalText(float top, float left, const MarginLimits& largest) {
  QStringList lines;
  if (largest.top) lines << sideText(QStringLiteral("上ﾏｰｼﾞﾝ"), top, *largest.top);
  if (largest.left) lines << sideText(QStringLiteral("左ﾏｰｼﾞﾝ"), left, *largest.left);
  return lines.join(u'\n');
}

void MarginRefused(const MarginOverrun& over, float top, float left) {
  MarginLimits largest;
  if (over.bottom > 0) largest.top = LargestMargin(top, over.bottom);
  if (over.right > 0) largest.left = LargestMargin(left, over.right);
  MsgBox(MarginRefusalText(top, left, largest) +
             QStringLiteral("\n（ﾏｰｼﾞﾝは［計算表設定］の［帳票］で変更できます）"),
         MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("印刷"));
}
