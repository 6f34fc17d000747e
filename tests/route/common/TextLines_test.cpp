#include "route/common/TextLines.h"

#include <gtest/gtest.h>

TEST(TextLines, SplitsAtEveryKindOfLineEnding) {
  const struct {
    const char16_t* text;
    QStringList lines;
  } cases[] = {
      {u"", {}},
      {u"a", {"a"}},
      {u"a\r\nb\r\n", {"a", "b"}},
      {u"a\rb\nc", {"a", "b", "c"}},
      {u"\r\n\r\nx\n\n", {"", "", "x", ""}},
      {u"a\n\rb", {"a", "", "b"}},
      {u"a\r", {"a"}},
      {u"a\r\r\n", {"a", ""}},
  };
  for (const auto& c : cases) {
    QStringList lines;
    EXPECT_TRUE(ForEachLine(QStringView(c.text), [&](QStringView line) {
      lines << line.toString();
      return true;
    }));
    EXPECT_EQ(lines, c.lines) << QString::fromUtf16(c.text).toStdString();
  }
  int calls = 0;
  EXPECT_FALSE(ForEachLine(u"a\nb\nc", [&](QStringView) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
}
