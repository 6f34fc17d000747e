/*
 * Tests the main window's life from start to exit: what it loads, when it refuses to start, what
 * it writes to the settings file, and how it switches between volume and movement mode. Each test
 * builds a window, calls MDIForm_Load and reads the result from the shared program and route
 * state, the recorded messages and the window's own widgets. A start that returns false must leave
 * no settings file behind. Settings are written when the window closes, so several tests close one
 * window and open another to see the values come back.
 */
#include "shell/ui/mfmMain.h"

#include "../ShellFixture.h"
#include "route/common/Ini.h"
#include "shell/InstanceLock.h"
#include "route/common/ui/ScreenFit.h"
#include "support/FailingRead.h"
#include "support/FileSizeLimit.h"
#include "support/LockHolder.h"

#include <QGuiApplication>
#include <QScreen>

#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <optional>
#include <unistd.h>

namespace {

const QString kTitle = "QX-MOK 土量計算システム";

class MainWindow : public ShellFixture {
protected:
  QString ini = testWinDir() + "/QXWINMOK.INI";

  // Also called by a test for each of its cases, to bring the shared state and the settings file
  // back to the beginning.
  void SetUp() override {
    ShellFixture::SetUp();
    QFile::remove(ini);
  }
  StartArgs route(const QString& path) { return {true, path}; }
  QString status(const mfmMain& w) const { return w.sbStatusBar->text(); }
};

} // namespace

TEST_F(MainWindow, StartWithoutRouteReadsTheDefaultConditions) {
  mfmMain w(prog);
  ASSERT_TRUE(w.MDIForm_Load({true, ""}));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(w.windowTitle(), kTitle + " [ 新規 ]");
  EXPECT_EQ(Ros().RosInf.ROSNAME, "既定");
  EXPECT_EQ(Prog().ModeCode, "DOR");
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_EQ(Prog().IniFile, ini);
  EXPECT_EQ(Prog().Datdir, prog + "/DAT/");
  EXPECT_TRUE(w.isEnabled());
  EXPECT_EQ(status(w), "");
  EXPECT_TRUE(w.mnuView_Bar[0]->isChecked());
  EXPECT_TRUE(w.mnuView_Bar[1]->isChecked());
  // Only the entry leading to the other mode is visible, so in volume mode the one for movement
  // mode shows.
  EXPECT_TRUE(w.mnuIdo->isVisible());
  EXPECT_FALSE(w.mnuDor->isVisible());
  EXPECT_FALSE(QFile::exists(ini)); // the start writes nothing
}

TEST_F(MainWindow, StartWithARouteFileOpensItOnStationOne) {
  const QString path = dat + "r.MOK";
  writeMok(path, "route");
  mfmMain w(prog);
  ASSERT_TRUE(w.MDIForm_Load(route(path)));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Ros().RosInf.ROSNAME, "route");
  EXPECT_EQ(Prog().RosFileName, path);
  EXPECT_EQ(w.windowTitle(), kTitle + " [ " + path + " ]");
  // A route given at the start opens the area window on its first station; loading alone does not
  // count as a change to the route.
  EXPECT_EQ(Prog().EditSokNo, 1);
  EXPECT_TRUE(calls.contains("MenChoEd 1"));
  EXPECT_TRUE(w.mnuWin_Mencho->isChecked());
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(MainWindow, StartWithAnotherFileTellsSoAndStartsANewRoute) {
  const QString path = dat + "notes.txt";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a route\r\n");
  file.close();
  // The two reasons come from different checks: the first file exists but lacks the heading line,
  // the second does not exist. Both end in the same new route.
  const struct { QString path, reason; } cases[] = {
      {path, "QX-MOKのデータファイルの見出し行がありません"}, {dat + "missing.MOK", "ファイルが見つかりません"}};
  for (const auto& [p, reason] : cases) {
    dialogs.messages.clear();
    mfmMain w(prog);
    ASSERT_TRUE(w.MDIForm_Load(route(p)));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "これはQX-MOKのファイルではありません\n" + reason);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(dialogs.messages[0].caption, kTitle);
    EXPECT_EQ(Prog().RosFileName, "");
    EXPECT_EQ(w.windowTitle(), kTitle + " [ 新規 ]");
    EXPECT_EQ(Ros().RosInf.ROSNAME, "既定");
    EXPECT_FALSE(w.mnuWin_Mencho->isChecked());
  }
}

