/*
 * Checks how settings pass between an INI file and ProgState, and where the program keeps its
 * folders. Load_ini fills the state and returns which bars are shown, Save_ini writes the state
 * back, and WriteMainWin stores the window rectangle together with the bars. Most cases use an INI
 * path in a new temporary folder, so nothing carries over; the redirect case uses the path that
 * IniFilePath gives and clears it itself. The last two cases turn to the data folders and the
 * copying of installed condition files.
 */
#include "shell/ProgIni.h"

#include "route/common/Ini.h"
#include "support/FileBytes.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString iniIn(const QString& dir) { return dir + "/QXWINMOK.INI"; }

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper: the
// calling case is marked as failed but runs on.
void put(const QString& ini, const QString& section, const QString& key, const QString& value) {
  ASSERT_TRUE(PutIni(ini, section, key, value));
}

} // namespace

TEST(ProgIni, WithoutFileEveryDefaultAppliesAndExitWritesEveryKeptKey) {
  const QString prog = makeTempDir();
  const QString ini = iniIn(makeTempDir());
  ProgState p;
  const BarStates bars = Load_ini(p, ini, prog);
  EXPECT_TRUE(bars.ToolBar);
  EXPECT_TRUE(bars.StatusBar);
  EXPECT_TRUE(bars.QMenu);
  EXPECT_EQ(p.Datdir, prog + "/DAT/");
  EXPECT_EQ(p.Bakdir, prog + "/BAK/");
  EXPECT_EQ(p.Dxfdir, prog + "/Dxf/");
  EXPECT_EQ(p.Txtdir, prog + "/Txt/");
  EXPECT_EQ(p.Initdir, prog + "/INIT/");
  EXPECT_EQ(p.Scrdir, prog + "/SCR/");
  // Empty because the program folder itself takes the data here; the read-only case below gets a
  // separate folder for the user.
  EXPECT_EQ(p.UserInitdir, "");
  EXPECT_TRUE(QFileInfo(p.Bakdir).isDir()); // default folders are made
  EXPECT_EQ(p.DigiType, "なし");
  EXPECT_EQ(p.DigiCheck, "なし");
  EXPECT_EQ(p.DigiPort, "COM1:");
  EXPECT_EQ(p.DigiBps, 2400);
  EXPECT_EQ(p.DigiParity, "なし");
  EXPECT_EQ(p.DigiBit, 8);
  EXPECT_EQ(p.DigiStopBit, 1.0f);
  EXPECT_EQ(p.DigiFlow, "ﾊｰﾄﾞｳｪｱ");
  EXPECT_EQ(p.DigiKmode, 2);
  EXPECT_EQ(p.DigiPath, (std::array<QString, 4>{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3"}));
  EXPECT_EQ(p.PrnUdType, 0);
  EXPECT_EQ(p.UsePlotter, 0);
  EXPECT_EQ(p.PlotterName, "");
  EXPECT_EQ(p.PrnFontName, "ＭＳ 明朝");
  EXPECT_EQ(p.MaxUpKeta, 6);
  EXPECT_EQ(p.SokKyoRud, 10);
  EXPECT_EQ(p.IdoMvMax, 0);
  EXPECT_EQ(p.Datakugiri, 1);
  EXPECT_EQ(p.StrDquo, 0);
  EXPECT_EQ(p.ViewSokcol, -1);
  EXPECT_EQ(p.ViewRcol, -1);
  EXPECT_EQ(p.ViewKubCol, -1);
  EXPECT_EQ(p.ViewJyuCol, -1);
  EXPECT_FALSE(QFile::exists(ini)); // reading writes nothing

  Save_ini(p, ini);
  // Save_ini gets only the state, so the bars that Load_ini returned are written here with the
  // window. ReadMainWin runs before the write and finds no MainWin keys, so its defaults are what
  // gets stored: 0, 0, 5985, 9585 and state 0. A shown bar is stored as -1.
  WriteMainWin(ini, ReadMainWin(ini), bars);
  struct Key { QString section, key, value; } kept[] = {
      {"Directory", "Datdir", prog + "/DAT/"}, {"Directory", "Bakdir", prog + "/BAK/"},
      {"Directory", "Dxfdir", prog + "/Dxf/"}, {"Directory", "Txtdir", prog + "/Txt/"},
      {"Digi", "DigiType", "なし"}, {"Digi", "DigiCheck", "なし"}, {"Digi", "DigiPort", "COM1:"},
      {"Digi", "DigiBps", "2400"}, {"Digi", "DigiParity", "なし"}, {"Digi", "DigiBit", "8"},
      {"Digi", "DigiStopBit", "1"}, {"Digi", "DigiFlow", "ﾊｰﾄﾞｳｪｱ"}, {"Digi", "DigiKmode", "2"},
      {"Digi", "DigiPath1", "/dev/ttyUSB0"}, {"Digi", "DigiPath4", "/dev/ttyUSB3"},
      {"AllWindow", "ToolBar", "-1"}, {"AllWindow", "StatusBar", "-1"}, {"AllWindow", "Qmenu", "-1"},
      {"Print", "PrnUdType", "0"}, {"Print", "UsePlotter", "0"}, {"Print", "PlotterName", ""},
      {"Print", "PrnFontName", "ＭＳ 明朝"}, {"Data", "IdoMvMax", "0"}, {"Data", "Datakugiri", "1"},
      {"Data", "StrDquo", "0"}, {"IdoSok", "ViewSokcol", "-1"}, {"IdoSok", "ViewRcol", "-1"},
      {"IdoSok", "ViewKubCol", "-1"}, {"IdoSok", "ViewJyuCol", "-1"}, {"MainWin", "LstWinState", "0"},
      {"MainWin", "Top", "0"}, {"MainWin", "Left", "0"}, {"MainWin", "Height", "5985"},
      {"MainWin", "Width", "9585"},
  };
  // The fallback text tells a missing key from an empty one: PlotterName must be present in the
  // file with no text after it.
  for (const Key& k : kept)
    EXPECT_EQ(GetIni(ini, k.section, k.key, "<none>"), k.value) << k.key.toStdString();
  // The program reads these keys but does not write them on exit, so the user's file gains none of
  // them.
  for (const auto& [section, key] : {std::pair{"Data", "MaxUpKeta"}, {"Data", "SokKyoRud"}, {"ETC", "INI"}})
    EXPECT_EQ(GetIni(ini, section, key, "<none>"), "<none>") << key;
}

TEST(ProgIni, EveryKeyIsReadAndWrittenBack) {
  const QString ini = iniIn(makeTempDir());
  // Each value differs from the default checked in the case above, so a key that Load_ini skipped
  // would show up as its default. The first pair is in capitals and must still be found: lookup
  // ignores case.
  const QString lines[][3] = {
      {"DIRECTORY", "DATDIR", "/d/dat/"}, {"Directory", "Bakdir", "/d/bak/"},
      {"Directory", "Dxfdir", "/d/dxf/"}, {"Directory", "Txtdir", "/d/txt/"},
      {"Digi", "DigiType", "ｸﾞﾗﾌﾃｯｸ"}, {"Digi", "DigiCheck", "する"}, {"Digi", "DigiPort", "COM3:"},
      {"Digi", "DigiBps", "9600"}, {"Digi", "DigiParity", "偶数"}, {"Digi", "DigiBit", "7"},
      {"Digi", "DigiStopBit", "1.5"}, {"Digi", "DigiFlow", "Xon/Xoff"}, {"Digi", "DigiKmode", "1"},
      {"Print", "PrnUdType", "1"}, {"Print", "UsePlotter", "1"}, {"Print", "PlotterName", "HP-GL"},
      {"Print", "PrnFontName", "IPAmincho"}, {"Data", "MaxUpKeta", "8"}, {"Data", "SokKyoRud", "0.5"},
      {"Data", "IdoMvMax", "-1"}, {"Data", "Datakugiri", "0"}, {"Data", "StrDquo", "1"},
      {"IdoSok", "ViewSokcol", "0"}, {"IdoSok", "ViewRcol", "0"}, {"IdoSok", "ViewKubCol", "0"},
      {"IdoSok", "ViewJyuCol", "0"},
  };
  for (const auto& l : lines) put(ini, l[0], l[1], l[2]);
  ProgState p;
  Load_ini(p, ini, makeTempDir());
  EXPECT_EQ(p.Datdir, "/d/dat/");
  EXPECT_EQ(p.Bakdir, "/d/bak/");
  EXPECT_EQ(p.Dxfdir, "/d/dxf/");
  EXPECT_EQ(p.Txtdir, "/d/txt/");
  EXPECT_FALSE(QFileInfo::exists("/d/dat")); // chosen folders are not made
  EXPECT_EQ(p.DigiType, "ｸﾞﾗﾌﾃｯｸ");
  EXPECT_EQ(p.DigiCheck, "する");
  EXPECT_EQ(p.DigiPort, "COM3:");
  EXPECT_EQ(p.DigiBps, 9600);
  EXPECT_EQ(p.DigiParity, "偶数");
  EXPECT_EQ(p.DigiBit, 7);
  EXPECT_EQ(p.DigiStopBit, 1.5f);
  EXPECT_EQ(p.DigiFlow, "Xon/Xoff");
  EXPECT_EQ(p.DigiKmode, 1);
  EXPECT_EQ(p.PrnUdType, 1);
  EXPECT_EQ(p.UsePlotter, 1);
  EXPECT_EQ(p.PlotterName, "HP-GL");
  EXPECT_EQ(p.PrnFontName, "IPAmincho");
  EXPECT_EQ(p.MaxUpKeta, 8);
  // The field holds ten times the number in the file: 0.5 becomes 5 here, and 1 becomes 10 in the
  // next case.
  EXPECT_EQ(p.SokKyoRud, 5);
  EXPECT_EQ(p.IdoMvMax, -1);
  EXPECT_EQ(p.Datakugiri, 0);
  EXPECT_EQ(p.StrDquo, 1);
  EXPECT_EQ(p.ViewSokcol, 0);
  EXPECT_EQ(p.ViewRcol, 0);
  EXPECT_EQ(p.ViewKubCol, 0);
  EXPECT_EQ(p.ViewJyuCol, 0);

  const QString copy = iniIn(makeTempDir());
  p.SettingsRead.clear(); // as read from a file that held none of them
  Save_ini(p, copy);
  for (const auto& l : lines) {
    // These two are read but not written, so their absence is checked; the other texts must come
    // back exactly as put, 1.5 as 1.5 for example.
    const bool kept = l[1] != "MaxUpKeta" && l[1] != "SokKyoRud";
    EXPECT_EQ(GetIni(copy, l[0], l[1], "<none>"), kept ? l[2] : "<none>") << l[1].toStdString();
  }
}

TEST(ProgIni, ConversionsOfStoredValues) {
  // One key per row, with the rest of the settings left to their defaults. Text that is no number
  // gives the default, as abc gives 2400, and so does 40000, which is above the 32767 of a signed
  // 16-bit integer. ToolBar and QMenu read 1 differently: of the texts tried only -1 shows the
  // tool bar, while 1 and True both show the menu.
  struct Case { QString section, key, value; std::function<bool(const ProgState&, const BarStates&)> check; } cases[] = {
      {"Print", "PrnFontName", "", [](auto& p, auto&) { return p.PrnFontName == "ＭＳ 明朝"; }},
      {"Data", "SokKyoRud", "1", [](auto& p, auto&) { return p.SokKyoRud == 10; }},
      {"Data", "SokKyoRud", "x", [](auto& p, auto&) { return p.SokKyoRud == 10; }},
      {"Digi", "DigiBps", "abc", [](auto& p, auto&) { return p.DigiBps == 2400; }},
      {"Digi", "DigiBps", "40000", [](auto& p, auto&) { return p.DigiBps == 2400; }}, // beyond 16 bits
      {"Digi", "DigiBit", "7.5", [](auto& p, auto&) { return p.DigiBit == 8; }},     // half to even
      {"AllWindow", "ToolBar", "0", [](auto&, auto& b) { return !b.ToolBar; }},
      {"AllWindow", "ToolBar", "1", [](auto&, auto& b) { return !b.ToolBar; }},
      {"ALLWINDOW", "TOOLBAR", "-1", [](auto&, auto& b) { return b.ToolBar; }},
      {"AllWindow", "StatusBar", "0", [](auto&, auto& b) { return !b.StatusBar && b.ToolBar; }},
      {"AllWindow", "QMenu", "0", [](auto&, auto& b) { return !b.QMenu; }},
      {"AllWindow", "Qmenu", "False", [](auto&, auto& b) { return !b.QMenu; }},
      {"AllWindow", "QMenu", "1", [](auto&, auto& b) { return b.QMenu; }},
      {"AllWindow", "QMenu", "True", [](auto&, auto& b) { return b.QMenu; }},
  };
  for (const Case& c : cases) {
    const QString ini = iniIn(makeTempDir());
    put(ini, c.section, c.key, c.value);
    ProgState p;
    const BarStates bars = Load_ini(p, ini, makeTempDir());
    EXPECT_TRUE(c.check(p, bars)) << c.key.toStdString() << "=" << c.value.toStdString();
  }
}

TEST(ProgIni, OldDigitizerNamesAreMapped) {
  // Stored text on the left, expected name on the right. The bare ALC name gets both the year
  // range and the mode added. A name that already ends in the mode stays as it is, so loading it
  // again after a save adds nothing more.
  const QString cases[][2] = {
      {"武藤工業     XLC No.0", "武藤工業     XLC No.0 ﾎﾟｲﾝﾄﾓｰﾄﾞ"},
      {"武藤工業     ALC 1998年以前製造", "武藤工業     ALC 1998年以前製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ"},
      {"武藤工業     ALC", "武藤工業     ALC 1998年以前製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ"},
      {"武藤工業     ALC 1999年以降製造", "武藤工業     ALC 1999年以降製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ"},
      {"グラフテック KD･KW 0.1mm", "グラフテック KD･KW 0.1mm ﾎﾟｲﾝﾄﾓｰﾄﾞ"},
      {"グラフテック KD･KW 0.025mm", "グラフテック KD･KW 0.025mm ﾎﾟｲﾝﾄﾓｰﾄﾞ"},
      {"ｾｲｺｰ電子工業 DH", "ｾｲｺｰ電子工業 DH ﾕﾆﾊﾞｰｻﾙﾊﾞｲﾅﾘ ﾎﾟｲﾝﾄﾓｰﾄﾞ"},
      {"武藤工業 ALC", "武藤工業 ALC"}, // exact comparison, blanks included
      {"武藤工業     XLC No.0 ﾎﾟｲﾝﾄﾓｰﾄﾞ", "武藤工業     XLC No.0 ﾎﾟｲﾝﾄﾓｰﾄﾞ"},
      {"なし", "なし"},
  };
  for (const auto& c : cases) EXPECT_EQ(MapDigiType(c[0]), c[1]) << c[0].toStdString();

  // read through the file and written back under the new name
  const QString ini = iniIn(makeTempDir());
  put(ini, "Digi", "DigiType", "武藤工業     ALC");
  ProgState p;
  Load_ini(p, ini, makeTempDir());
  // Until this call the file still holds the old name, so the new one read below shows that the
  // mapped text was saved.
  Save_ini(p, ini);
  EXPECT_EQ(GetIni(ini, "Digi", "DigiType", ""), "武藤工業     ALC 1998年以前製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ");
}

TEST(ProgIni, SettingsFileMayBeRedirected) {
  const QString first = testWinDir() + "/QXWINMOK.INI";
  QFile::remove(first);
  EXPECT_EQ(IniFilePath(), first);
  const QString other = makeTempDir() + "/other.ini";
  // The redirect is looked up in the first file. The target is never created, so IniFilePath hands
  // back its path without asking that it exist.
  put(first, "etc", "ini", other);
  EXPECT_EQ(IniFilePath(), other);
  QFile::remove(first);
}

TEST(ProgIni, MainWindowSection) {
  const QString ini = iniIn(makeTempDir());
  MainWinRect none = ReadMainWin(ini);
  EXPECT_EQ(none.Top, 0);
  EXPECT_EQ(none.Left, 0);
  EXPECT_EQ(none.Height, 5985);
  EXPECT_EQ(none.Width, 9585);
  EXPECT_EQ(none.LstWinState, 0);

  // The rectangle's order is top, left, height, width, window state; the bars' is tool bar, status
  // bar, menu. None of the five numbers equals its default, so a value that was not stored would
  // be noticed.
  WriteMainWin(ini, {120, 240, 7000, 11000, 2}, {false, true, false});
  const MainWinRect r = ReadMainWin(ini);
  EXPECT_EQ(r.Top, 120);
  EXPECT_EQ(r.Left, 240);
  EXPECT_EQ(r.Height, 7000);
  EXPECT_EQ(r.Width, 11000);
  EXPECT_EQ(r.LstWinState, 2);
  EXPECT_EQ(GetIni(ini, "AllWindow", "ToolBar", ""), "0");
  EXPECT_EQ(GetIni(ini, "AllWindow", "StatusBar", ""), "-1");
  EXPECT_EQ(GetIni(ini, "AllWindow", "QMenu", ""), "0");

  // Width takes the number at the start of its text
  put(ini, "MainWin", "Width", "8000px");
  EXPECT_EQ(ReadMainWin(ini).Width, 8000);
  // Text with no number at its start gives 0; the default 9585 is for a missing key.
  put(ini, "MainWin", "Width", "wide");
  EXPECT_EQ(ReadMainWin(ini).Width, 0);
}

TEST(ProgIni, ReadOnlyProgramFolderKeepsDataInTheUsersDataFolder) {
  const QString data = makeTempDir();
  // Must be set before DefaultFolders runs, since the data folder is derived from it. It holds for
  // the whole process, hence the removal at the end.
  qputenv("XDG_DATA_HOME", data.toUtf8());
  const QString prog = data + "/no-such-install";
  const ProgFolders f = DefaultFolders(prog);
  EXPECT_EQ(f.Datdir, data + "/qxmok/DAT/");
  EXPECT_EQ(f.Bakdir, data + "/qxmok/BAK/");
  EXPECT_EQ(f.Dxfdir, data + "/qxmok/Dxf/");
  EXPECT_EQ(f.Txtdir, data + "/qxmok/Txt/");
  EXPECT_EQ(f.UserInitdir, data + "/qxmok/INIT/");
  EXPECT_EQ(f.Initdir, prog + "/INIT/");
  EXPECT_EQ(f.Scrdir, prog + "/SCR/");
  ProgState p;
  Load_ini(p, iniIn(makeTempDir()), prog);
  EXPECT_TRUE(QFileInfo(p.Datdir).isDir());
  EXPECT_TRUE(QFileInfo(p.UserInitdir).isDir());
  qunsetenv("XDG_DATA_HOME");
}

// The user's folder lists the installed basic conditions beside the user's own, at first and
// after the user has saved one; the user's files are never replaced. The copies of read-only
// installed files are the user's to save over.
TEST(ProgIni, TheUsersBasicConditionFolderHoldsTheInstalledOnes) {
  const QString installed = makeTempDir() + "/";
  const QString user = makeTempDir() + "/";
  writeBytes(installed + "Default.Din", "installed 1");
  writeBytes(installed + "Default2.Din", "installed 2");
  writeBytes(installed + "readme.txt", "not a basic condition");
  const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  for (const char* name : {"Default.Din", "Default2.Din"}) ASSERT_TRUE(QFile::setPermissions(installed + name, readOnly));

  // The first copy is made as an installed program's user makes it, one who cannot write the
  // installed files (as root, the user nobody, in a child process).
  const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                   QFileDevice::WriteOther | QFileDevice::ExeOther;
  // When the tests run as root, the user nobody has only the rights for others on these folders:
  // write to add files, execute to reach them.
  ASSERT_TRUE(QFile::setPermissions(installed, all) && QFile::setPermissions(user, all));
  // The change of user happens in the child process, so the parent keeps its rights. The group is
  // dropped first because after setuid the process may no longer change it. Exit code 2 marks a
  // failed switch, and the copied files remain on disk for the checks below.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(2);
        CopyInstalledDin(installed, user);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(QDir(user).entryList(QDir::Files), QStringList({"Default.Din", "Default2.Din"}));
  for (const char* name : {"Default.Din", "Default2.Din"}) {
    // The copies must not take over the read-only bits of the installed files, or the user could
    // not save over them.
    EXPECT_TRUE(QFileInfo(user + name).permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        << name;
  }

  writeBytes(user + "Mine.DIN", "mine");
  writeBytes(user + "Default2.Din", "edited by the user");
  // A copy the user deleted comes back at the next call, while the edited Default2.Din is left
  // alone.
  QFile::remove(user + "Default.Din");
  writeBytes(installed + "Extra.DIN", "installed later");
  CopyInstalledDin(installed, user);
  EXPECT_EQ(QDir(user).entryList(QDir::Files), QStringList({"Default.Din", "Default2.Din", "Extra.DIN", "Mine.DIN"}));
  EXPECT_EQ(readBytes(user + "Default.Din"), "installed 1");
  EXPECT_EQ(readBytes(user + "Default2.Din"), "edited by the user");
  EXPECT_EQ(readBytes(user + "Mine.DIN"), "mine");
}
