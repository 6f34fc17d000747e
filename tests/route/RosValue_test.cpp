#include "route/RosValue.h"

#include "route/common/Format.h"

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

TEST(RosValue, NumbersBeyondTheRangeOfTheirFieldsAreToldApart) {
  // Val reads a number beyond a double as 0, and ToWhole holds a number beyond a whole
  // field as its bound: the reader refuses both. A number can lie beyond a double only with
  // an exponent or some 300 characters; every other text is passed over by its bits.
  const QString digits400 = u'1' + QString(399, u'0');
  const QString tiny = u"0."_qs + QString(400, u'0') + u'1';
  struct Case {
    QString text;
    bool beyondDouble;
    std::optional<Integer> integer;
    std::optional<Byte> byte;
  } cases[] = {
      {u""_qs, false, 0, 0},
      {u"12.50"_qs, false, 12, 12},
      {u" 7x"_qs, false, 7, 7},
      {u"abc"_qs, false, 0, 0},
      {u"x1e400"_qs, false, 0, 0}, // no leading number: 0, as Val reads it
      {u"1e400"_qs, true, std::nullopt, std::nullopt},
      {u"-1E+400"_qs, true, std::nullopt, std::nullopt},
      {u"1d400"_qs, true, std::nullopt, std::nullopt},
      {u"1 e 400"_qs, true, std::nullopt, std::nullopt}, // blanks are passed over
      {u"1e-400"_qs, true, std::nullopt, std::nullopt},
      {digits400, true, std::nullopt, std::nullopt},
      {u'-' + digits400, true, std::nullopt, std::nullopt},
      {tiny, true, std::nullopt, std::nullopt},
      {QString(300, u'9'), false, std::nullopt, std::nullopt},
      {u"1e308"_qs, false, std::nullopt, std::nullopt},
      {u"32767.4"_qs, false, 32767, std::nullopt},
      {u"32767.5"_qs, false, std::nullopt, std::nullopt}, // rounds to 32768
      {u"-32768"_qs, false, -32768, std::nullopt},
      {u"255"_qs, false, 255, 255},
      {u"256"_qs, false, 256, std::nullopt},
      {u"-0.4"_qs, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(30).toStdString());
    EXPECT_EQ(BeyondDouble(c.text), c.beyondDouble);
    bool outOfRange = false;
    Val(c.text, &outOfRange);
    EXPECT_EQ(outOfRange, c.beyondDouble);
    EXPECT_EQ(WholeValue<Integer>(c.text), c.integer);
    EXPECT_EQ(WholeValue<Byte>(c.text), c.byte);
  }
  EXPECT_EQ(WholeValue<Long>(u"2147483647"), 2147483647);
  EXPECT_EQ(WholeValue<Long>(u"1e39"), std::nullopt);
  bool beyond = false;
  EXPECT_EQ(NumericValue(u" 1e400 ", &beyond), 0.0);
  EXPECT_TRUE(beyond);
}

TEST(RosValue, TextsOfNumbersThatAreNotFiniteAreToldApart) {
  // A whole text that strtod reads as a number that is not finite is refused like a number
  // beyond a double; Val reads it as 0. Other letters, also those that only begin like such a
  // number, stay what they were: no number.
  struct Case {
    const char16_t* text;
    bool notFinite;
  } cases[] = {
      {u"nan", true},   {u"-nan", true},  {u"NaN(1)", true}, {u"inf", true},   {u"+INF", true},
      {u" -Infinity", true}, {u"- inf", true}, {u"inf ", true}, {u"NAN(x_1)", true}, {u"info", false},
      {u"Infinite", false}, {u"nano", false}, {u"inf3", false}, {u"nan(", false}, {u"nan(-)", false},
      {u"n", false},    {u"in", false},
      {u"abc", false},  {u"1nan", false}, {u"x inf", false}, {u"+-inf", false}, {u"12.5", false},
  };
  for (const Case& c : cases) {
    const QStringView text(c.text);
    SCOPED_TRACE(text.toString().toStdString());
    EXPECT_EQ(BeyondDouble(text), c.notFinite);
    EXPECT_EQ(WholeValue<Integer>(text).has_value(), !c.notFinite);
    EXPECT_EQ(FloatingValue<double>(text).has_value(), !c.notFinite);
    Integer field = 7;
    EXPECT_EQ(StoreWholeText(field, text), !c.notFinite);
  }
}
