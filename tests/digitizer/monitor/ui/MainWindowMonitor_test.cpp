// The monitor in the program's main window: its check mark, the digitizer menu, the station
// insert and delete commands and the key legend follow it. The stroke files beside a route as
// the main window's open and save commands reach them.
#include "digitizer/CoordText.h"
#include "digitizer/DigiState.h"
#include "digitizer/monitor/MonScale.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "entry/ui/EntryHooks.h"
#include "entry/ui/EntryWindows.h"
#include "entry/SokFields.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSokKyo.h"
#include "hooks/DigiMainHooks.h"
#include "hooks/MenuHooks.h"
#include "route/common/ui/SsGrid.h"
#include "route/ui/frmPcFile.h"
#include "shell/ShellFixture.h"
#include "shell/ui/EntryWiring.h"
#include "shell/ui/mfmMain.h"
#include "support/AddressSpaceLimit.h"
#include "support/MemoryNotice.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <csignal>

namespace {

class MainWindowMonitor : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    saved_.emplace(Digi(), MonBox(), MenuHook(), EntryHook(), DigiWin(), DigiMain());
    QFile::remove(testWinDir() + "/QXWINMOK.INI");
    Shell() = ShellHooks{};
    RosData ros;
    InitRosData(ros);
    ros.SOKCNT = 2;
    ros.SokData.resize(3);
    for (Long i = 1; i <= 2; ++i) {
      ros.SokData[std::size_t(i)].NAME1 = "NO.";
      ros.SokData[std::size_t(i)].NAME2 = QString::number(i - 1);
    }
    ASSERT_TRUE(WriteRosFile(ros, dat + "r.MOK"));
    w = std::make_unique<mfmMain>(prog);
    InstallEntryWindows(*w);
    InstallMonitor();
    ASSERT_TRUE(w->MDIForm_Load({true, dat + "r.MOK"}));
    w->show();
  }
  void TearDown() override {
    UnloadMonitor();
    UnloadEntryWindows();
    QApplication::processEvents();
    w.reset();
    std::tie(Digi(), MonBox(), MenuHook(), EntryHook(), DigiWin(), DigiMain()) = *saved_;
    ShellFixture::TearDown();
  }
  // The station commands show (and so can be enabled) while the station window is active.
  void stationWindowActive() {
    w->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(SokKyoWin().frame()));
    QApplication::processEvents();
  }
  // A route of two stations and one cut item at path, its strokes kept beside it when xylog
  // is set.
  static void writeStrokedRoute(const QString& path, Integer xylog = 1) {
    RosData ros;
    InitRosData(ros);
    ros.KOUCNT = 1;
    ros.KouData.assign(2, KouRec{});
    ros.KouData[1].KNAME = "切土";
    ros.KouData[1].SHU = 1;
    ros.KouData[1].YJUN = 1;
    addStations(ros, 2);
    ros.XYLOG = xylog;
    ros.RosInf.BACKFILE = 0;
    ASSERT_TRUE(WriteRosFile(ros, path));
  }
  // The strokes of station 1, item 1, value set `set` of the current route: "x,y x,y | ...".
  static QString strokes(int set = 1) {
    const RosData& ros = Ros();
    if (ros.SOKCNT < 1 || ros.KOUCNT < 1) return "<no cell>";
    const MenchoSide& side = ros.SokData[1].MENCHO[1].SIDE[std::size_t(set)];
    QStringList out;
    for (Long j = 1; j <= side.STROKECNT; ++j) {
      QStringList points;
      const StrokeRec& stroke = side.STROKE[std::size_t(j)];
      for (Long p = 1; p <= stroke.PNTCNT; ++p)
        points << CoordText(stroke.PNT[std::size_t(p)].X) + u',' + CoordText(stroke.PNT[std::size_t(p)].Y);
      out << points.join(' ');
    }
    return out.join(" | ");
  }
  void open(const QString& path) {
    dialogs.paths.push_back(path);
    w->mnuFile_Open->trigger();
  }
  // Save after an edit.
  void save() {
    Prog().RosChanged = -1;
    w->mnuFile_Save->trigger();
  }
  std::unique_ptr<mfmMain> w;

