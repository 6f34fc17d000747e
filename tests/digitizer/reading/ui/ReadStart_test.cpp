// The start of a reading from the main window, with the real station, area and monitor
// windows and the port's operations left empty (the port counts as ready).
#include "../ReadingFixture.h"
#include "Modal.h"

#include "digitizer/monitor/ui/MonPicture.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "digitizer/reading/ui/DigiReadStart.h"
#include "digitizer/reading/ui/frmKmSet.h"
#include "digitizer/reading/ui/frmSkset.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSokKyo.h"
#include "output/ui/frmPrintOut.h"
#include "route/RosFileWrite.h"
#include "route/common/Format.h"
#include "route/common/ui/SsGrid.h"
#include "shell/ui/EntryWiring.h"
#include "shell/ui/mfmMain.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStandardPaths>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QTest>
#include <functional>

namespace {

class ReadStart : public ReadingTest {
protected:
  void SetUp() override {
    ReadingTest::SetUp();
    savedPrint_ = PrintOutHooks();
    QFile::remove(testWinDir() + "/QXWINMOK.INI");
    prog = makeTempDir();
    dat = prog + "/DAT/";
    for (const char* sub : {"/DAT/", "/BAK/", "/INIT/"}) QDir().mkpath(prog + sub);
    Prog().Datdir = dat;
    Prog().Bakdir = prog + "/BAK/";
    Prog().Initdir = prog + "/INIT/";
    Prog().ModeCode = "DOR";
  }
  void TearDown() override {
    UnloadMonitor();
    UnloadEntryWindows();
    w.reset();
    QApplication::processEvents();
    PrintOutHooks() = savedPrint_;
    ReadingTest::TearDown();
  }
  // Stations with a cut area and a slope length (or the kinds given), the digitizer on, equal scales.
  static RosData readable(Long stations = 2, const std::vector<Integer>& kinds = {ShuCut, ShuSlope}) {
    RosData ros = route(stations, kinds);
    ros.DIGIUSE = 1;
    ros.XSCALE = ros.YSCALE = 100;
    ros.DANKETA = 2;
    ros.DANKKOU = 0;
    ros.JUKEI = 0;
    return ros;
  }
  // `realPort` keeps the port operations of the area window's serial port.
  void open(RosData ros, bool realPort = false) {
    ASSERT_TRUE(WriteRosFile(ros, dat + "r.MOK"));
    w = std::make_unique<mfmMain>(prog);
    InstallEntryWindows(*w);
    InstallMonitor();
    InstallReading();
    EntryHook().ShowIpset = [this](int tab) { calls << QStringLiteral("ipset %1").arg(tab); };
    MenuHook().ShowKouSet = [this] { calls << "kouset"; };
    PrintOutHooks().ShowSystemSet = [this](QWidget*, int tab) { calls << QStringLiteral("system %1").arg(tab); };
    ASSERT_TRUE(w->MDIForm_Load({true, dat + "r.MOK"}));
    w->show();
    Prog().DigiType = QStringLiteral("テスト機");
    Prog().DigiKmode = 2;
    // The port's operations left empty: the port counts as ready without a device.
    if (!realPort) DigiPort() = DigiPortHooks{};
  }
  static void skset(QDialog* d, bool ok) {
    auto* s = qobject_cast<frmSkset*>(d);
    ASSERT_TRUE(s);
    s->OK_Click(ok ? 0 : 1);
  }
  static void record(const QString& word, double x = 0, double y = 0) {
    Digi().DigiCmdWord = word;
    Digi().DigiRawX = x;
    Digi().DigiRawY = y;
    ASSERT_TRUE(DigiSerialHook().Digi_DataIn);
    DigiSerialHook().Digi_DataIn();
  }
  static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(MonitorWin().picMon, k, mods);
  }
  static QString cell(Long row, int col) { return MenchoWin().ss->text(int(row), col); }

  std::unique_ptr<mfmMain> w;
  QString prog, dat;
  QStringList calls;

private:
  PrintOutUiHooks savedPrint_;
};

