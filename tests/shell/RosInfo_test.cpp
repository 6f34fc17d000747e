/*
 * Checks how a stored creation date is split into its parts, and which memo lines would be taken
 * for a section or key when the route file is read again.
 */
#include "shell/RosInfo.h"

#include <gtest/gtest.h>

TEST(RosInfo, CreationDateSplitsIntoYearMonthAndDay) {
  EXPECT_EQ(SplitDate(QStringLiteral("20031115")), (std::array<QString, 3>{"2003", "11", "15"}));
  EXPECT_EQ(SplitDate(QString()), (std::array<QString, 3>{}));
}

TEST(RosInfo, MemoLinesThatTheRouteFileWouldMisreadAreFound) {
  // The expected number is the zero-based index of the first bad line, or -1 for none. A lone
  // carriage return also ends a line.
  struct Case { const char* memo; int bad; };
  const Case cases[] = {
      {"", -1},
      {"a=b on the first line is the key's own value", -1},
      {"[first line stays a value]", -1},
      {"line 1\r\nline 2\r\nline 3", -1},
      {"line 1\nline [2]\n[3", -1},
      {"line 1\n[SECTION]", 1},
      {"line 1\r\nline 2\r\n  [x]  ", 2},
      {"line 1\n[]", 1},
      {"line 1\nline 2\nA=1\n[B]", 2},
      {"line 1\r=", 1},
      {"line 1\nＡ＝１", -1}, // a full-width sign is no key line
  };
  for (const Case& c : cases) EXPECT_EQ(BadMemoLine(QString::fromUtf8(c.memo)), c.bad) << c.memo;
}