private:
  std::optional<std::tuple<DigiStateRec, MonExtent, MenuHooks, EntryHooks, DigiWinHooks, DigiMainHooks>> saved_;
};

} // namespace

TEST_F(MainWindowMonitor, TheMainWindowFollowsTheMonitor) {
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
  Shell().MonitorShow();
  frmMonitor* m = MonitorLoaded();
  ASSERT_TRUE(m);
  EXPECT_TRUE(w->mdiArea()->subWindowList().contains(qobject_cast<QMdiSubWindow*>(m->frame())));
  EXPECT_TRUE(w->mnuWin_Monitor->isChecked());
  EXPECT_TRUE(w->mnuDigi->isEnabled());
  stationWindowActive();
  EXPECT_TRUE(w->mnuSoku_Addline->isVisible());
  EXPECT_FALSE(w->mnuSoku_Addline->isEnabled());
  EXPECT_FALSE(w->mnuSoku_DelLine->isEnabled());
  DigiMain().DigiKeyShow("( DIN:読み取り )");
  EXPECT_FALSE(w->picDigiKey->isHidden());
  EXPECT_EQ(w->lblDigiKey->text(), "( DIN:読み取り )");
  // The area grid's rows and cursor reach the reading state.
  EXPECT_EQ(DigiWin().MenchoRows(), Long(Prog().KouUseCnt));

  // Choosing the command again closes the monitor and ends the reading.
  w->mnuWin_Monitor_Click();
  QApplication::processEvents();
  EXPECT_EQ(MonitorLoaded(), nullptr);
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
  EXPECT_FALSE(w->mnuDigi->isEnabled());
  stationWindowActive();
  EXPECT_TRUE(w->mnuSoku_Addline->isEnabled());
  EXPECT_TRUE(w->mnuSoku_DelLine->isEnabled());
  EXPECT_TRUE(w->picDigiKey->isHidden());
}

// Stroke files of other tools end their lines with LF alone, or hold one such line among CR
// LF ones: every stroke is read, and a save writes them all back.
TEST_F(MainWindowMonitor, StrokeFilesOfOtherLineEndsAreReadAndSavedWhole) {
  const QString route = dat + "s.MOK", dz1 = dat + "s.DZ1";
  writeStrokedRoute(route);
  const QByteArray crLf = "S1\r\nX1\r\n0,0,10,10\r\n1.5,3\r\nY1\r\n0,10,10,0\r\n2,4\r\nS2\r\n";
  const QString read = "0,0 0,10 10,10 10,0 | 1.5,2 3,4";
  for (const QByteArray& text : {QByteArray(crLf).replace("\r\n", "\n"),
                                 QByteArray(crLf).replace("0,10,10,0\r\n", "0,10,10,0\n")}) {
    writeBytes(dz1, text);
    dialogs.messages.clear();
    open(route);
    EXPECT_EQ(Prog().RosFileName, route);
    EXPECT_EQ(strokes(), read) << text.toStdString();
    save();
    EXPECT_EQ(Prog().RosChanged, 0);
    EXPECT_EQ(contents(dz1), crLf);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    open(route);
    EXPECT_EQ(strokes(), read);
  }
}