TEST_F(ReadStart, AReadingStartedFromTheMenuIsDrivenIntoTheAreaGridByTheMonitorKeys) {
  open(readable());
  ModalActor actor([](QDialog* d) { skset(d, true); });
  w->mnuWin_Monitor_Click();
  ASSERT_TRUE(MonitorLoaded());
  EXPECT_TRUE(MonitorLoaded()->shown());
  EXPECT_TRUE(w->mnuWin_Monitor->isChecked());
  const DigiStateRec& d = Digi();
  EXPECT_EQ(d.DigiPortOK, -1);
  EXPECT_EQ(d.DigiMode, 0);
  EXPECT_EQ(d.DigiSokNo, 1);
  EXPECT_EQ(d.DigiSokMax, 2);
  EXPECT_EQ(d.DigiKouRow, 1);
  EXPECT_EQ(d.DigiSetMode, "SET");
  EXPECT_EQ(d.DigiScaleX, 0.1);
  EXPECT_EQ(d.MonPic, MonitorWin().picMon);

  // A 30 × 40 mm rectangle at 1/100: 3 × 4 m. "D" ends the stroke, "K" the item.
  for (auto [x, y] : {std::pair{0, 0}, {0, 40}, {30, 40}, {30, 0}}) record("datain", x, y);
  key(Qt::Key_D);
  EXPECT_EQ(Val(cell(1, 3)), 12);
  EXPECT_EQ(cell(1, 1), "    12.00");
  key(Qt::Key_K);
  EXPECT_EQ(d.DigiKouRow, 2);
  EXPECT_EQ(MenchoWin().ss->ActiveRow(), 2);

  // The slope length, ended by the keypad's +: the reading moves on to station 2.
  record("datain", 0, 0);
  record("datain", 30, 40);
  key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(d.DigiSokNo, 2);
  EXPECT_EQ(d.DigiKouRow, 1);
  EXPECT_EQ(SokKyoWin().ss->ActiveRow(), 2);
  EXPECT_EQ(Prog().EditSokNo, 2);
  EXPECT_EQ(Val(side(Ros(), 1, 1, 1).VALUE), 12);
  EXPECT_EQ(Val(side(Ros(), 1, 2, 1).VALUE), 5);
  EXPECT_EQ(strokesOf(Ros(), 1, 2, 1), (std::vector<Stroke>{{{"0", "0"}, {"3", "4"}}}));
  EXPECT_TRUE(MonitorWin().sbar->currentMessage().endsWith(" / item1 / 断面: 0 / 座標: 0"));

  // A keyboard point has no coordinates; F2 takes back to the station before.
  key(Qt::Key_Z);
  EXPECT_EQ(d.DigiPtNo, 0);
  key(Qt::Key_F2);
  EXPECT_EQ(d.DigiSokNo, 1);
  EXPECT_EQ(Prog().EditSokNo, 1);
  EXPECT_EQ(Val(cell(1, 3)), 12);
}

TEST_F(ReadStart, APortThatDoesNotOpenLeavesTheMonitorHidden) {
  open(readable());
  int opened = 0;
  DigiPort().DigiOpen = [&] {
    ++opened;
    Digi().DigiPortOK = 0;
  };
  ModalActor actor([](QDialog* d) { skset(d, true); });
  w->mnuWin_Monitor_Click();
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(MonitorLoaded());
  EXPECT_FALSE(MonitorLoaded()->shown());
  EXPECT_TRUE(w->mnuWin_Monitor->isChecked());
  // Choosing the command again closes the monitor.
  w->mnuWin_Monitor_Click();
  EXPECT_FALSE(MonitorLoaded());
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
}

TEST_F(ReadStart, TheEndOfTheLastItemCommitsTheGridIntoTheStationItShows) {
  RosData ros = readable();
  ros.SokData[1].MENCHO[1].SIDE[1].VALUE = "7";
  ros.SokData[2].MENCHO[1].SIDE[1].VALUE = "9";
  open(ros);
  ModalActor actor([](QDialog* d) { skset(d, true); });
  w->mnuWin_Monitor_Click();
  ASSERT_EQ(Digi().DigiSokNo, 1);
  // Page Down on the monitor moves the area window on while the reading stays at station 1.
  key(Qt::Key_PageDown);
  ASSERT_EQ(Prog().EditSokNo, 2);
  key(Qt::Key_K);
  key(Qt::Key_K);
  EXPECT_EQ(Digi().DigiSokNo, 2);
  EXPECT_EQ(Val(side(Ros(), 1, 1, 1).VALUE), 7);
  EXPECT_EQ(Val(side(Ros(), 2, 1, 1).VALUE), 9);
}

