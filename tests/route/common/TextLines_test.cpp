/*
 * Splits text into lines at CR, LF and CRLF, first from a table of short texts in memory, then
 * from an unbuffered file read in pieces. ForEachPiece hands each decoded piece to ForEachLine,
 * whose callback gathers the lines, and the result must equal a split of the whole text at once.
 */
#include "route/common/TextLines.h"
#include "support/FileBytes.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

// An ending closes a line and opens none, so "a\r" gives one line, while "a\n\rb" holds two
// endings and gives an empty line between.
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
  // A callback that returns false stops the walk: the second call does, so "c" is not visited and
  // the result is false.
  int calls = 0;
  EXPECT_FALSE(ForEachLine(u"a\nb\nc", [&](QStringView) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
}

TEST(TextLines, ReadsAFileOfManyBlocksInPiecesAsOneText) {
  // Lines shorter and longer than a block, two-byte characters and every ending, also where
  // a block ends: the lines of the pieces are the lines of the whole text.
  QByteArray contents;
  const char* endings[] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < 3000; ++i) {
    contents += QByteArray(i % 97, 'a') + "\x96\xDA" + QByteArray::number(i); // 目
    if (i % 500 == 7) contents += QByteArray(70000, 'x');
    contents += endings[i % 3];
  }
  for (const QByteArray& tail : {QByteArray("last"), QByteArray("last\r\n")}) {
    const QString path = makeTempDir() + "/many.txt";
    writeBytes(path, contents + tail);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QStringList lines;
    bool endsInLine = true;
    ASSERT_TRUE(ForEachPiece(file, endsInLine, false, [&](QStringView piece, bool controls) {
      EXPECT_FALSE(controls);
      return ForEachLine(piece, [&](QStringView line) {
        lines << line.toString();
        return true;
      });
    }));
    EXPECT_EQ(lines, splitLines(fromCp932(contents + tail)));
    // endsInLine reports an unfinished last line: true after "last", false once CRLF closes it.
    EXPECT_EQ(endsInLine, !tail.endsWith('\n'));
  }
}