// A stroke file whose strokes the route does not hold (too large to read, beside a route
// opened without its strokes, or of another tool's layout, whose lines go nowhere) is kept in
// the backup folder under a name of its own before a save replaces it, also a save as under the
// route's own name, and the save says where; one that cannot be kept (no backup folder, a full
// disk) is not replaced, the box says why, nothing of the save is put in place (the route file
// and the other stroke file stay as they were) and the route stays modified.
TEST_F(MainWindowMonitor, AStrokeFileTheRouteDoesNotHoldIsKeptBeforeASaveReplacesIt) {
  const QString route = dat + "s.MOK", dz1 = dat + "s.DZ1";
  QByteArray huge = "S1\r\nX1\r\n1" + QByteArray(",1").repeated(9'999'999);
  huge += "\r\nY1\r\n" + huge.sliced(8) + "\r\nS2\r\n";
  const QByteArray other = "S1\r\nX1\r\n5,6\r\nY1\r\n7,8\r\nS2\r\n";
  QByteArray list = "1";
  for (int p = 2; p <= 3000; ++p) list += "," + QByteArray::number(p) + ".25";
  const QByteArray large = "S1\r\nX1\r\n" + list + "\r\nY1\r\n" + list + "\r\nS2\r\n";
  const QString kept = "座標データファイル " + dz1 + " のストロークは読み込まれていないため、元のファイルを ";
  const QString notKept = " に残そうとしましたができませんでした。このファイルは書き換えていません\n";
  const struct {
    const char* what;
    QByteArray dz1;
    Integer xylog;  // of the route file
    QString bakdir; // "" the program's own
    QStringList messages;
    QString copy;          // where it is kept, or where it was not
    bool saveAs = false;   // 名前を付けて保存 under the route's own name, answered Yes
    bool fullDisk = false; // no file may grow beyond twice the route file
  } cases[] = {
      {"over the reader's budget", huge, 1, "",
       {"座標データファイル " + dz1 + " はデータが大きすぎるため、ストロークを読み込みませんでした",
        kept + prog + "/BAK/s_1.DZ1.bak に残しました"},
       prog + "/BAK/s_1.DZ1.bak"},
      {"strokes not kept when it was opened, the backup folder the data folder", other, 0, dat,
       {kept + dat + "s_1.DZ1.bak に残しました"}, dat + "s_1.DZ1.bak"},
      {"saved as under its own name", other, 0, bak,
       {"s.MOK、s.DZ1 は既に存在します。\n上書きしますか？", kept + bak + "s_1.DZ1.bak に残しました"},
       bak + "s_1.DZ1.bak", true},
      {"another tool's layout", "POINT,1,10.5,20.5\r\nPOINT,2,11,21\r\n", 1, bak,
       {kept + bak + "s_1.DZ1.bak に残しました"}, bak + "s_1.DZ1.bak"},
      {"no backup folder", other, 0, prog + "/missing/",
       {kept + prog + "/missing/s_1.DZ1.bak" + notKept + "保存先のフォルダが見つかりません"},
       prog + "/missing/s_1.DZ1.bak"},
      {"a full disk", large, 0, bak, {kept + bak + "s_1.DZ1.bak" + notKept + "ファイルの大きさが上限を超えました"},
       bak + "s_1.DZ1.bak", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeStrokedRoute(route, c.xylog);
    const QByteArray routeBefore = contents(route);
    writeBytes(dz1, c.dz1);
    QFile::remove(dat + "s.DZ2");
    Prog().RosChanged = 0; // the open asks nothing after a case that could not save
    dialogs.messages.clear();
    open(route);
    ASSERT_EQ(Prog().RosFileName, route);
    EXPECT_EQ(strokes(), "");
    Ros().XYLOG = 1;
    if (!c.bakdir.isEmpty()) Prog().Bakdir = c.bakdir;
    std::optional<FileSizeLimit> limit;
    if (c.fullDisk) {
      ASSERT_GT(c.dz1.size(), 2 * QFileInfo(route).size());
      limit.emplace(rlim_t(2 * QFileInfo(route).size()));
    }
    if (c.saveAs) {
      dialogs.paths = {route};
      dialogs.answers = {MsgAnswer::Yes};
      w->mnuFile_Add->trigger();
    } else {
      save();
    }
    limit.reset();
    QStringList messages;
    for (const MsgRequest& m : dialogs.messages) messages << m.text;
    EXPECT_EQ(messages, c.messages);
    if (!c.messages.last().endsWith("に残しました")) {
      EXPECT_EQ(contents(dz1), c.dz1);
      EXPECT_FALSE(QFileInfo::exists(c.copy)); // nothing of the copy is left
      EXPECT_EQ(contents(route), routeBefore);
      EXPECT_FALSE(QFileInfo::exists(dat + "s.DZ2"));
      EXPECT_EQ(Prog().RosChanged, -1);
    } else {
      EXPECT_EQ(contents(c.copy), c.dz1);
      EXPECT_EQ(contents(dz1), "S1\r\nS2\r\n");
      EXPECT_EQ(Prog().RosChanged, 0);
      // The file now holds the route's strokes: the next save keeps nothing.
      dialogs.messages.clear();
      save();
      EXPECT_TRUE(dialogs.messages.empty());
      EXPECT_EQ(contents(dat + "s.DZ2"), "S1\r\nS2\r\n");
    }
    QFile::remove(c.copy);
  }
}

// A kept copy never replaces a file: not a stroke file of a route in the backup folder, nor an
// earlier kept copy, nor the copy kept from another route of the same name; it takes the next
// free number.
TEST_F(MainWindowMonitor, AKeptStrokeFileTakesANameNoFileHas) {
  const QByteArray many = "S1\r\nX1\r\n" + QByteArray("1,2\r\n").repeated(64) + "Y1\r\n" +
                          QByteArray("3,4\r\n").repeated(64) + "S2\r\n";
  writeStrokedRoute(bak + "r.MOK");
  writeBytes(bak + "r.DZ1", many);
  writeBytes(bak + "r_1.DZ1.bak", "an earlier copy");
  const struct {
    QString dir; // of r.MOK and r.DZ1
    QByteArray dz1;
    QString copy;
  } routes[] = {{prog + "/k1/", "S1\r\nX1\r\n5,6\r\nY1\r\n7,8\r\nS2\r\n", bak + "r_2.DZ1.bak"},
                {prog + "/k2/", "S1\r\nX1\r\n9\r\nY1\r\n9\r\nS2\r\n", bak + "r_3.DZ1.bak"}};
  for (const auto& r : routes) {
    QDir().mkpath(r.dir);
    writeStrokedRoute(r.dir + "r.MOK", 0);
    writeBytes(r.dir + "r.DZ1", r.dz1);
  }
  for (const auto& r : routes) {
    open(r.dir + "r.MOK");
    ASSERT_EQ(Prog().RosFileName, r.dir + "r.MOK");
    Ros().XYLOG = 1;
    dialogs.messages.clear();
    save();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "座標データファイル " + r.dir + "r.DZ1" +
                                            " のストロークは読み込まれていないため、元のファイルを " + r.copy +
                                            " に残しました");
  }
  for (const auto& r : routes) EXPECT_EQ(contents(r.copy), r.dz1);
  EXPECT_EQ(contents(bak + "r_1.DZ1.bak"), "an earlier copy");
  EXPECT_EQ(contents(bak + "r.DZ1"), many);
  open(bak + "r.MOK");
  EXPECT_EQ(Ros().SokData[1].MENCHO[1].SIDE[1].STROKECNT, 64);
}