TEST_F(MainWindow, RouteFileThatFailsToReadLeavesTheNewRoute) {
  const QString path = dat + "bad.MOK";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The heading line is right, so the file passes the first check and fails only while its data is
  // read: it announces 2000000000 stations but holds one name.
  file.write("/*MOK FOR WINDOWS DATA FILE*/\r\n[SOKUDATA]\r\nSOKCNT=2000000000\r\nNAME1=a,\r\n");
  file.close();
  mfmMain w(prog);
  ASSERT_TRUE(w.MDIForm_Load(route(path)));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.contains(path));
  EXPECT_EQ(Prog().RosFileName, "");
  EXPECT_EQ(w.windowTitle(), kTitle + " [ 新規 ]");
  EXPECT_EQ(Ros().RosInf.ROSNAME, "既定");
  // Nothing of the half-read route may remain; the station count is back at 0 and the default
  // conditions are loaded.
  EXPECT_EQ(Ros().SOKCNT, 0);
  EXPECT_FALSE(w.mnuWin_Mencho->isChecked());
}

TEST_F(MainWindow, SecondInstanceEndsAtItsStartWithoutWritingAnything) {
  // Takes the lock of the same settings folder before the window starts, which is what a running
  // program would do.
  InstanceLock running(WinDir());
  ASSERT_TRUE(running.tryLock());
  mfmMain w(prog);
  EXPECT_FALSE(w.MDIForm_Load({true, ""}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "すでに起動しています");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(dialogs.fileRequests.empty());
  EXPECT_FALSE(QFile::exists(ini));
  EXPECT_TRUE(running.tryLock()); // the running instance keeps its lock
}

// A lock file left by a program that crashed, holding anything or naming another computer,
// blocks no start; one that a running program holds still ends it, naming the other computer
// when the program runs there.
TEST_F(MainWindow, StartTakesOverALockNoRunningProgramHolds) {
  const QString lock = WinDir() + "/qxmok.lock";
  // The three lines are the process number, the program name and the computer name. The last one
  // is what the refusal message quotes.
  const QByteArray other = "4242\nqxmok\nother-pc\n";
  for (const QByteArray& left : {QByteArray(), QByteArray("\x81\xff garbage"), other}) {
    SCOPED_TRACE(left.toStdString());
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(left);
    file.close();
    {
      // The inner block ends the window's life, which gives up the lock; the check after it needs
      // the lock file to be gone.
      mfmMain w(prog);
      EXPECT_TRUE(w.MDIForm_Load({true, ""}));
      EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_FALSE(QFile::exists(lock));
  }
  const struct {
    QByteArray text;
    QString refusal;
  } held[] = {
      {"", "すでに起動しています"},
      {other, "すでに別のコンピュータ other-pc で起動しています\n設定フォルダ: " + WinDir()},
  };
  for (const auto& h : held) {
    SCOPED_TRACE(h.refusal.toStdString());
    dialogs.messages.clear();
    // Unlike the leftover files above, this lock is really held while the window starts, so the
    // same contents now lead to a refusal.
    LockHolder running(lock, h.text);
    ASSERT_TRUE(running.held());
    mfmMain w(prog);
    EXPECT_FALSE(w.MDIForm_Load({true, ""}));
    EXPECT_EQ(messageTexts(), QStringList{h.refusal});
    EXPECT_FALSE(QFile::exists(ini));
  }
}

// A settings folder in which the lock file cannot be written ends the start with the real
// cause; "すでに起動しています" is said only while another instance holds the lock.
TEST_F(MainWindow, UnwritableSettingsFolderEndsTheStartNamingTheCause) {
  const QString base = makeTempDir();
  QFile file(base + "/file");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QDir().mkpath(base + "/locked");
  // Without the write permission no lock file can be created in the folder, though it can still be
  // entered and read.
  QFile::setPermissions(base + "/locked", QFile::ReadOwner | QFile::ExeOwner);
  const struct {
    QString dir, why;
    bool full = false;       // no file may grow, as on a full disk
    bool unlessRoot = false; // permissions do not hold for root
  } cases[] = {
      {base + "/file", "フォルダの場所に同じ名前のファイルがあります"},
      {base + "/file/qxmok", "保存先のフォルダが見つかりません"},
      {base + "/free", "ファイルの大きさが上限を超えました", true},
      {base + "/locked", "保存先のフォルダに書き込む権限がありません", false, true},
  };
  const QByteArray saved = qgetenv("QXMOK_WINDIR");
  for (const auto& c : cases) {
    // Root may write regardless of the permission bits, so this case would start normally there.
    if (c.unlessRoot && geteuid() == 0) continue;
    SCOPED_TRACE(c.dir.toStdString());
    dialogs.messages.clear();
    qputenv("QXMOK_WINDIR", c.dir.toUtf8());
    {
      mfmMain w(prog);
      std::optional<FileSizeLimit> limit;
      // The limit is set after the window is built and is lifted before the window is destroyed,
      // so it covers the start alone.
      if (c.full) limit.emplace(0);
      EXPECT_FALSE(w.MDIForm_Load({true, ""}));
    }
    // Restored only after the inner block, so the window is destroyed while its own settings
    // folder is still the current one.
    qputenv("QXMOK_WINDIR", saved);
    EXPECT_EQ(messageTexts(), QStringList{"設定フォルダに書き込めないため起動できません。\n" + c.dir + "\n" + c.why});
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
  }
}

TEST_F(MainWindow, ExitWithoutChangesWritesTheSettings) {
  mfmMain w(prog);
  ASSERT_TRUE(w.MDIForm_Load({true, ""}));
  w.show();
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(status(w), "おつかれさまでした...");
  EXPECT_EQ(GetIni(ini, "Directory", "Datdir", ""), prog + "/DAT/");
  EXPECT_EQ(GetIni(ini, "MainWin", "LstWinState", ""), "0");
  EXPECT_EQ(GetIni(ini, "AllWindow", "ToolBar", ""), "-1");
  // Sizes are stored in twips, 15 to the pixel: a window 500 pixels wide is written as 7500.
  EXPECT_EQ(GetIni(ini, "MainWin", "Width", "").toInt(), w.width() * 15);
}

// The settings written at exit never cut a file whose reading failed partway.
TEST_F(MainWindow, ExitLeavesASettingsFileReadInPartWhole) {
  const QByteArray settings = "[Directory]\r\nDatdir=" + dat.toUtf8() +
                              "\r\n[ETC]\r\nPrinterName=Office\r\n[MainWin]\r\nLstWinState=0\r\nTop=1200\r\n";
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(settings);
  file.close();
  {
    mfmMain w(prog);
    ASSERT_TRUE(w.MDIForm_Load({true, ""}));
    w.show();
    // Set after loading, so the start reads the whole file and only the reads made while closing
    // fail. Writing from such a partial reading would drop the entries that were not reached.
    ProfileReadsFail failing(30);
    EXPECT_TRUE(w.close());
  }
  // The window still closes, but the file must be the same byte for byte; keeping the old settings
  // is preferred to storing the new ones.
  EXPECT_EQ(contents(ini), settings);
  // The next exit, with reading back, writes its settings beside the rest.
  mfmMain w(prog);
  ASSERT_TRUE(w.MDIForm_Load({true, ""}));
  w.show();
  EXPECT_TRUE(w.close());
  EXPECT_EQ(GetIni(ini, "ETC", "PrinterName", ""), "Office");
  EXPECT_EQ(GetIni(ini, "MainWin", "Width", "").toInt(), w.width() * 15);
}

TEST_F(MainWindow, PlacesItselfOnTheScreenAndStoresTheSamePlaceItRestores) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  {
    // A fresh settings folder: 80 % of the screen, centred.
    mfmMain w(prog);
    ASSERT_TRUE(w.MDIForm_Load({true, ""}));
    w.show();
    EXPECT_EQ(w.geometry(), FirstPlace(available));
    // Leaves the first place for one that differs in position and size, so the restarts below
    // cannot pass by choosing the default again.
    w.setGeometry(available.left() + 30, available.top() + 40, 500, 300);
    EXPECT_TRUE(w.close());
  }
  for (int start = 0; start < 3; ++start) { // no drift from one start to the next
    mfmMain w(prog);
    ASSERT_TRUE(w.MDIForm_Load({true, ""}));
    w.show();
    EXPECT_EQ(w.geometry(), QRect(available.left() + 30, available.top() + 40, 500, 300));
    EXPECT_TRUE(w.close());
  }
  // A place above or left of the screen comes back onto it.
  ASSERT_TRUE(PutIni(ini, "MainWin", "Top", "-13500"));
  // In pixels these are 900 above and 200 left of the origin, since 15 twips make one pixel. The
  // window is expected at the edge of the usable screen instead.
  ASSERT_TRUE(PutIni(ini, "MainWin", "Left", "-3000"));
  mfmMain w(prog);
  ASSERT_TRUE(w.MDIForm_Load({true, ""}));
  EXPECT_EQ(w.geometry().topLeft(), QPoint(std::max(available.left(), 0), std::max(available.top(), 0)));
}

TEST_F(MainWindow, ExitWithChangesFollowsTheAnswer) {
  struct Case {
    QString file; // route file name ("" new route, "missing/..." not writable)
    MsgAnswer answer;
    bool closes;
  } cases[] = {
      {"r.MOK", MsgAnswer::Cancel, false},
      {"r.MOK", MsgAnswer::No, true},
      {"r.MOK", MsgAnswer::Yes, true},
      {"missing/r.MOK", MsgAnswer::Yes, false}, // the save fails: the program stays
      {"", MsgAnswer::Yes, false},              // save as cancelled
  };
  for (const Case& c : cases) {
    // Removes the settings file of the case before, since its presence is what shows below that
    // this exit was completed.
    SetUp();
    mfmMain w(prog);
    ASSERT_TRUE(w.MDIForm_Load({true, ""}));
    w.show();
    Prog().RosFileName = c.file.isEmpty() ? "" : dat + c.file;
    Prog().RosChanged = -1;
    dialogs.answers.push_back(c.answer);
    // The case's answer goes to the question about saving; a further message, such as the one
    // after a failed save, is cancelled.
    dialogs.defaultAnswer = MsgAnswer::Cancel;
    EXPECT_EQ(w.close(), c.closes);
    EXPECT_EQ(dialogs.messages[0].text,
              (c.file.isEmpty() ? " [ 新規 ]" : dat + c.file) + "は変更されています。保存しますか？");
    // The settings are written only when the window really closes, so a cancelled exit or a failed
    // save leaves no file.
    EXPECT_EQ(QFile::exists(ini), c.closes);
    EXPECT_EQ(w.isVisible(), !c.closes);
    if (c.answer == MsgAnswer::Yes) {
      // After Yes the changed mark is cleared only if the save worked; otherwise it stays, and the
      // next exit asks again.
      EXPECT_EQ(Prog().RosChanged == 0, c.closes);
    }
  }
}

TEST_F(MainWindow, WindowStateAndBarsRoundTrip) {
  ASSERT_TRUE(PutIni(ini, "AllWindow", "ToolBar", "0"));
  // On is stored as -1, and a 1 is not taken for it: the status bar comes up hidden and is written
  // back as 0.
  ASSERT_TRUE(PutIni(ini, "AllWindow", "StatusBar", "1"));
  ASSERT_TRUE(PutIni(ini, "MainWin", "LstWinState", "2"));
  {
    mfmMain w(prog);
    ASSERT_TRUE(w.MDIForm_Load({true, ""}));
    EXPECT_FALSE(w.mnuView_Bar[0]->isChecked());
    EXPECT_FALSE(w.mnuView_Bar[1]->isChecked());
    EXPECT_TRUE(w.tbToolBar[0]->isHidden());
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_TRUE(w.isMaximized());
    w.show();
    EXPECT_TRUE(w.close());
  }
  EXPECT_EQ(GetIni(ini, "AllWindow", "ToolBar", ""), "0");
  EXPECT_EQ(GetIni(ini, "AllWindow", "StatusBar", ""), "0");
  EXPECT_EQ(GetIni(ini, "MainWin", "LstWinState", ""), "2");

  mfmMain w(prog);
  ASSERT_TRUE(w.MDIForm_Load({true, ""}));
  // The tool bar was stored as off, so this one click turns it on and the exit writes -1.
  w.mnuView_Bar_Click(0);
  w.showMinimized();
  EXPECT_TRUE(w.close());
  EXPECT_EQ(GetIni(ini, "AllWindow", "ToolBar", ""), "-1");
  EXPECT_EQ(GetIni(ini, "MainWin", "LstWinState", ""), "0"); // minimised is stored as normal
}

TEST_F(MainWindow, MovementModeNeedsAStation) {
  mfmMain w(prog);
  ASSERT_TRUE(w.MDIForm_Load({true, ""}));
  calls.clear();
  w.mnuIdo_Click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "測点を１点以上入力して下さい");
  EXPECT_EQ(Prog().ModeCode, "DOR");
  EXPECT_TRUE(w.mnuIdo->isVisible());
  // The refusal comes before the first step of the switch, so nothing was saved, hidden or loaded.
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MainWindow, ModeSwitchRebuildsMenusWindowsAndFlags) {
  ShellHooks& s = Shell();
  auto note = [this](const QString& name) { return [this, name] { calls << name; }; };
  s.PaletShow = note("PaletShow");
  s.PaletHide = note("PaletHide");
  s.SokShow = note("SokShow");
  s.SokHide = note("SokHide");
  s.MenchoShow = note("MenchoShow");
  s.MonitorShow = note("MonitorShow");
  s.IdoWindowsLoad = note("IdoWindowsLoad");
  s.IdoWindowsUnload = note("IdoWindowsUnload");
  s.ZanFusoLoad = note("ZanFusoLoad");
  s.ZanFusoUnload = note("ZanFusoUnload");
  s.Kub_ListSet = note("chain");
  mfmMain w(prog);
  s.QMenuCaption = [this](int, const QString& text) { calls << text; };
  ASSERT_TRUE(w.MDIForm_Load({true, ""}));
  Ros().SOKCNT = 1;
  // The marks are set by hand to stand for open windows; the switch goes by them when it decides
  // what to close and load.
  w.mnuWin_Mencho->setChecked(true);
  w.mnuWin_Monitor->setChecked(true);
  w.mnuView_ZanFuso->setChecked(true);
  calls.clear();

  w.mnuIdo_Click();
  EXPECT_EQ(Prog().ModeCode, "IDO");
  // What is typed is taken into the route first.
  EXPECT_EQ(calls, QStringList({"MenChoSv 1", "SaveSok", "PaletHide", "SokHide", "MenchoHide", "UnloadMonitor",
                                "IdoWindowsLoad", "ZanFusoLoad", "chain", "土量計算モード"}));
  EXPECT_FALSE(w.mnuWin_Mencho->isChecked());
  EXPECT_FALSE(w.mnuWin_Monitor->isChecked());
  EXPECT_TRUE(w.mnuView_SkmPalet->isChecked()); // the palette comes back with volume mode
  EXPECT_FALSE(w.mnuSokuT->menuAction()->isEnabled());
  EXPECT_TRUE(w.mnuCalc->menuAction()->isEnabled());
  EXPECT_TRUE(w.mnuDor->isVisible());
  EXPECT_FALSE(w.mnuIdo->isVisible());
  EXPECT_FALSE(w.mnuView_SkmPalet->isEnabled());
  EXPECT_TRUE(w.mnuView_ZanFuso->isEnabled());
  EXPECT_TRUE(w.tbToolBar[0]->isHidden());
  EXPECT_FALSE(w.tbToolBar[1]->isHidden());
  EXPECT_TRUE(w.isEnabled());
  EXPECT_EQ(status(w), "");

  // the tool-bar toggle builds the mode again
  calls.clear();
  w.mnuView_Bar_Click(0);
  EXPECT_TRUE(calls.contains("chain"));
  // Entry 0 stands for the tool bar of the current mode, so here it hides bar 1. The second click
  // shows it again.
  EXPECT_TRUE(w.tbToolBar[1]->isHidden());
  w.mnuView_Bar_Click(0);

  // Both flags are set to the opposite of what leaving movement mode gives, so the checks below
  // see them really change: 0 becomes -1 and -1 becomes 0.
  Ros().IdoDataFlag = 0;
  Ros().IdoDataBroken = -1;
  calls.clear();
  w.mnuDor_Click();
  EXPECT_EQ(Prog().ModeCode, "DOR");
  EXPECT_EQ(calls, QStringList({"PaletShow", "SokShow", "IdoWindowsUnload", "ZanFusoUnload", "移動計算モード"}));
  EXPECT_EQ(Ros().IdoDataFlag, -1);
  EXPECT_EQ(Ros().IdoDataBroken, 0);
  EXPECT_TRUE(w.mnuSokuT->menuAction()->isEnabled());
  EXPECT_FALSE(w.tbToolBar[0]->isHidden());

  // rebuilding volume mode leaves the movement flags alone
  Ros().IdoDataFlag = 0;
  // The window is already in volume mode, so this only rebuilds it. The flag stays 0, because it
  // is reset only on coming from movement mode.
  w.mnuDor_Click();
  EXPECT_EQ(Ros().IdoDataFlag, 0);
}

TEST_F(MainWindow, PrintNeedsAStation) {
  mfmMain w(prog);
  ASSERT_TRUE(w.MDIForm_Load({true, ""}));
  w.mnuFile_Print_Click(0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "測点を１点以上入力して下さい");
  // The command blocks no input when it refuses, so the user can go on and enter a station.
  EXPECT_TRUE(w.isEnabled());
}
