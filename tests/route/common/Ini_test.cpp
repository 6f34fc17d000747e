#include "route/common/Ini.h"

#include "route/common/Cp932.h"
#include "support/FailingRead.h"
#include "support/FileBytes.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A settings file as a user or another program may have left it: a comment, a line before
// any section, spacing, quotes, a byte the code page does not define, LF-only endings.
const QByteArray kSettings = bytes("; settings\r\n"
                                   "loose=1\r\n"
                                   "[Etc]\r\n"
                                   "  Datdir  =  /home/j.doe/data  \r\n"
                                   "Font=\"\x82\x6c\x82\x72 \x96\xbe\x92\xa9\"\r\n"
                                   "Expr=a=b\r\n"
                                   "Nul=a\0b\r\n"
                                   "Blank=   \r\n"
                                   "odd line \xfd\r\n"
                                   "\r\n"
                                   "[ Other ]\n"
                                   "DATDIR=other\n");

class Ini : public ::testing::Test {
protected:
  QString path = makeTempDir() + "/QXWINMOK.INI";
  void SetUp() override { writeBytes(path, kSettings); }
};

} // namespace

TEST_F(Ini, GetIniMatchesNamesInAnyCaseAndTrimsTheValue) {
  struct Case { QString section, key, def, value; } cases[] = {
      {"ETC", "DATDIR", "x", "/home/j.doe/data"},
      {"etc", "font", "x", "ＭＳ 明朝"}, // quotes removed, decoded from code page 932
      {"Etc", "Expr", "x", "a=b"},
      {"Etc", "Nul", "x", "a b"},
      {"Etc", "Blank", "x", ""},          // present but blank: not the default
      {"other", "Datdir", "x", "other"},  // first match only, LF endings
      {"Etc", "loose", "x", "x"},         // lines before any section belong to none
      {"Etc", "Missing", "  def  ", "def"},
      {"Missing", "Datdir", "def", "def"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.section + "/" + c.key).toStdString());
    EXPECT_EQ(GetIni(path, c.section, c.key, c.def), c.value);
  }
  EXPECT_EQ(GetIni(path + ".none", "Etc", "Datdir", "def"), "def");
}

TEST_F(Ini, GetIniGivesAtMost254Bytes) {
  const QString ascii(300, 'a');
  const QString wide(150, QChar(u'土')); // 300 bytes
  const QString odd = "a" + wide;        // the 254th byte is half a character
  ASSERT_TRUE(PutIni(path, "Long", "Ascii", ascii));
  ASSERT_TRUE(PutIni(path, "Long", "Wide", wide));
  ASSERT_TRUE(PutIni(path, "Long", "Odd", odd));
  EXPECT_EQ(GetIni(path, "Long", "Ascii", ""), ascii.left(254));
  EXPECT_EQ(GetIni(path, "Long", "Wide", ""), wide.left(127));
  EXPECT_EQ(GetIni(path, "Long", "Odd", ""), odd.left(127));
  EXPECT_EQ(GetIni(path, "Long", "None", ascii), ascii.left(254));
}

// A path is read back as written, blanks at its ends and quotes around it included; other
// values, and paths the file holds unquoted (as a user may have left them), lose their blanks.
TEST_F(Ini, APathIsReadBackAsWritten) {
  struct Case { QString path, written; } cases[] = {
      {"/x/txt ", "\"/x/txt \""}, {" /x", "\" /x\""},    {"/x\t", "\"/x\t\""},
      {"'q'", "\"'q'\""},         {"\"q", "\"q"},        {"/plain", "/plain"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(IniPathText(c.path), c.written);
    ASSERT_TRUE(PutIni(path, "Dir", "Txtdir", IniPathText(c.path)));
    EXPECT_EQ(GetIniPath(path, "Dir", "Txtdir", "def"), c.path);
  }
  ASSERT_TRUE(PutIni(path, "Dir", "Txtdir", "\" a \""));
  EXPECT_EQ(GetIni(path, "Dir", "Txtdir", "def"), "a");
  EXPECT_EQ(GetIniPath(path, "Etc", "Datdir", "def"), "/home/j.doe/data");
}

TEST_F(Ini, PutIniRefusesACharacterTheCodePageCannotHold) {
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  const QString folder = QString::fromUtf16(u"/home/\U0001F600/data");
  EXPECT_FALSE(PutIni(path, "Etc", "Datdir", folder));
  EXPECT_EQ(readBytes(path), kSettings); // no "?" in place of the folder's character
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, Cp932Refusal(QString::fromUtf16(u"\U0001F600")));
}

TEST_F(Ini, PutIniChangesOnlyItsLineAndKeepsTheRest) {
  ASSERT_TRUE(PutIni(path, "etc", "DATDIR", "/srv/土量"));
  ASSERT_TRUE(PutIni(path, "ETC", "Txtdir", "/tmp"));
  ASSERT_TRUE(PutIni(path, "OTHER", "New", "1"));
  ASSERT_TRUE(PutIni(path, "Added", "Key", "v"));
  const QByteArray expected = bytes("; settings\r\n"
                                    "loose=1\r\n"
                                    "[Etc]\r\n"
                                    "DATDIR=/srv/\x93\x79\x97\xca\r\n"
                                    "Font=\"\x82\x6c\x82\x72 \x96\xbe\x92\xa9\"\r\n"
                                    "Expr=a=b\r\n"
                                    "Nul=a\0b\r\n"
                                    "Blank=   \r\n"
                                    "odd line \xfd\r\n"
                                    "Txtdir=/tmp\r\n"
                                    "\r\n"
                                    "[ Other ]\r\n"
                                    "DATDIR=other\r\n"
                                    "New=1\r\n"
                                    "[Added]\r\n"
                                    "Key=v\r\n");
  EXPECT_EQ(readBytes(path), expected);
}

