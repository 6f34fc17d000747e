/*
 * Checks how style files are read and found. A line has its key in columns 1 to 20 and its value
 * from column 22; the tests start with that split, go on to turning values into numbers, and then
 * read whole files into variables bound to keys. The last tests look up files by name in a folder.
 * Test files are written as CP932 into temporary folders. StylePath takes its folder from the
 * program-wide Prog().Scrdir, so a test sets that before calling it.
 */
#include "output/StyleFile.h"

#include "route/common/Cp932.h"
#include "route/common/Files.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The file is closed when f goes out of scope, so its content is complete on disk before the
// caller uses the returned path.
QString writeFile(const QString& dir, const QString& name, const QString& text) {
  QString path = QDir(dir).filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(toCp932(text));
  return path;
}

// A style line with the key padded to column 20 and "=" in column 21.
QString styleLine(const QString& key, const QString& value) {
  // leftJustified pads but does not cut: "CALCNO" gets 14 blanks, while a key of more than 20
  // characters would push the "=" out of column 21.
  return key.leftJustified(20) + u'=' + value + QStringLiteral("\r\n");
}

} // namespace

// The cut goes by column, not by the first "=": "CALCNO=3" is shorter than 20 characters and so is
// all key. In "A234567890123456789012=1" the first 20 characters are the key, the "1" in column 21
// is dropped and "2=1" remains as the value. Keys lose their outer blanks and become upper case;
// values keep their blanks.
TEST(StyleFile, SplitsKeyAndValueByColumn) {
  struct Case { QString line, key, value; } cases[] = {
      {QStringLiteral("ptmar               =12 "), QStringLiteral("PTMAR"), QStringLiteral("12 ")},
      {QStringLiteral("  CALCNO            = 3"), QStringLiteral("CALCNO"), QStringLiteral(" 3")},
      {QStringLiteral("CALCNO=3"), QStringLiteral("CALCNO=3"), QString()},
      {QStringLiteral("TENPERPAGE          ="), QStringLiteral("TENPERPAGE"), QString()},
      {QStringLiteral("A234567890123456789012=1"), QStringLiteral("A2345678901234567890"),
       QStringLiteral("2=1")},
      // Columns count characters: a double-byte name keeps the value in column 22.
      {QString::fromUtf16(u"表題                  =土 量"), QString::fromUtf16(u"表題"),
       QString::fromUtf16(u"土 量")},
      {QString(), QString(), QString()},
  };
  for (const Case& c : cases) {
    StyleLine l = SplitStyleLine(c.line);
    EXPECT_EQ(l.key, c.key) << c.line.toStdString();
    EXPECT_EQ(l.value, c.value) << c.line.toStdString();
  }
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is checked after
// rounding: 32767.6 would become 32768 and is refused. Text is read as far as it makes a number,
// with blanks skipped: "1 2.5e1x" reads as 12.5e1, which is 125, and "x" counts as 0 and is
// stored.
TEST(StyleFile, ConvertsWholeNumbersHalfToEvenWithinTheirRange) {
  struct Case { const char* value; Integer result; bool stored; } cases[] = {
      {"2.5", 2, true},     {"3.5", 4, true},      {"-2.5", -2, true}, {"12.5", 12, true},
      {"13.5", 14, true},   {"x", 0, true},        {"32767", 32767, true},
      {"32767.6", 99, false}, {"-32768", -32768, true}, {"-32769", 99, false}, {"1 2.5e1x", 125, true},
  };
  for (const Case& c : cases) {
    // No accepted case gives 99, so finding it afterwards shows that a refused value left the
    // field alone.
    Integer field = 99;
    EXPECT_EQ(StyleToInteger(QString::fromLatin1(c.value), field), c.stored) << c.value;
    EXPECT_EQ(field, c.result) << c.value;
  }
  Long wide = 5;
  EXPECT_TRUE(StyleToLong(QStringLiteral("70000.5"), wide));
  EXPECT_EQ(wide, 70000);
  // 1e300 is beyond what a float can hold (about 3.4e38), so it is refused and the 1 stays instead
  // of turning into infinity.
  float single = 1;
  EXPECT_FALSE(StyleToSingle(QStringLiteral("1e300"), single));
  EXPECT_EQ(single, 1.0f);
  EXPECT_TRUE(StyleToSingle(QStringLiteral("0.1"), single));
  EXPECT_EQ(single, 0.1f);
}

// Stricter than the conversions above: the entire value has to be a number, apart from outer
// blanks. "12mm" is refused here rather than read as 12, and an empty value does not count as 0.
TEST(StyleFile, WholeValueNumbersKeepTheFieldWhenNotANumber) {
  float field = 7;
  EXPECT_FALSE(StyleToWholeNumber(QString(), field));
  EXPECT_FALSE(StyleToWholeNumber(QStringLiteral("12mm"), field));
  EXPECT_EQ(field, 7.0f);
  EXPECT_TRUE(StyleToWholeNumber(QStringLiteral(" 12.5 "), field));
  EXPECT_EQ(field, 12.5f);
  // The comma at the end opens a fourth, empty field, so code that counts fields gets 4 here, not
  // 3.
  EXPECT_EQ(StyleSplitCsv(QStringLiteral("0,0,100,")),
            (QStringList{"0", "0", "100", ""}));
}

TEST(StyleFile, ReadsBoundKeysTheLaterLineWinning) {
  const QString dir = makeTempDir();
  const QString path = writeFile(
      dir, QStringLiteral("t.qxp"),
      styleLine(QStringLiteral("calcno"), QStringLiteral("2")) +
          styleLine(QStringLiteral("HYODAI"), QString::fromUtf16(u"土 量 ")) +
          QString::fromUtf16(u"remark without columns\r\n") +
          styleLine(QStringLiteral("OTHER"), QStringLiteral("x")) +
          styleLine(QStringLiteral("CALCNO"), QStringLiteral("3.5")) +
          styleLine(QStringLiteral("WIDE"), QStringLiteral("99999")));
  // add binds the variables themselves and read writes into them, so they have to live until read
  // has returned. A key without a line in the file would leave its variable at the value set here.
  Integer calcno = 0, wide = 11;
  QString title;
  QStringList others;
  StyleKeys keys;
  keys.add(QStringLiteral("CALCNO"), calcno).add(QStringLiteral("HYODAI"), title)
      .add(QStringLiteral("WIDE"), wide);
  // The callback receives just the lines whose key is not bound, in file order.
  ASSERT_TRUE(keys.read(path, [&](const QString& key, const QString&) { others << key; }));
  // "calcno" matches the bound key because keys are raised to upper case; it stores 2 first, then
  // the later 3.5 replaces that and rounds to 4.
  EXPECT_EQ(calcno, 4);
  EXPECT_EQ(title, QString::fromUtf16(u"土 量 "));
  EXPECT_EQ(wide, 11); // out of the 16-bit range: unchanged
  // A line without columns is still split: 20 characters become the key, the "n" in column 21 is
  // lost and "s" is the value.
  EXPECT_EQ(others, (QStringList{"REMARK WITHOUT COLUM", "OTHER"}));
}

// The result tells whether the file could be read, not whether it held anything: an empty file
// gives true without one call of the callback.
TEST(StyleFile, ReportsOnlyAFileThatCannotBeOpened) {
  const QString dir = makeTempDir();
  int lines = 0;
  auto count = [&](const QString&, const QString&) { ++lines; };
  EXPECT_FALSE(ReadStyleLines(QDir(dir).filePath(QStringLiteral("missing.qxp")), count));
  EXPECT_FALSE(ReadStyleLines(QString(), count));
  EXPECT_FALSE(ReadStyleLines(dir, count)); // a folder
  EXPECT_TRUE(ReadStyleLines(writeFile(dir, QStringLiteral("empty.qxp"), QString()), count));
  EXPECT_EQ(lines, 0);
}

// Needs a file system that tells upper from lower case, as mcv21.qxp and MCV21.QXP must exist side
// by side. The exact spelling wins over another one. With no match the path is built from the name
// as asked, so a returned path does not mean that the file exists.
TEST(StyleFile, FindsStyleFilesWithoutRegardToCase) {
  const QString dir = makeTempDir();
  writeFile(dir, QStringLiteral("DOR01.QXP"), QString());
  writeFile(dir, QStringLiteral("mcv21.qxp"), QString());
  writeFile(dir, QStringLiteral("MCV21.QXP"), QString());
  EXPECT_EQ(FindFileNoCase(dir, QStringLiteral("dor01.qxp")), QDir(dir).filePath("DOR01.QXP"));
  EXPECT_EQ(FindFileNoCase(dir, QStringLiteral("MCV21.QXP")), QDir(dir).filePath("MCV21.QXP"));
  EXPECT_EQ(FindFileNoCase(dir, QStringLiteral("mcv21.qxp")), QDir(dir).filePath("mcv21.qxp"));
  EXPECT_EQ(FindFileNoCase(dir, QStringLiteral("none.qxp")), QDir(dir).filePath("none.qxp"));
  Prog().Scrdir = dir + u'/';
  EXPECT_EQ(StylePath(QStringLiteral("Dor01.qxp")), QDir(dir).filePath("DOR01.QXP"));
}

TEST(StyleFile, StyleNamesStayInTheStyleFolderAndFilesAreBounded) {
  const QString root = makeTempDir();
  const QString dir = root + "/SCR";
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString saved = Prog().Scrdir;
  Prog().Scrdir = dir + u'/';
  // OUT.QXP really exists beside the style folder, so "../OUT.QXP" is refused for leaving the
  // folder and not for being missing.
  writeFile(root, QStringLiteral("OUT.QXP"), styleLine(QStringLiteral("CALCNO"), QStringLiteral("1")));
  writeFile(dir, QStringLiteral("IN.QXP"), styleLine(QStringLiteral("CALCNO"), QStringLiteral("1")));
  // "x" takes one byte in CP932, so the file is exactly kMaxStyleBytes long.
  const QString big = writeFile(dir, QStringLiteral("BIG.QXP"), QString(kMaxStyleBytes, u'x'));
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here; a reader
  // that opened it plainly would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/FIFO.QXP").constData(), 0600), 0);
  // Anything but a plain file name of the folder reads as a style that cannot be read.
  for (const char* name : {"../OUT.QXP", "..\\OUT.QXP", "/etc/passwd", "/dev/zero", "..", "SCR/IN.QXP", "FIFO.QXP"})
    EXPECT_EQ(StylePath(QString::fromLatin1(name)), QString()) << name;
  EXPECT_EQ(StylePath(QStringLiteral("in.qxp")), dir + "/IN.QXP");
  EXPECT_FALSE(ReadParamValue(StylePath(QStringLiteral("FIFO.QXP")), QStringLiteral("CALCNO")));
  // The path is passed directly, without StylePath, so the reading itself has to refuse the FIFO.
  EXPECT_FALSE(ReadParamValue(dir + "/FIFO.QXP", QStringLiteral("CALCNO"))); // never blocks

  // A file of the bound reads; a byte more and it is refused, also when it grew after it
  // was found.
  int lines = 0;
  const auto count = [&](const QString&, const QString&) { ++lines; };
  EXPECT_EQ(StylePath(QStringLiteral("BIG.QXP")), big);
  EXPECT_TRUE(ReadStyleLines(big, count));
  QFile grow(big);
  ASSERT_TRUE(grow.open(QIODevice::Append));
  grow.write("y");
  // Closing flushes the added byte, so the checks below see a file one byte over the bound.
  grow.close();
  EXPECT_EQ(StylePath(QStringLiteral("BIG.QXP")), QString());
  lines = 0;
  // big is the path found before the file grew, so the reader has to check the size itself; the
  // count of 0 shows that it refuses before handing out a line.
  EXPECT_FALSE(ReadStyleLines(big, count));
  EXPECT_EQ(lines, 0);
  Prog().Scrdir = saved;
}
