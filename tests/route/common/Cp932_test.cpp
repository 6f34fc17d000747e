#include "route/common/Cp932.h"

#include <QStringDecoder>
#include <algorithm>
#include <gtest/gtest.h>

TEST(Cp932, RoundTripsTextsOfTheRoute) {
  // Half-width katakana, NEC special characters and the digitizer makers' names.
  const char16_t* texts[] = {u"ｸﾛｿｲﾄﾞ終", u"Ⅱ", u"～", u"①", u"単ｶｰﾌﾞ始",
                             u"グラフテック", u"ワコム", u"武藤工業", u"ムトー", u"計測技研",
                             u"ＭＳ 明朝", u"NO.10+5.000"};
  for (const char16_t* t : texts) {
    QString text = QString::fromUtf16(t);
    QString bad;
    QByteArray bytes = toCp932(text, &bad);
    EXPECT_TRUE(bad.isEmpty()) << text.toStdString();
    EXPECT_EQ(fromCp932(bytes), text) << text.toStdString();
  }
  EXPECT_EQ(toCp932(QStringLiteral("ｸﾛｿｲﾄﾞ終")), QByteArray("\xB8\xDB\xBF\xB2\xC4\xDE\x8F\x49"));
  EXPECT_EQ(toCp932(QStringLiteral("Ⅱ")), QByteArray("\x87\x55"));
}

TEST(Cp932, MapsLinuxInputCharactersAsWindowsDoes) {
  struct Case { char16_t in; const char* bytes; } cases[] = {
      {0x301C, "\x81\x60"}, {0x2212, "\x81\x7C"}, {0x2016, "\x81\x61"}, {0x2014, "\x81\x5C"},
      {0x00A2, "\x81\x91"}, {0x00A3, "\x81\x92"}, {0x00AC, "\x81\xCA"}};
  for (const Case& c : cases) {
    QString bad;
    EXPECT_EQ(toCp932(QString(QChar(c.in)), &bad), QByteArray(c.bytes)) << int(c.in);
    EXPECT_TRUE(bad.isEmpty());
  }
}

TEST(Cp932, ReportsCharactersTheCodePageCannotHold) {
  QString bad;
  QByteArray bytes = toCp932(QString::fromUtf16(u"A\u00E9B\U0001F600C"), &bad);
  EXPECT_EQ(bytes, QByteArray("A?B?C"));
  EXPECT_EQ(bad, QString::fromUtf16(u"\u00E9\U0001F600"));
}

TEST(Cp932, NamesEachUnmappableCharacterOnce) {
  const QString yoshi = QString::fromUtf16(u"\U00020BB7");
  EXPECT_EQ(Cp932Unmappable(u"a"_qs + yoshi + u"漢\u00E9"_qs + yoshi + u"\u00E9"_qs), yoshi + u"\u00E9"_qs);
  EXPECT_EQ(Cp932Unmappable(u"漢字 ｶﾅ ～−"_qs), QString());
  EXPECT_EQ(Cp932Refusal(yoshi), u"「"_qs + yoshi + u"」はシフトJISで表せない文字のため使用できません"_qs);
}

TEST(Cp932, CountsBytes) {
  EXPECT_EQ(lenB(QStringLiteral("NO.1")), 4);
  EXPECT_EQ(lenB(QStringLiteral("ｸﾛｿｲﾄﾞ終")), 8);
  EXPECT_EQ(lenB(QStringLiteral("土量")), 4);
  EXPECT_EQ(lenB(QString()), 0);
}

TEST(Cp932, SplitsLinesOnEveryEnding) {
  EXPECT_EQ(splitLines(QStringLiteral("a\r\nb\nc\rd")), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(splitLines(QStringLiteral("a\r\n\r\n")), QStringList({"a", ""}));
  EXPECT_TRUE(splitLines(QString()).isEmpty());
}

TEST(Cp932, DecodesEveryByteAsTheConverterDoes) {
  // Plain runs skip the converter: every byte, and every lead byte before each kind of
  // second byte, inside and at the ends of runs longer and shorter than a word, and at each
  // place of a word. The decoding also tells whether the text holds a control character
  // other than a line end, found as it looks at the bytes.
  const QByteArray run = "NO.12,3.45,";
  QList<QByteArray> inputs;
  for (int b = 0; b < 256; ++b) {
    const QByteArray one(1, char(b));
    inputs << one << run + one << one + run << run + one + run + run;
    for (char next : {'\n', '\r', '\t', '@', 'A', '\x7F', '\x80', '\xA1', '\xFC', '\xFD', '\x1A'})
      inputs << run + one + QByteArray(1, next) + run << run + one + QByteArray(1, next);
    for (int at = 1; at <= 9; ++at) inputs << run.first(at) + one + "\r\n" + run;
  }
  inputs << QByteArray("\x8D\x80\x96\xDA" "1\r\n" "\xB8\xDB,\x82\xA0\x1C" "12345678\x7F") << QByteArray();
  const auto control = [](QChar c) { return (c < u' ' && c != u'\r' && c != u'\n') || c == u'\x7f'; };
  QString kept; // decoded into again and again, holding the text before
  for (const QByteArray& bytes : inputs) {
    QStringDecoder converter("windows-31j");
    const QString expected = converter.decode(bytes);
    EXPECT_EQ(fromCp932(bytes), expected) << bytes.toHex().toStdString();
    bool controls = !std::any_of(expected.begin(), expected.end(), control);
    fromCp932(bytes, kept, &controls);
    EXPECT_EQ(kept, expected) << bytes.toHex().toStdString();
    EXPECT_EQ(controls, std::any_of(expected.begin(), expected.end(), control)) << bytes.toHex().toStdString();
  }
}
