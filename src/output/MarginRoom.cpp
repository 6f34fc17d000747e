#include "output/MarginRoom.h"

#include "output/PrnLayer.h"
#include "route/common/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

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

std::optional<double> MarginLimit(double edge, double reach) {
  if (reach > edge) return std::nullopt;
  return std::max(0.0, tenthsBelow(TwipToMm(edge - reach)));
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

QRectF PrintablePage(Integer paperSize, PaperOrient orient) {
  PrintControl probe;
  probe.setOrientation(orient);
  probe.setPapersize(paperSize);
  return probe.PrintableRect();
}

MarginHooks& MarginHook() {
  static MarginHooks hooks;
  return hooks;
}

MarginLimits MarginsRefused(const QString& hyomode, const RosData& ros, const SheetPage& page) {
  using Limits = std::function<MarginLimits(const RosData&, const SheetPage&)> MarginHooks::*;
  static const std::pair<const char*, Limits> kinds[] = {
      {"DOR", &MarginHooks::Dor},   {"DRS", &MarginHooks::Drs},   {"DSK", &MarginHooks::Dsk},
      {"MCV", &MarginHooks::Mcv},   {"ZLT", &MarginHooks::Zlt},   {"JSK", &MarginHooks::Jsk},
      {"JDOR", &MarginHooks::Jdor}, {"I_KEI", &MarginHooks::IKei}, {"I_MCV", &MarginHooks::IMcv}};
  const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                 [&](const auto& k) { return hyomode == QLatin1String(k.first); });
  if (kind == std::end(kinds) || !(MarginHook().*kind->second)) return {};
  const MarginLimits room = (MarginHook().*kind->second)(ros, page);
  MarginLimits refused;
  // A margin typed as the largest is that margin, whatever a float makes of its last digit.
  const auto above = [](float margin, const std::optional<double>& limit) {
    return limit && margin > *limit + 1e-4;
  };
  if (above(page.TOPMAR, room.top)) refused.top = room.top;
  if (above(page.LFTMAR, room.left)) refused.left = room.left;
  return refused;
}