// A save ended midway while it keeps a copy of strokes the route does not hold (here by the
// signal of a write past the file-size limit, which ends the process as a kill does) leaves no
// cut copy under a kept copy's name; the next save keeps the whole file under the first number.
TEST_F(MainWindowMonitor, ASaveEndedWhileItKeepsACopyLeavesNoCutCopy) {
  const QByteArray many = "S1\r\nX1\r\n" + QByteArray("1,2\r\n").repeated(300000) + "Y1\r\n" +
                          QByteArray("3,4\r\n").repeated(300000) + "S2\r\n";
  writeStrokedRoute(dat + "k.MOK", 0);
  writeBytes(dat + "k.DZ1", many);
  open(dat + "k.MOK");
  ASSERT_EQ(Prog().RosFileName, dat + "k.MOK");
  Ros().XYLOG = 1;
  for (const rlim_t limit : {rlim_t(1) << 20, (rlim_t(3) << 19) + 7}) {
    SCOPED_TRACE(limit);
    const std::string end = InChild([&] {
      std::signal(SIGXFSZ, SIG_DFL);
      FileSizeLimit small(limit);
      save();
      return 0;
    });
    EXPECT_EQ(end, "signal " + std::to_string(SIGXFSZ));
    EXPECT_EQ(QDir(bak).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
  }
  dialogs.messages.clear();
  save();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.endsWith(bak + "k_1.DZ1.bak に残しました"));
  EXPECT_EQ(contents(bak + "k_1.DZ1.bak"), many);
}