TEST_F(ReadStart, ARouteWithoutStationsOrItemsIsRefused) {
  RosData noItems = readable();
  noItems.KOUCNT = 0;
  noItems.KouData.resize(1);
  const std::vector<std::pair<RosData, QString>> cases = {
      {readable(0), "この路線にはまだ測点がありません\n測点を入力して下さい"},
      {noItems, "読み取るための項目が設定されていません\n使用する項目を設定して下さい"},
  };
  for (const auto& [ros, text] : cases) {
    SCOPED_TRACE(text.toStdString());
    open(ros);
    dialogs.messages.clear();
    calls.clear();
    RosData before = Ros();
    w->mnuWin_Monitor_Click();
    before.IdoDataBroken = -1; // the command's own mark of movement data
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, text);
    EXPECT_EQ(dialogs.messages[0].caption, "座標読み取り");
    EXPECT_EQ(calls, QStringList({"kouset"}));
    EXPECT_FALSE(MonitorLoaded());
    EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
    EXPECT_TRUE(Ros() == before);
    UnloadEntryWindows();
    w.reset();
  }
}

TEST_F(ReadStart, TheDigitizerIsSwitchedOnAndAModelAskedForUntilCancelled) {
  RosData ros = readable();
  ros.DIGIUSE = 2;
  open(ros);
  Prog().DigiType = QStringLiteral("なし");
  dialogs.answers = {MsgAnswer::Ok, MsgAnswer::Cancel};
  w->mnuWin_Monitor_Click();
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, "「座標読み取り装置を使用しない」設定になっています\n\n「使用する」設定に変更します");
  EXPECT_EQ(dialogs.messages[1].text, "座標読み取り装置が指定されていません\n\n座標読取り装置を設定して下さい");
  EXPECT_EQ(dialogs.messages[1].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(calls, QStringList({"ipset 3"}));
  EXPECT_EQ(Ros().DIGIUSE, 1);
  EXPECT_FALSE(MonitorLoaded());
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
}

TEST_F(ReadStart, CancelledScaleOrTiltEndsTheStart) {
  RosData ros = readable();
  ros.YSCALE = 200;
  open(ros);
  {
    ModalActor actor([](QDialog* d) { skset(d, false); });
    w->mnuWin_Monitor_Click();
  }
  EXPECT_FALSE(MonitorLoaded());
  w->picDigiKey->show();
  int seen = 0;
  ModalActor actor([&](QDialog* d) {
    if (++seen == 1)
      skset(d, true);
    else
      d->reject();
  });
  w->mnuWin_Monitor_Click();
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(MonitorLoaded());
  EXPECT_FALSE(w->mnuWin_Monitor->isChecked());
  EXPECT_TRUE(w->picDigiKey->isHidden());
}

TEST_F(ReadStart, AStartOnTheEntryRowReadsStationOne) {
  open(readable());
  SokKyoWin().ss->setActiveCell(3, 1);
  SokKyoWin().Sokcng();
  ASSERT_FALSE(MenchoWin().ss->isEnabled());
  ModalActor actor([](QDialog* d) { skset(d, true); });
  w->mnuWin_Monitor_Click();
  EXPECT_EQ(Digi().DigiSokNo, 1);
  EXPECT_EQ(SokKyoWin().ss->ActiveRow(), 1);
  EXPECT_EQ(Prog().EditSokNo, 1);
  EXPECT_TRUE(MenchoWin().ss->isEnabled());
  for (auto [x, y] : {std::pair{0, 0}, {0, 10}, {10, 10}}) record("datain", x, y);
  key(Qt::Key_K);
  EXPECT_EQ(Val(cell(1, 3)), 0.5);
}

