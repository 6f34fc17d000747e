#include "entry/SystemSet.h"

#include "route/common/Cp932.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(SystemSet, FontsWithDoubleByteNames) {
  EXPECT_TRUE(SysFontListed("ＭＳ 明朝"));
  EXPECT_TRUE(SysFontListed("IPAexゴシック"));
  EXPECT_FALSE(SysFontListed("@ＭＳ 明朝"));
  EXPECT_FALSE(SysFontListed("Noto Sans CJK JP"));
  EXPECT_FALSE(SysFontListed("ﾀﾏﾔ")); // half-width katakana take one byte
}

TEST(SystemSet, LoadAndStoreKeepWhatTheListsCannotShow) {
  ProgState p;
  p.DigiType = "武藤工業     XLC No.0"; // not a model of the list
  p.DigiPort = "COM2:";
  p.DigiBps = 2400;
  p.DigiBit = 9;
  p.DigiParity = "偶数";
  p.DigiStopBit = 1.5f;
  p.DigiFlow = "なし";
  p.Datakugiri = 1;
  p.StrDquo = 3;
  p.PrnFontName = "ＭＳ 明朝";
  p.UsePlotter = -1;
  p.PlotterName = "plot";
  SysForm f = SysLoad(p);
  EXPECT_EQ(f.Comm, (std::array<int, 7>{0, 1, 3, -1, 2, 1, -1}));
  EXPECT_EQ(f.Kugiri, 1);
  EXPECT_EQ(f.Dquo, -1);
  EXPECT_TRUE(f.UsePlotter);

  f.Paths = {"d/", "b/", "i/", "s/", "t/", "x/"};
  f.UsePlotter = false;
  f.FontName.clear();
  f.Comm[5] = 2;
  SysStore(p, f);
  EXPECT_EQ(p.DigiType, "なし");
  EXPECT_EQ(p.DigiBps, 2400);
  EXPECT_EQ(p.DigiBit, 9);
  EXPECT_EQ(p.DigiStopBit, 2.0f);
  EXPECT_EQ(p.DigiFlow, "なし"); // no flow control stays
  EXPECT_EQ(p.StrDquo, 3);
  EXPECT_EQ(p.UsePlotter, 0);
  EXPECT_EQ(p.PlotterName, "plot");
  EXPECT_EQ(p.PrnFontName, "ＭＳ 明朝");
  EXPECT_EQ(p.Scrdir, "s/");
  EXPECT_EQ(p.Dxfdir, "x/");

  f.Comm[5] = 1;
  SysStore(p, f);
  EXPECT_EQ(p.DigiStopBit, 1.5f);
  EXPECT_EQ(SysLoad(p).Comm[5], 1);
}

TEST(SystemSet, OutputFoldersAreMadeOneLevelDeep) {
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  const QString base = makeTempDir();
  SysForm f;
  f.Paths[4] = base + "/TXT/";
  f.Paths[5] = base + "/NO/DXF";
  SysMakeOutFolders(f);
  EXPECT_TRUE(QDir(base + "/TXT").exists());
  EXPECT_FALSE(QDir(base + "/NO").exists());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "フォルダの作成に失敗しました\n\n" + f.Paths[5]);
  EXPECT_EQ(dialogs.messages[0].caption, "QX-MOK 土量計算システム");
  dialogs.messages.clear();
  f.Paths[5].clear();
  SysMakeOutFolders(f); // existing and blank folders: nothing to do
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(SystemSet, DevicePathsOfThePorts) {
  ProgState p;
  p.DigiPath = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3"};
  SysForm f = SysLoad(p);
  EXPECT_EQ(f.DigiPaths, p.DigiPath);
  f.DigiPaths[1] = "/dev/serial/by-id/usb-tablet";
  SysStore(p, f);
  EXPECT_EQ(p.DigiPath[1], "/dev/serial/by-id/usb-tablet");
}

// Only the data and backup folders must name a folder: blank there (blanks only count as blank)
// is refused, the first of them named, also when the program holds that blank already; a blank
// text or DXF folder is no folder to make and stays allowed.
TEST(SystemSet, BlankDataAndBackupFoldersAreRefused) {
  ProgState p;
  p.Datdir = "/d/dat/";
  p.Bakdir = "/d/bak/";
  const struct {
    std::size_t path;
    QString text;
    int refused; // -1: taken
  } cases[] = {
      {0, "", 0}, {0, " \t", 0}, {1, "", 1}, {1, "\u3000", 1}, {4, "", -1}, {5, "  ", -1}, {1, " b", -1},
  };
  for (const auto& c : cases) {
    SysForm f = SysLoad(p);
    f.Paths[c.path] = c.text;
    const std::optional<SysPathRefusal> r = SysRefusedPath(p, f);
    EXPECT_EQ(r ? r->path : -1, c.refused) << c.path << " \"" << c.text.toStdString() << '"';
    if (r) {
      EXPECT_EQ(r->why, "フォルダ名が空欄のため使用できません");
    }
  }
  ProgState blank = p;
  blank.Datdir.clear();
  blank.Bakdir.clear();
  SysForm both = SysLoad(blank);
  ASSERT_TRUE(SysRefusedPath(blank, both));
  EXPECT_EQ(SysRefusedPath(blank, both)->path, 0);
  both.Paths[0] = "/d/dat/";
  EXPECT_EQ(SysRefusedPath(blank, both)->path, 1);
}