// Save as onto a name whose stroke files exist (left by another route) asks before it replaces
// them, naming every file; No shows the dialog again. Without kept strokes nothing is asked.
TEST_F(MainWindowMonitor, SaveAsAsksBeforeReplacingTheStrokeFilesOfTheName) {
  const QByteArray other = "S1\r\nX1\r\n5,6\r\nY1\r\n7,8\r\nS2\r\n";
  const struct {
    bool mok;      // t.MOK exists too
    Integer xylog; // of the route saved
    QString question;
  } cases[] = {
      {false, 1, "t.DZ1、t.DZ2 は既に存在します。\n上書きしますか？"},
      {true, 1, "t.MOK、t.DZ1、t.DZ2 は既に存在します。\n上書きしますか？"},
      {false, 0, ""},
  };
  for (const auto& c : cases) {
    QFile::remove(dat + "t.MOK");
    if (c.mok) writeStrokedRoute(dat + "t.MOK");
    for (const char* name : {"t.DZ1", "t.DZ2"}) writeBytes(dat + name, other);
    Ros().XYLOG = c.xylog;
    dialogs = ScriptedDialogs{};
    dialogs.paths = {dat + "t", std::nullopt};
    dialogs.answers = {MsgAnswer::No};
    w->mnuFile_Add->trigger();
    if (c.question.isEmpty()) {
      EXPECT_TRUE(dialogs.messages.empty());
      EXPECT_EQ(Prog().RosFileName, dat + "t.MOK");
      EXPECT_EQ(contents(dat + "t.DZ1"), other);
      continue;
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, c.question);
    EXPECT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(contents(dat + "t.DZ1"), other);
    EXPECT_EQ(Prog().RosFileName, dat + "r.MOK");

    dialogs = ScriptedDialogs{};
    dialogs.paths = {dat + "t"};
    dialogs.answers = {MsgAnswer::Yes};
    w->mnuFile_Add->trigger();
    EXPECT_EQ(Prog().RosFileName, dat + "t.MOK");
    EXPECT_EQ(contents(dat + "t.DZ1"), "S1\r\nS2\r\n");
    Prog().RosFileName = dat + "r.MOK";
  }
}

// A read that runs out of memory (the address space limited to about 20 MB above what the
// process holds), of the route file or of a stroke file beside it, says so, changes no file and
// leaves the route that was open; the next open, with memory, reads it.
TEST_F(MainWindowMonitor, AnOpenThatRunsOutOfMemoryLeavesTheOpenRoute) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  // 9999 stations of 200 items: some 130 MB of cells.
  QByteArray cells = "/*MOK FOR WINDOWS DATA FILE*/\r\n[SOKUDATA]\r\nSOKCNT=9999\r\nNAME1=" +
                     QByteArray("NO.,").repeated(9999) + "\r\n[KOUMOKU]\r\nKOUCNT=200\r\nKNAME=" +
                     QByteArray("a,").repeated(200) + "\r\n[MENDATA]\r\n";
  for (int s = 1; s <= 9999; ++s) cells += QByteArray::number(s) + "=1," + QByteArray("1.5,").repeated(200) + "\r\n";
  writeBytes(dat + "cells.MOK", cells);
  // 50 strokes of 40,000 points: some 60 MB.
  writeStrokedRoute(dat + "s.MOK");
  QByteArray list;
  for (int p = 0; p < 40'000; ++p) list += (p ? "," : "") + QByteArray::number(p % 1000) + ".5";
  const QByteArray points = "S1\r\nX1\r\n" + (list + "\r\n").repeated(50) + "Y1\r\n" + (list + "\r\n").repeated(50) + "S2\r\n";
  writeBytes(dat + "s.DZ1", points);
  const struct {
    QString route, file;
  } cases[] = {{dat + "cells.MOK", dat + "cells.MOK"}, {dat + "s.MOK", dat + "s.DZ1"}};
  for (const auto& c : cases) {
    const RosData before = Ros();
    const QString title = w->windowTitle();
    EXPECT_EQ(InChild([&] {
                w->hide(); // the child paints nothing: what is measured is the open alone
                {
                  AddressSpaceLimit limit(std::size_t(20) << 20);
                  open(c.route);
                }
                if (dialogs.messages.size() != 1 ||
                    dialogs.messages[0].text != "メモリが不足しているため " + c.file + " を読み込めません")
                  return 1;
                if (!(Ros() == before) || Prog().RosFileName != dat + "r.MOK" || w->windowTitle() != title) return 2;
                if (contents(dat + "s.DZ1") != points) return 3;
                open(c.route);
                if (Prog().RosFileName != c.route || dialogs.messages.size() != 1) return 4;
                return c.file.endsWith("DZ1") && Ros().SokData[1].MENCHO[1].SIDE[1].STROKECNT != 50 ? 5 : 0;
              }),
              "exit 0")
        << c.file.toStdString();
  }
#endif
}