// The area window closed by its close box and a station row clicked: the reading starts there,
// shown again it takes the monitor to the station under the cursor, and closed while the
// reading runs it goes along with the reading, so each value lands on the station its strokes
// are kept under.
TEST_F(ReadStart, TheAreaWindowAndTheReadingStayOnTheStationUnderTheCursor) {
  open(readable(5, {ShuCut}));
  frmMencho& m = MenchoWin();
  SsGrid* sok = SokKyoWin().ss;
  const auto click = [sok](int row) {
    QTest::mouseClick(sok->viewport(), Qt::LeftButton, {}, sok->visualRect(sok->model()->index(row - 1, 1)).center());
  };
  const auto closeArea = [&] {
    m.frame()->close();
    ASSERT_FALSE(m.shown());
  };
  const auto square = [](int mm) {
    for (auto [x, y] : {std::pair{0, 0}, {0, mm}, {mm, mm}, {mm, 0}}) record("datain", x, y);
    key(Qt::Key_K);
  };
  // The status line is empty until the reading moves.
  const auto onStation = [&](Long station, bool status = true) {
    EXPECT_EQ(Prog().EditSokNo, station);
    EXPECT_EQ(Digi().DigiSokNo, station);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("面積・長さ [%1/5] : NO.%2").arg(station).arg(station - 1));
    const QString text = MonitorWin().sbar->currentMessage();
    if (status) {
      EXPECT_TRUE(QRegularExpression(QStringLiteral("^NO\\. *%1 /").arg(station - 1)).match(text).hasMatch())
          << text.toStdString();
    }
  };
  closeArea();
  click(4);
  {
    ModalActor actor([](QDialog* d) { skset(d, true); });
    w->mnuWin_Monitor_Click();
  }
  ASSERT_TRUE(MonitorLoaded());
  ASSERT_TRUE(m.shown());
  onStation(4, false);
  // A 50 mm square at 1/100, the only item: the reading moves on to station 5.
  square(50);
  onStation(5);

  // Closed, a click elsewhere moves nothing; shown again by Ctrl+F1 the window and the
  // monitor go to the row clicked.
  closeArea();
  click(2);
  EXPECT_EQ(Digi().DigiSokNo, 5);
  EXPECT_EQ(Prog().EditSokNo, 5);
  QApplication::setActiveWindow(w.get());
  QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
  ASSERT_TRUE(m.shown());
  onStation(2);

  // Closed while reading: the value goes with the strokes, station by station.
  closeArea();
  square(30);
  EXPECT_EQ(Digi().DigiSokNo, 3);
  square(20);
  w->mnuWin_Mencho->trigger();
  onStation(4);
  for (Long s = 1; s <= 5; ++s) {
    const int mm = s == 2 ? 30 : s == 3 ? 20 : s == 4 ? 50 : 0;
    EXPECT_EQ(Val(side(Ros(), s, 1, 1).VALUE), mm * mm / 100.0) << s;
    EXPECT_EQ(strokesOf(Ros(), s, 1, 1).size(), mm ? 1u : 0u) << s;
  }
}

// A point that the drawing scale takes past the range of a number spoils only its own stroke:
// the reading moved to another station by a click, or started again, measures its next figure.
TEST_F(ReadStart, APointPastTheRangeSpoilsOnlyItsOwnStroke) {
  RosData ros = readable(3, {ShuCut});
  ros.XSCALE = ros.YSCALE = 2000; // 2 m to the millimetre: 1e308 mm is past any number
  open(ros);
  SsGrid* sok = SokKyoWin().ss;
  const auto startReading = [&] {
    ModalActor actor([](QDialog* d) { skset(d, true); });
    w->mnuWin_Monitor_Click();
    ASSERT_TRUE(MonitorLoaded());
  };
  const auto spoiled = [] {
    record("datain", 1e308, 0);
    record("datain", 0, 0);
  };
  const auto square = [] { // 10 mm: 20 × 20 m
    for (auto [x, y] : {std::pair{0, 0}, {0, 10}, {10, 10}, {10, 0}}) record("datain", x, y);
    key(Qt::Key_K);
  };
  startReading();
  spoiled();
  QTest::mouseClick(sok->viewport(), Qt::LeftButton, {}, sok->visualRect(sok->model()->index(1, 1)).center());
  ASSERT_EQ(Digi().DigiSokNo, 2);
  square();
  EXPECT_EQ(Val(side(Ros(), 2, 1, 1).VALUE), 400);
  ASSERT_EQ(Digi().DigiSokNo, 3);
  spoiled();
  w->mnuWin_Monitor_Click();
  ASSERT_FALSE(MonitorLoaded());
  startReading();
  ASSERT_EQ(Digi().DigiSokNo, 3);
  square();
  EXPECT_EQ(Val(cell(1, 3)), 400); // the last station: the reading waits there
  EXPECT_EQ(side(Ros(), 1, 1, 1).VALUE, QString());
}

