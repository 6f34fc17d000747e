#include "route/ValueText.h"

#include <gtest/gtest.h>
#include <utility>

TEST(ValueText, KeepsEveryTextAsGivenThroughCopiesAndMoves) {
  // Short figures sit inside, longer and Japanese texts beside: all read back the same.
  const char16_t* texts[] = {u"", u"1", u"12.50", u"-0", u"1e-05", u" 12345.678 ", u"123456789012",
                             u"面積", u"1,5", u"12345678901234567890.5"};
  for (const char16_t* t : texts) {
    const QString text = QString::fromUtf16(t);
    ValueText v(text);
    EXPECT_EQ(v.toString(), text);
    EXPECT_EQ(v.view(), QStringView(text));
    EXPECT_EQ(v.isEmpty(), text.isEmpty());
    ValueText copy = v;
    EXPECT_EQ(copy, v);
    ValueText moved = std::move(copy);
    EXPECT_EQ(moved, text);
    EXPECT_TRUE(copy.isEmpty());
    copy = moved;
    moved = ValueText(QStringLiteral("7"));
    EXPECT_EQ(copy, text);
    EXPECT_EQ(moved, "7");
  }
  EXPECT_TRUE(ValueText().toString().isNull());
  EXPECT_NE(ValueText("12.5"), ValueText("12.50"));
}
