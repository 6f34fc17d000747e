#include "route/common/Files.h"

#include "route/common/Cp932.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

// The name starts after the last slash of either kind, and flag 1 cuts at the last dot within that
// name: r.v2.MOK gives r.v2 and .hidden gives an empty text. A dot that ends the name is no
// extension, so "b." stays whole. AddBackslash adds its slash unless one is there already, which
// turns an empty path into "/".
TEST(Files, PathPiecesReadBothFolderMarksAndGiveSlashes) {
  struct Case { QString in, addBackslash, dirName, fileName, noExt; } cases[] = {
      {"C:\\a\\b.MOK", "C:/a/b.MOK/", "C:/a", "b.MOK", "b"},
      {"C:\\a\\b.", "C:/a/b./", "C:/a", "b.", "b."},
      {"/home/j.doe/data/route", "/home/j.doe/data/route/", "/home/j.doe/data", "route", "route"},
      {"~/.local/r.v2.MOK", "~/.local/r.v2.MOK/", "~/.local", "r.v2.MOK", "r.v2"},
      {"/x/.hidden", "/x/.hidden/", "/x", ".hidden", ""},
      {"/x/y\\z.din", "/x/y/z.din/", "/x/y", "z.din", "z"},
      {"  C:\\DATA  ", "  C:/DATA  /", "  C:", "DATA  ", "DATA  "}, // a folder is used as named
      {"C:\\DATA\\", "C:/DATA/", "C:/DATA", "", ""},
      {"", "/", "", "", ""},
      {"   ", "   /", "", "   ", "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.toStdString());
    EXPECT_EQ(AddBackslash(c.in), c.addBackslash);
    EXPECT_EQ(GetDirName(c.in), c.dirName);
    EXPECT_EQ(GetFileName(c.in), c.fileName);
    EXPECT_EQ(GetFileName(c.in, 1), c.noExt);
    EXPECT_EQ(GetFileName(c.in, 2), c.fileName); // only the flag 1 cuts the extension
  }
}

TEST(Files, FileExistsOnlyForReadableFiles) {
  const QString dir = makeTempDir();
  writeBytes(dir + "/r.MOK", "x");
  EXPECT_TRUE(FileExists(dir + "/r.MOK"));
  EXPECT_TRUE(FileExists(QString(dir + "/r.MOK").replace('/', '\\')));
  EXPECT_FALSE(FileExists(dir + "/none.MOK"));
  EXPECT_FALSE(FileExists(dir));
  EXPECT_FALSE(FileExists(QString()));
}

TEST(Files, FifoAndDeviceAreNoFilesAndNeverBlock) {
  const QString dir = makeTempDir();
  const QString fifo = dir + "/x.MOK";
  // Without the FIFO the later checks would pass as they do for a missing file, hence the ASSERT.
  // The encoded name is a temporary that lives until the call has returned.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Opening the FIFO for reading would wait for a writer forever.
  EXPECT_FALSE(FileExists(fifo));
  // A source that is no regular file gives the same empty reason as a missing one, so the next
  // check is what shows that nothing was written.
  EXPECT_EQ(CopyWithExt(fifo, "Bok").why, "");
  EXPECT_FALSE(QFile::exists(dir + "/x.Bok"));
  struct Case { QString path, problem; } cases[] = {
      {fifo, "通常のファイルではありません"},
      {"/dev/zero", "通常のファイルではありません"},
      {dir, "フォルダです"},
      {dir + "/none", "ファイルが見つかりません"},
  };
  // The same path is asked in one pass for its reason text: a FIFO and a device share one message,
  // while a folder and a missing file have their own.
  for (const Case& c : cases) EXPECT_EQ(FileProblem(c.path), c.problem) << c.path.toStdString();
}

TEST(Files, CopyWithExtTakesTheExtensionOfTheFileNameItself) {
  const QString dir = makeTempDir() + "/j.doe";
  ASSERT_TRUE(QDir().mkpath(dir + "/.bak"));
  writeBytes(dir + "/a.MOK", "route a");
  writeBytes(dir + "/b.v2.MOK", "route b");

  // Beside the file: two routes in a dotted folder keep apart.
  EXPECT_EQ(CopyWithExt(dir + "/a.MOK", "Bok").why, "");
  // Just the last extension is replaced, so the v2 stays in the name.
  EXPECT_EQ(CopyWithExt(dir + "/b.v2.MOK", "Bok").why, "");
  EXPECT_EQ(readBytes(dir + "/a.Bok"), "route a");
  EXPECT_EQ(readBytes(dir + "/b.v2.Bok"), "route b");
  // This builds the path ending in /j.Bok, where a copy would land if the extension were cut at
  // the dot of the folder j.doe. Both routes would then share that one target.
  EXPECT_FALSE(QFile::exists(dir.left(dir.lastIndexOf('.') + 1) + "Bok"));

  // Into a dotted backup folder, written with backslashes, replacing an older copy.
  writeBytes(dir + "/.bak/a.Mok", "old copy");
  EXPECT_EQ(CopyWithExt(QString(dir + "/a.MOK").replace('/', '\\'), "Mok", dir + "\\.bak").why, "");
  EXPECT_EQ(readBytes(dir + "/.bak/a.Mok"), "route a");
}

TEST(Files, CopyWithExtResults) {
  const QString dir = makeTempDir() + "/x.y";
  ASSERT_TRUE(QDir().mkpath(dir));
  writeBytes(dir + "/noext", "data");
  writeBytes(dir + "/r.MOK", "data");
  // A missing source leaves both fields empty; the caller can tell it from a failure by the empty
  // reason.
  const FileCopy none = CopyWithExt(dir + "/missing.MOK", "Bok");
  EXPECT_EQ(none.path, "");
  EXPECT_EQ(none.why, "");
  const FileCopy noExt = CopyWithExt(dir + "/noext", "Bok");
  // With no extension to replace, the path names the folder, although it has a dot of its own in
  // x.y, and the reason tells what is wrong with the name.
  EXPECT_EQ(noExt.path, dir);
  EXPECT_EQ(noExt.why, "ファイル名に拡張子がありません");
  // The two files are the sources written above, so neither refused call left a copy behind.
  EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);
  const FileCopy failed = CopyWithExt(dir + "/r.MOK", "Bok", dir + "/no such folder");
  EXPECT_EQ(failed.path, dir + "/no such folder/r.Bok");
  EXPECT_EQ(failed.why, "保存先のフォルダが見つかりません");
}