// The same start over a pair of pseudo-terminals made by socat: the program's serial port on
// one end, the test playing an XLC digitizer on the other.
class ReadStartOverPty : public ReadStart {
protected:
  void SetUp() override {
    const QString socatPath = QStandardPaths::findExecutable("socat");
    if (socatPath.isEmpty()) GTEST_SKIP() << "socat is not installed";
    ReadStart::SetUp();
    const QString dir = makeTempDir();
    programEnd_ = dir + "/digi";
    const QString deviceEnd = dir + "/device";
    socat_.start(socatPath, {"pty,raw,echo=0,link=" + programEnd_, "pty,raw,echo=0,link=" + deviceEnd});
    ASSERT_TRUE(socat_.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(programEnd_) && QFileInfo::exists(deviceEnd); }, 5000));
    device.setPortName(deviceEnd);
    ASSERT_TRUE(device.open(QIODevice::ReadWrite));
  }
  void TearDown() override {
    if (socat_.state() == QProcess::NotRunning) return;
    ReadStart::TearDown(); // closes the program's port with the area window
    device.close();
    socat_.terminate(); // by its process id
    socat_.waitForFinished(5000);
  }
  // The program's port on COM2:, its device path the program's end of the pair.
  void usePort(const char* type = "武藤工業     XLC No.0 ﾎﾟｲﾝﾄﾓｰﾄﾞ") {
    Prog().DigiPort = "COM2:";
    Prog().DigiPath[1] = programEnd_;
    Prog().DigiCheck = "なし";
    Prog().DigiFlow = "なし";
    Prog().DigiBps = 9600, Prog().DigiParity = "なし", Prog().DigiBit = 8, Prog().DigiStopBit = 1;
    Prog().DigiType = QString::fromUtf8(type);
  }
  // Starts a reading from the menu, the scale confirmed.
  void startReading() {
    ModalActor actor([](QDialog* d) { skset(d, true); });
    w->mnuWin_Monitor_Click();
  }
  // Opens the route and starts a reading from a KD･KW at 0.1 mm, which is prompted once.
  void startKdKw(const RosData& ros) {
    open(ros, true);
    usePort("グラフテック KD･KW 0.1mm ﾎﾟｲﾝﾄﾓｰﾄﾞ");
    startReading();
    ASSERT_TRUE(MonitorLoaded());
    ASSERT_EQ(Digi().DigiPortOK, -1);
    EXPECT_EQ(deviceReads(1), "P");
  }
  // What the device receives until it holds `expected` bytes (or three seconds have passed).
  QByteArray deviceReads(qsizetype expected) {
    QByteArray got;
    (void)QTest::qWaitFor([&] {
      got += device.readAll();
      return got.size() >= expected;
    }, 3000);
    return got;
  }
  // The device sends one record; the test waits until `done` holds.
  void deviceSends(const QByteArray& record, const std::function<bool()>& done) {
    device.write(record);
    ASSERT_TRUE(device.waitForBytesWritten(1000));
    EXPECT_TRUE(QTest::qWaitFor(done, 3000)) << record.toStdString();
  }
  // The device sends pen presses, each a point of the open stroke.
  void devicePoints(std::initializer_list<const char*> records) {
    for (const char* rec : records) {
      const Long points = Digi().DigiPtNo + 1;
      deviceSends(rec, [&] { return Digi().DigiPtNo == points; });
    }
  }

  QSerialPort device;

private:
  QProcess socat_;
  QString programEnd_;
};

TEST_F(ReadStartOverPty, RecordsFromTheDeviceFillTheAreaGrid) {
  open(readable(2, {ShuCut}), true);
  ASSERT_TRUE(DigiPort().DigiOpen);
  usePort();
  startReading();
  ASSERT_TRUE(MonitorLoaded());
  EXPECT_TRUE(MonitorLoaded()->shown());
  const DigiStateRec& d = Digi();
  ASSERT_EQ(d.DigiPortOK, -1);
  EXPECT_EQ(deviceReads(17), "N21\rO2\rHM100\rR10B");

  // A 30 × 40 mm rectangle (in 0.01 mm, Y before X) at 1/100: 3 × 4 m. "4" ends the stroke.
  devicePoints({"100000,00000\r\n", "104000,00000\r\n", "104000,03000\r\n", "100000,03000\r\n"});
  deviceSends("4\r\n", [&] { return !cell(1, 3).isEmpty(); });
  EXPECT_EQ(Val(cell(1, 3)), 12);
  EXPECT_EQ(cell(1, 1), "    12.00");
  // "3" ends the item, the last one: the reading moves on to station 2 with the area kept.
  deviceSends("3\r\n", [&] { return d.DigiSokNo == 2; });
  EXPECT_EQ(Prog().EditSokNo, 2);
  EXPECT_EQ(Val(side(Ros(), 1, 1, 1).VALUE), 12);
}

