/*
 * Runs BlankControlChars over a table of texts, in which a control character becomes one blank
 * unless it is listed in keep, and confirms with HasControlChars that nothing is left when no keep
 * list is given.
 */
#include "route/common/ControlChars.h"

#include <gtest/gtest.h>
#include <string_view>

using namespace std::string_view_literals;

TEST(BlankControlChars, EachControlCharacterBecomesABlank) {
  const struct {
    // The views carry their length, so a text may contain a zero character without being cut
    // there. In "12\r\r\n" the first CR gives one blank and the CR LF pair another.
    std::u16string_view text, keep, kept;
  } cases[] = {
      {u"12\n13\n14"sv, u""sv, u"12 13 14"sv},
      {u"12\r\n13\r\n14\r\n"sv, u""sv, u"12 13 14 "sv}, // a CR LF pair is one line break
      {u"12\r\r\n"sv, u""sv, u"12  "sv},
      {u"\n12"sv, u""sv, u" 12"sv},
      {u"a\tb\x7f" u"c\x01" u"d\x1f"sv, u""sv, u"a b c d "sv},
      {u"a\0b"sv, u""sv, u"a b"sv},
      {u"\u3000\u0080\u2028"sv, u""sv, u"\u3000\u0080\u2028"sv}, // no C0 control, no DEL
      {u"a\tb\n"sv, u"\t"sv, u"a\tb "sv},
      {u"一\t\n二\n"sv, u"\n"sv, u"一 \n二\n"sv},
      {u""sv, u""sv, u""sv},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text.data(), qsizetype(c.text.size()));
    const QStringView keep(c.keep.data(), qsizetype(c.keep.size()));
    const QString kept = QString::fromUtf16(c.kept.data(), qsizetype(c.kept.size()));
    EXPECT_EQ(BlankControlChars(text, keep), kept) << text.toStdString();
    EXPECT_FALSE(HasControlChars(BlankControlChars(text))) << text.toStdString();
  }
}