// Every name of one file reaches it; names in another case are other files on a file system
// that keeps case apart. A copy that would be the file itself is kept beside it, marked.
TEST(Files, ACopyOntoTheFileItselfIsKeptUnderItsNameMarked) {
  const QString dir = makeTempDir() + "/";
  writeBytes(dir + "r.MOK", "route");
  // The test needs a file system that keeps case apart; elsewhere this write would replace the
  // content of r.MOK.
  writeBytes(dir + "r.Mok", "another file");
  // h.MOK is a hard link and s.MOK a symbolic one, so comparing path texts could not tell that
  // they reach r.MOK.
  ASSERT_EQ(::link(QFile::encodeName(dir + "r.MOK").constData(), QFile::encodeName(dir + "h.MOK").constData()), 0);
  ASSERT_TRUE(QFile::link(dir + "r.MOK", dir + "s.MOK"));
  struct Case { QString a, b; bool same; } cases[] = {
      {"r.MOK", "r.MOK", true}, {"r.MOK", "h.MOK", true}, {"s.MOK", "r.MOK", true}, {"r.MOK", "./r.MOK", true},
      {"r.MOK", "r.Mok", false}, {"r.MOK", "none.MOK", false}, {"none.MOK", "none.MOK", false},
  };
  // Equal names are not enough: none.MOK compared with itself is false because there is no file to
  // reach.
  for (const Case& c : cases) EXPECT_EQ(SameFile(dir + c.a, dir + c.b), c.same) << c.a.toStdString() << " " << c.b.toStdString();

  // Beside itself and into its own folder; the other file of another case is a backup as before.
  EXPECT_EQ(CopyWithExt(dir + "r.MOK", "MOK").why, "");
  EXPECT_EQ(readBytes(dir + "r.MOK.bak"), "route");
  // The link keeps its own name in the backup, s.MOK.bak, while the bytes come from the file it
  // points to.
  EXPECT_EQ(CopyWithExt(dir + "s.MOK", "MOK", dir).why, "");
  EXPECT_EQ(readBytes(dir + "s.MOK.bak"), "route");
  EXPECT_EQ(readBytes(dir + "r.MOK"), "route");
  EXPECT_EQ(CopyWithExt(dir + "r.MOK", "Mok", dir).why, "");
  EXPECT_EQ(readBytes(dir + "r.Mok"), "route");
  EXPECT_FALSE(QFile::exists(dir + "r.Mok.bak"));
  // A long name is cut to fit.
  const QString stem(251, u'r');
  // The name has 251 + 4 = 255 characters, the usual limit for one file name. Adding .bak would
  // make 259, so the stem loses 4 characters and the marked name is 247 + 4 + 4 = 255 again.
  writeBytes(dir + stem + ".MOK", "long");
  EXPECT_EQ(CopyWithExt(dir + stem + ".MOK", "MOK", dir).why, "");
  EXPECT_EQ(readBytes(dir + stem.chopped(4) + ".MOK.bak"), "long");
}