// A square whose corners have 303 digits, on a KD･KW line at 0.1 mm, read over an area row
// holding 12.34: the records of the far corners are too long for records and are dropped, the
// one point left makes no figure, and both cells keep 12.34 into the route.
TEST_F(ReadStartOverPty, AStrokeLeftWithoutAFigureLeavesBothCells) {
  RosData ros = readable(2, {ShuCut});
  ros.SokData[1].MENCHO[1].SIDE[1].VALUE = "12.34";
  ASSERT_NO_FATAL_FAILURE(startKdKw(ros));
  const DigiStateRec& d = Digi();
  const QString shown = cell(1, 1);
  ASSERT_EQ(Val(shown), 12.34);

  const QByteArray far = "1" + QByteArray(302, '0');
  const QByteArray corners = "0," + far + ",1\r\n" + far + "," + far + ",1\r\n" + far + ",0,1\r\n";
  devicePoints({"0,0,1\r\n"});
  const QString dropped = QStringLiteral("読み取れない受信データを %1 バイト破棄しました").arg(corners.size());
  deviceSends(corners, [&] { return w->sbStatusBar->text() == dropped; });
  deviceSends("0,0,8\r\n", [&] { return d.DigiStrokeNo == 2; });
  EXPECT_EQ(cell(1, 3), "12.34");
  EXPECT_EQ(cell(1, 1), shown);
  deviceSends("0,0,4\r\n", [&] { return d.DigiSokNo == 2; });
  EXPECT_EQ(Val(side(Ros(), 1, 1, 1).VALUE), 12.34);
}

// Noise on a KD･KW line: records of noise would be pen presses, an end of stroke and the back
// key; they are dropped, and the typed value and the strokes read stay as they were. The bytes of
// every record dropped (five of noise, 43 bytes, and one too long to keep) are counted on the
// status line from the start of each reading.
TEST_F(ReadStartOverPty, NoiseOnTheLineLeavesTheUserDataAlone) {
  RosData ros = readable(2, {ShuCut, ShuCut});
  ros.SokData[1].MENCHO[2].SIDE[1].VALUE = "20";
  ASSERT_NO_FATAL_FAILURE(startKdKw(ros));
  const DigiStateRec& d = Digi();

  // A 30 × 40 mm rectangle (in 0.1 mm, Y before X) at 1/100, "8" ends the stroke, "4" the item.
  devicePoints({"0,0,1\r\n", "400,0,1\r\n", "400,300,1\r\n", "0,300,1\r\n"});
  deviceSends("0,0,8\r\n", [&] { return !cell(1, 3).isEmpty(); });
  deviceSends("0,0,4\r\n", [&] { return d.DigiKouRow == 2; });
  deviceSends("zz,qq,1\r\nz,\x01,1\r\nzz,qq,1\r\nzz,qq,8\r\nzz,qq,2\r\n" + QByteArray(300, 'z'),
              [&] { return w->sbStatusBar->text() == "読み取れない受信データを 343 バイト破棄しました"; });
  // The end of that record is dropped with it; the next record ends the item, the last.
  deviceSends("\r\n0,0,4\r\n", [&] { return d.DigiSokNo == 2; });
  EXPECT_EQ(w->sbStatusBar->text(), "読み取れない受信データを 345 バイト破棄しました");
  EXPECT_EQ(Val(side(Ros(), 1, 1, 1).VALUE), 12);
  EXPECT_EQ(strokesOf(Ros(), 1, 1, 1), (std::vector<Stroke>{{{"0", "0"}, {"0", "4"}, {"3", "4"}, {"3", "0"}}}));
  EXPECT_EQ(Val(side(Ros(), 1, 2, 1).VALUE), 20);
  EXPECT_EQ(side(Ros(), 1, 2, 1).STROKECNT, 0);

  // A new reading counts its dropped bytes afresh.
  w->mnuWin_Monitor_Click();
  ASSERT_FALSE(MonitorLoaded());
  startReading();
  ASSERT_EQ(d.DigiPortOK, -1);
  w->sbStatusBar->clear();
  deviceSends(QByteArray(300, 'z'), [&] { return w->sbStatusBar->text() == "読み取れない受信データを 300 バイト破棄しました"; });
}

} // namespace
