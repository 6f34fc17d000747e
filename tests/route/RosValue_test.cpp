#include "route/RosValue.h"

#include <gtest/gtest.h>

TEST(RosValue, WholeNumbersReadAlikeWithAndWithoutOtherCharacters) {
  // Plain digits take a shorter way than numbers with signs, blanks or decimals: the same
  // values come out, clamped to the field's range.
  struct Case {
    const char16_t* text;
    Integer leading;
    std::optional<double> numeric;
  } cases[] = {
      {u"", 0, std::nullopt},
      {u"0", 0, 0},
      {u"007", 7, 7},
      {u" 7 ", 7, 7},
      {u"+7", 7, 7},
      {u"7x", 7, std::nullopt},
      {u"32767", 32767, 32767},
      {u"32768", 32767, 32768},
      {u"-32769", -32768, -32769},
      {u"999999999999999", 32767, 999999999999999.0},
      {u"9999999999999999", 32767, 9999999999999999.0},
      {u"2.5", 2, 2.5},
      {u"3.5", 4, 3.5},
  };
  for (const Case& c : cases) {
    const QStringView text(c.text);
    EXPECT_EQ(LeadingWhole<Integer>(text), c.leading) << text.toString().toStdString();
    EXPECT_EQ(NumericValue(text), c.numeric) << text.toString().toStdString();
  }
  EXPECT_EQ(LeadingWhole<Long>(u"123456789"), 123456789);
  EXPECT_EQ(LeadingWhole<Byte>(u"300"), 255);
}