// Memory that runs short anywhere while a large route is opened, in its read, in growing the
// station grid or in filling the windows: the open ends with the box and the route that was
// open, or with the new route whole, the windows show the route held, and a save of it works.
// A SIMA import (its route read from the basic conditions, then filled) is guarded alike.
TEST_F(MainWindowMonitor, AnOpenThatRunsOutOfMemoryInTheRefillLeavesAWholeRoute) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  // 2500 stations of 4 items: the station grid takes a good share of what the open takes, and
  // each child is cheap enough that the sweep ends well inside its time on a busy machine.
  constexpr int kStations = 2500, kItems = 4;
  const QString big = dat + "big.MOK", sima = dat + "big.SIM";
  RosData large;
  InitRosData(large);
  large.KOUCNT = kItems;
  large.KouData.assign(kItems + 1, KouRec{});
  for (int k = 1; k <= kItems; ++k) {
    large.KouData[std::size_t(k)].KNAME = "a";
    large.KouData[std::size_t(k)].SHU = 1;
    large.KouData[std::size_t(k)].YJUN = k;
  }
  addStations(large, kStations);
  ASSERT_TRUE(WriteRosFile(large, big));
  QByteArray stations = "H00,,r\r\n";
  for (int s = 0; s < kStations; ++s) stations += "H01,NO." + QByteArray::number(s) + "," + QByteArray::number(s * 20) + "\r\n";
  writeBytes(sima, stations + "H99\r\n");
  const QByteArray text = contents(big), routeText = contents(dat + "r.MOK");
  const RosData before = Ros();
  const QString title = w->windowTitle();
  const QString ask = "基本条件を選択して下さい";
  InstallImportHooks(); // as the program installs them
  const struct {
    QString file;       // opened
    QStringList paths;  // the dialogs' answers: opened, basic conditions, saved as
    QString name;       // the route's file name once open
    QStringList asked;  // boxes before the read
    QString done;       // the box of a whole open
  } cases[] = {{big, {big}, big, {}, ""},
               {sima, {sima, init + "Default.Din", dat + "new.MOK"}, "", {ask}, "ＳＩＭＡファイルの読み込みが完了しました"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    const auto openIt = [&] {
      for (const QString& path : c.paths) dialogs.paths.push_back(path);
      w->mnuFile_Open->trigger();
    };
    // The least room beyond what the process holds in which the open ends whole (to an
    // eighth), found in children.
    const auto opensWhole = [&](std::size_t room) {
      return InChild([&] {
               w->hide();
               TakeFreeHeap();
               {
                 AddressSpaceLimit as(room);
                 openIt();
               }
               return Prog().RosFileName == c.name && Ros().SOKCNT == kStations ? 0 : 1;
             }) == "exit 0";
    };
    std::size_t fails = 0, taken = std::size_t(1) << 20;
    while (!opensWhole(taken) && taken < (std::size_t(1) << 30)) {
      fails = taken;
      taken *= 2;
    }
    while (taken - fails > taken / 8) {
      const std::size_t mid = fails + (taken - fails) / 2;
      (opensWhole(mid) ? taken : fails) = mid;
    }
    // From a quarter of it (short of the read) to one and a quarter times it, in 20 steps.
    constexpr int kSteps = 20;
    int boxes = 0;
    for (int step = 0; step < kSteps; ++step) {
      const std::size_t limit = taken / 4 + taken * std::size_t(step) / (kSteps - 1);
      const std::string ended = InChild([&] {
        w->hide(); // the child paints nothing: what is measured is the open alone
        TakeFreeHeap();
        {
          AddressSpaceLimit as(limit);
          openIt();
        }
        QStringList messages;
        for (const MsgRequest& m : dialogs.messages) messages << m.text;
        messages = WithoutMemoryNotice(messages);
        const bool box = messages != c.asked + QStringList{c.done}.filter(QRegularExpression("."));
        if (box && messages != c.asked + QStringList{"メモリが不足しているため " + c.file + " を読み込めません"}) return 1;
        if (box ? !(Ros() == before) || Prog().RosFileName != dat + "r.MOK" || w->windowTitle() != title
                : Prog().RosFileName != c.name || Ros().SOKCNT != kStations)
          return 2;
        // The windows show the route held.
        const RosData& ros = Ros();
        const SsGrid& grid = *SokKyoWin().ss;
        if (grid.MaxRows() != ros.SOKCNT + 1 || grid.text(ros.SOKCNT, ColName2) != SokCellText(ros, ros.SOKCNT, ColName2) ||
            grid.text(ros.SOKCNT + 1, ColName1) != "")
          return 3;
        if (!MenchoLoaded() || MenchoLoaded()->ss->MaxRows() != Prog().KouUseCnt || Prog().KouUseCnt != ros.KOUCNT)
          return 4;
        const std::size_t shown = dialogs.messages.size();
        save();
        if (Prog().RosChanged != 0 || dialogs.messages.size() != shown) return 5;
        return box ? 10 : 11;
      });
      if (ended == "exit 10") ++boxes;
      else EXPECT_EQ(ended, "exit 11") << "limit " << limit;
      // The next run opens the same files, and finds the route open here as this process read it.
      for (const char* saved : {"r.DZ1", "r.DZ2", "big.DZ1", "big.DZ2", "new.MOK", "new.DZ1", "new.DZ2"})
        QFile::remove(dat + saved);
      writeBytes(big, text);
      writeBytes(dat + "r.MOK", routeText);
    }
    // Both ends were reached: opens that ran short, and opens that had the memory.
    EXPECT_GT(boxes, 0);
    EXPECT_LT(boxes, kSteps);
  }
#endif
}