TEST(Files, ABackupCopyThatFallsShortKeepsTheOlderCopy) {
  const QString dir = makeTempDir();
  ASSERT_TRUE(QDir().mkpath(dir + "/BAK"));
  writeBytes(dir + "/r.MOK", QByteArray(1 << 20, 'n'));
  const QByteArray older(300, 'o');
  writeBytes(dir + "/BAK/r.Mok", older);
  {
    // The source has 1048576 bytes and the limit is 65536, so the copy breaks off partway. The
    // braces end the limit before the later copy, which needs the room.
    FileSizeLimit fullDisk(64 * 1024);
    EXPECT_EQ(CopyWithExt(dir + "/r.MOK", "Mok", dir + "/BAK").why, "ファイルの大きさが上限を超えました");
  }
  EXPECT_EQ(readBytes(dir + "/BAK/r.Mok"), older);
  // Hidden files are listed too, so a partial copy left under a dotted name would show up here.
  EXPECT_EQ(QDir(dir + "/BAK").entryList(QDir::Files | QDir::Hidden), QStringList{"r.Mok"});
  // With room the copy replaces the older one whole.
  EXPECT_EQ(CopyWithExt(dir + "/r.MOK", "Mok", dir + "/BAK").why, "");
  EXPECT_EQ(readBytes(dir + "/BAK/r.Mok"), QByteArray(1 << 20, 'n'));
}

TEST(Files, ReadParamValueFindsTheFirstLineWithTheKeyBeforeItsEquals) {
  const QString path = makeTempDir() + "/style.QXP";
  // The text mixes CRLF, a lone CR, a lone LF and a last line without an ending, and each of them
  // has to separate lines for the lookups below to work.
  writeBytes(path, toCp932(QStringLiteral("QX-MOK STYLE\r\n"
                                          "NAME=CALCTYPE\r\n"
                                          "XCALCNO =  12 = x  \r\n"
                                          "CALCNO=3\r"
                                          "StyleName=土量計算表\n"
                                          "ORIENT=")));
  // The key may stand anywhere before the first "=" of a line, in either case, and the first such
  // line wins. CALCNO is therefore found in XCALCNO, and the later CALCNO=3 is not reached.
  struct Case { QString key, value; } cases[] = {
      {"CALCNO", "  12 = x  "},     // inside a longer key, untrimmed, further "=" kept
      {"calcno", "  12 = x  "},
      {"STYLENAME", "土量計算表"}, // after a lone CR; decoded from code page 932
      {"ORIENT", ""},               // last line without an ending
      {"CALCTYPE", QString(kNoParam)}, // only after the "="
      {"PAPER", QString(kNoParam)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    const std::optional<QString> value = ReadParamValue(path, c.key);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.value);
  }
  EXPECT_TRUE(*ReadParamValue(path, "PAPER") == kNoParam);
  // The mark for a key not found is one character long, which keeps it apart from the empty value
  // that ORIENT has.
  EXPECT_EQ(ReadParamValue(path, "PAPER")->size(), 1);
}

// No value at all means the file gave nothing to search; a file that was read but lacks the key
// gives kNoParam instead.
TEST(Files, ReadParamValueFailsOnAMissingOrEmptyFile) {
  const QString dir = makeTempDir();
  writeBytes(dir + "/empty.QXP", "");
  EXPECT_FALSE(ReadParamValue(dir + "/empty.QXP", "CALCNO").has_value());
  EXPECT_FALSE(ReadParamValue(dir + "/none.QXP", "CALCNO").has_value());
  EXPECT_FALSE(ReadParamValue(dir, "CALCNO").has_value());
}
