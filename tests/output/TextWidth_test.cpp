#include "output/PageRender.h"
#include "output/PrintControl.h"
#include "support/AddressSpaceLimit.h"

#include <gtest/gtest.h>

namespace {

// The widths the control gives are those of the shaped texts, for the sheets' fonts and the
// texts they print most (numbers, station names) as for any other text.
TEST(PrintControlTextWidth, MatchesTheShapedText) {
  PrintControl vp;
  const QString texts[] = {QStringLiteral("12345.678"), QStringLiteral("-0.005"), QStringLiteral("NO. 12+5.0"),
                           QStringLiteral("No.  1"), QStringLiteral("AVTo WAy"), QStringLiteral("土量計算表"),
                           QStringLiteral("NO.3+5.0ｶﾅ"), QStringLiteral("1,234.5 -7+1.0"), QString()};
  // The Windows fonts stand for fonts without kerning; "DejaVu Sans" kerns.
  for (const QString& font : {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("DejaVu Sans")}) {
    for (double size : {7.0, 9.0, 16.0}) {
      vp.FontName = font;
      vp.FontSize = size;
      const QFontMetricsF metrics = DocFontMetrics({font, size, false});
      for (const QString& t : texts) EXPECT_NEAR(vp.TextWidth(t), metrics.horizontalAdvance(t), 1e-6) << t.toStdString();
    }
  }
}

// Memory that runs out while the widths of shaped texts are kept (thousands of station names,
// the heap's free memory only in blocks of 2 KB) is thrown to the sheet, which stops and tells
// it: the process goes on, and the next measure, with memory, is the shaped text's width.
TEST(PrintControlTextWidth, MemoryThatRunsOutAsTheWidthsAreKeptIsThrownToTheSheet) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const QString font = QStringLiteral("ＭＳ 明朝");
  const auto name = [](int i) { return QStringLiteral("測点 No.%1").arg(i); };
  EXPECT_EQ(InChild([&] {
              PrintControl vp;
              vp.FontName = font;
              vp.FontSize = 9;
              vp.TextWidth(name(0));
              int outcome = 11;
              {
                HeapInBlocksLimit limit(std::size_t(2) << 10, 64);
                try {
                  for (int i = 1; i < 4000; ++i) vp.TextWidth(name(i));
                } catch (const std::bad_alloc&) {
                  outcome = 10;
                }
              }
              const QFontMetricsF metrics = DocFontMetrics({font, 9, false});
              for (int i : {1, 3999, 5000})
                if (std::abs(vp.TextWidth(name(i)) - metrics.horizontalAdvance(name(i))) > 1e-6) return 1;
              return outcome;
            }),
            "exit 10");
#endif
}

} // namespace