// A full disk during a save: the box names the file it could not write and says why, and the
// save stops there with none of its files put in place.
TEST_F(MainWindowMonitor, AFullDiskNamesEachFileTheSaveCouldNotWrite) {
  const QString route = dat + "s.MOK";
  writeStrokedRoute(route);
  QByteArray list = "1";
  for (int p = 2; p <= 3000; ++p) list += "," + QByteArray::number(p) + ".25";
  const QByteArray points = "S1\r\nX1\r\n" + list + "\r\nY1\r\n" + list + "\r\nS2\r\n";
  for (const char* name : {"s.DZ1", "s.DZ2"}) writeBytes(dat + name, points);
  open(route);
  ASSERT_EQ(strokes(2).count(' '), 2999);
  const qint64 routeSize = QFileInfo(route).size();
  ASSERT_LT(routeSize * 2, points.size());
  const QString why = "\nファイルの大きさが上限を超えました";
  const struct {
    qint64 limit;
    QStringList files; // named in turn
  } cases[] = {{routeSize / 2, {route}}, {routeSize * 2, {dat + "s.DZ1"}}};
  const QByteArray routeBefore = contents(route);
  for (const auto& c : cases) {
    dialogs = ScriptedDialogs{};
    dialogs.defaultAnswer = MsgAnswer::Cancel;
    {
      FileSizeLimit limit(rlim_t(c.limit));
      save();
    }
    QStringList expected;
    for (const QString& file : c.files) expected << "ファイルに書き込めません。\n" + file + why;
    QStringList messages;
    for (const MsgRequest& m : dialogs.messages) messages << m.text;
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(Prog().RosChanged, -1);
    EXPECT_EQ(contents(route), routeBefore);
    EXPECT_EQ(contents(dat + "s.DZ1"), points);
    EXPECT_EQ(contents(dat + "s.DZ2"), points);
  }
}