TEST_F(Ini, PutIniRoundTripsJapaneseTextAndEquals) {
  const QString value = QStringLiteral("ＭＳ 明朝=ｶﾅ ① (1)");
  ASSERT_TRUE(PutIni(path, "Print", "Font", value));
  EXPECT_EQ(GetIni(path, "print", "FONT", ""), value);
}

TEST(IniFiles, PutIniCreatesAMissingFileAndBareNamesLiveInTheSettingsFolder) {
  ASSERT_EQ(WinDir(), testWinDir());
  EXPECT_EQ(GetIni("QxWinMok", "frmKouSet", "Top", "100"), "100");
  ASSERT_TRUE(PutIni("QxWinMok", "frmKouSet", "Top", "1200"));
  EXPECT_EQ(readBytes(testWinDir() + "/QxWinMok"), "[frmKouSet]\r\nTop=1200\r\n");
  EXPECT_EQ(GetIni("QxWinMok", "FRMKOUSET", "top", "100"), "1200");
}

TEST(IniFiles, PutIniRefusesWhatItCannotWriteAndLeavesTheFile) {
  const QString dir = makeTempDir();
  const QString path = dir + "/ro.ini";
  writeBytes(path, "[A]\r\nK=1\r\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  EXPECT_FALSE(PutIni(path, "A", "K", "2"));
  EXPECT_EQ(readBytes(path), "[A]\r\nK=1\r\n");
  EXPECT_FALSE(PutIni(dir + "/no folder/x.ini", "A", "K", "2"));
  EXPECT_FALSE(PutIni(dir, "A", "K", "2"));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
}

// A read that fails partway (in the second line of the first section) leaves a file no save may take whole:
// every save refuses, and once reading works again the next save keeps the later sections.
TEST(IniFiles, AFileReadInPartIsNeverWrittenOver) {
  const QString path = makeTempDir() + "/QXWINMOK.INI";
  const QByteArray settings = bytes("[Directory]\r\nDatdir=/home/user/DAT/\r\nBakdir=/home/user/BAK/\r\n"
                                    "[ETC]\r\nPrinterName=Office\r\n"
                                    "[MainWin]\r\nTop=1200\r\nLeft=2400\r\n");
  writeBytes(path, settings);
  {
    ProfileReadsFail failing(40);
    for (const char* section : {"Directory", "ETC", "New"}) {
      SCOPED_TRACE(section);
      EXPECT_FALSE(PutIni(path, section, "Datdir", "/srv/DAT/"));
      EXPECT_EQ(readBytes(path), settings);
    }
    // What came before the failure is read as it stands.
    EXPECT_EQ(GetIni(path, "Directory", "Datdir", "x"), "/home/user/DAT/");
    EXPECT_EQ(GetIni(path, "ETC", "PrinterName", "x"), "x");
  }
  ASSERT_TRUE(PutIni(path, "Directory", "Datdir", "/srv/DAT/"));
  EXPECT_EQ(GetIni(path, "Directory", "Datdir", ""), "/srv/DAT/");
  EXPECT_EQ(GetIni(path, "ETC", "PrinterName", ""), "Office");
  EXPECT_EQ(GetIni(path, "MainWin", "Left", ""), "2400");
}

// A key that a failed read did not reach gives its default and is never written over in this
// run, also once reading works again; a line the failure cut is not read as a shorter value.
// A key the failed read did reach is read and written as usual, and a missing file is no failure.
TEST(IniFiles, AKeyAFailedReadDidNotReachIsNeverWritten) {
  const QString path = makeTempDir() + "/QXWINMOK.INI";
  const QByteArray settings = bytes("[Digi]\r\nDigiBit=7\r\nDigiBps=9600\r\n[Print]\r\nPlotterName=HP\r\n");
  writeBytes(path, settings);
  EXPECT_EQ(GetIni(path + ".none", "Digi", "DigiBps", "2400"), "2400");
  EXPECT_FALSE(IniReadFailed(path + ".none"));
  EXPECT_FALSE(IniReadFailed(path));
  {
    ProfileReadsFail failing(settings.indexOf("9600") + 2); // "DigiBps=96" read
    EXPECT_EQ(GetIni(path, "Digi", "DigiBit", "8"), "7");
    EXPECT_EQ(GetIni(path, "DIGI", "DigiBps", "2400"), "2400");
    EXPECT_EQ(GetIni(path, "Print", "PlotterName", ""), "");
  }
  EXPECT_TRUE(IniReadFailed(path));
  EXPECT_FALSE(PutIni(path, "digi", "DIGIBPS", "2400"));
  EXPECT_FALSE(PutIni(path, "Print", "PlotterName", ""));
  EXPECT_EQ(readBytes(path), settings);
  ASSERT_TRUE(PutIni(path, "Digi", "DigiBit", "8"));
  EXPECT_EQ(readBytes(path), QByteArray(settings).replace("DigiBit=7", "DigiBit=8"));
}

TEST(IniFiles, WinDirFollowsTheEnvironment) {
  const QByteArray saved = qgetenv("QXMOK_WINDIR");
  const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
  const QString config = makeTempDir();
  qputenv("QXMOK_WINDIR", "");
  qputenv("XDG_CONFIG_HOME", config.toUtf8());
  const QString dir = WinDir();
  qputenv("QXMOK_WINDIR", saved);
  if (hadConfig)
    qputenv("XDG_CONFIG_HOME", savedConfig);
  else
    qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(dir, config + "/qxmok");
  EXPECT_TRUE(QDir(dir).exists());
  EXPECT_EQ(WinDir(), QString::fromUtf8(saved));
}
