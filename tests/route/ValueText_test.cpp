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

TEST(ValueText, AssignsTextsInPlaceAcrossTheInlineLimit) {
  // Nine characters sit inside, ten beside; each assignment replaces whatever was held.
  const char16_t* texts[] = {u"123456789", u"1234567890", u"", u"-1234.567", u"面積の値", u"12345.6789", u"7"};
  ValueText v;
  for (const char16_t* from : texts)
    for (const char16_t* to : texts) {
      v = QStringView(from);
      ASSERT_EQ(v.view(), QStringView(from));
      v = QStringView(to);
      EXPECT_EQ(v.view(), QStringView(to));
      v = QString::fromUtf16(from);
      EXPECT_EQ(v.toString(), QString::fromUtf16(from));
      v = v.view(); // a view of its own text
      EXPECT_EQ(v.view(), QStringView(from));
    }
  v = "12.5";
  EXPECT_EQ(v, "12.5");
}
