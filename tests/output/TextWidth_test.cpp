#include "output/PageRender.h"
#include "output/PrintControl.h"

#include <gtest/gtest.h>

namespace {

// The widths the control gives are those of the shaped texts, for the sheets' fonts and the
// texts they print most (numbers, station names) as for any other text.
TEST(PrintControlTextWidth, MatchesTheShapedText) {
  PrintControl vp;
  const QString texts[] = {QStringLiteral("12345.678"), QStringLiteral("-0.005"), QStringLiteral("NO. 12+5.0"),
                           QStringLiteral("No.  1"), QStringLiteral("AVTo WAy"), QStringLiteral("土量計算表"),
                           QStringLiteral("NO.3+5.0ｶﾅ"), QString()};
  for (const QString& font : {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック")}) {
    for (double size : {7.0, 9.0, 16.0}) {
      vp.FontName = font;
      vp.FontSize = size;
      const QFontMetricsF metrics = DocFontMetrics({font, size, false});
      for (const QString& t : texts) EXPECT_DOUBLE_EQ(vp.TextWidth(t), metrics.horizontalAdvance(t)) << t.toStdString();
    }
  }
}

} // namespace
