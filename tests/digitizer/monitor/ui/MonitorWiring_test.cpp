// The monitor, the stroke files and the figure measurement as the route loading, the File
// menu and the station and area windows reach them.
#include "../../DigiFixture.h"

#include "digitizer/monitor/ui/MonPicture.h"
#include "digitizer/monitor/ui/frmMonitor.h"
#include "route/RosFileWrite.h"
#include "route/SokAry.h"
#include "shell/FileCmd.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStatusBar>

namespace {

class MonitorWiring : public DigiTest {
protected:
  void SetUp() override {
    DigiTest::SetUp();
    InstallMonitor();
    dir = makeTempDir() + "/";
    Prog().Datdir = dir;
    Prog().Bakdir = dir;
  }
  void TearDown() override {
    UnloadMonitor();
    QApplication::processEvents();
    DigiTest::TearDown();
  }
  // A route with strokes in both value sets, to be saved as dir/r.MOK.
  void strokedRoute() {
    Ros() = route(2, {1, 3});
    Ros().XYLOG = 1;
    Ros().RosInf.BACKFILE = 0;
    setStrokes(Ros(), 1, 1, 1, {{{"0", "0"}, {"0", "10"}, {"10", "10"}, {"10", "0"}}});
    setStrokes(Ros(), 2, 2, 2, {{{"1.5", "2"}, {"3", "4"}}, {{"5", "6"}}});
    Prog().RosFileName = dir + "r.MOK";
    Prog().RosChanged = -1;
  }
  QString dir;
};

} // namespace

TEST_F(MonitorWiring, ARouteSavedAndReopenedKeepsItsStrokes) {
  strokedRoute();
  ASSERT_TRUE(SaveRos());
  EXPECT_EQ(Prog().RosChanged, 0);
  ASSERT_TRUE(QFile::exists(dir + "r.DZ1"));
  ASSERT_TRUE(QFile::exists(dir + "r.DZ2"));
  const auto side1 = strokesOf(Ros(), 1, 1, 1), side2 = strokesOf(Ros(), 2, 2, 2);

  Ros() = route(2, {1, 3});
  dialogs.paths.push_back(dir + "r.MOK");
  OpenRos();
  EXPECT_EQ(Prog().RosOpened, -1);
  EXPECT_EQ(strokesOf(Ros(), 1, 1, 1), side1);
  EXPECT_EQ(strokesOf(Ros(), 2, 2, 2), side2);
}

TEST_F(MonitorWiring, StrokeFilesOfAnEarlierSaveAreNotReadOntoMovedStations) {
  Ros() = route(3, {1, 3});
  Ros().XYLOG = 1;
  Ros().RosInf.BACKFILE = 0;
  setStrokes(Ros(), 2, 1, 1, {{{"1", "2"}, {"3", "4"}}});
  Prog().RosFileName = dir + "r.MOK";
  ASSERT_TRUE(SaveRos());
  // Strokes no longer kept; a station inserted before them; saved again.
  Ros().XYLOG = 0;
  SokAry_Insert(Ros(), 1, 1);
  Ros().SOKCNT = 4;
  Ros().SokData[1].MENCHO.resize(3);
  ASSERT_TRUE(SaveRos());
  ASSERT_TRUE(QFile::exists(dir + "r.DZ1")); // the earlier save's file stays

  Ros() = route(1, {1});
  dialogs.paths.push_back(dir + "r.MOK");
  OpenRos();
  ASSERT_EQ(Ros().SOKCNT, 4);
  for (Long i = 1; i <= 4; ++i) EXPECT_TRUE(strokesOf(Ros(), i, 1, 1).empty()) << i;
}

TEST_F(MonitorWiring, AStrokeFileOverTheBudgetOpensTheRouteWithAWarning) {
  strokedRoute();
  ASSERT_TRUE(SaveRos());
  // One stroke of ten million one-character values: 40 MB.
  QByteArray list;
  list.reserve(20'000'000);
  for (int p = 0; p < 10'000'000; ++p) list.append(p ? ",1" : "1");
  QFile big(dir + "r.DZ1");
  ASSERT_TRUE(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
  big.write("S1\r\nX1\r\n" + list + "\r\nY1\r\n" + list + "\r\nS2\r\n");
  big.close();
  list.clear();
  const auto side2 = strokesOf(Ros(), 2, 2, 2);

  Ros() = route(2, {1, 3});
  dialogs.paths.push_back(dir + "r.MOK");
  OpenRos();
  EXPECT_EQ(Prog().RosOpened, -1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("座標データファイル ") + dir +
                                          QStringLiteral("r.DZ1 はデータが大きすぎるため、ストロークを読み込みませんでした"));
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(side(Ros(), 1, 1, 1).STROKE.empty());
  EXPECT_EQ(strokesOf(Ros(), 2, 2, 2), side2); // the other value set is read
}

TEST_F(MonitorWiring, CentroidsRecomputedAtLoadUseACentreResetByTheRead) {
  strokedRoute();
  ASSERT_TRUE(SaveRos());
  // A route file without stored centroids: the loading recomputes them from the strokes.
  QFile mok(dir + "r.MOK");
  ASSERT_TRUE(mok.open(QIODevice::ReadOnly));
  QByteArray text = mok.readAll();
  mok.close();
  text.replace("[JUSINDATA_X]", "[NOTHING_X]").replace("[JUSINDATA_Y]", "[NOTHING_Y]");
  ASSERT_TRUE(mok.open(QIODevice::WriteOnly | QIODevice::Truncate));
  mok.write(text);
  mok.close();
  // The centre of an earlier reading.
  Digi().CenterX = 100;
  Digi().CenterY = 50;
  Digi().CenterH = 7;
  Digi().DigiEdited = -1;
  dialogs.paths.push_back(dir + "r.MOK");
  OpenRos();
  EXPECT_EQ(Digi().DigiEdited, 0);
  EXPECT_EQ(side(Ros(), 1, 1, 1).STROKE[1].JUSIN, (JusinRec{"5", "5"}));
}

TEST_F(MonitorWiring, AStrokeFileThatCannotBeWrittenKeepsTheRouteModified) {
  strokedRoute();
  QDir().mkpath(dir + "r.DZ2"); // a folder where the file should go
  dialogs.defaultAnswer = MsgAnswer::Cancel;
  EXPECT_FALSE(SaveRos());
  EXPECT_EQ(Prog().RosChanged, -1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::RetryCancel);
  // A save told as failed has put none of its files in place.
  EXPECT_FALSE(QFile::exists(dir + "r.MOK"));
  EXPECT_FALSE(QFile::exists(dir + "r.DZ1"));
  // Without XYLOG nothing is written and the save succeeds.
  Ros().XYLOG = 0;
  EXPECT_TRUE(SaveRos());
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(MonitorWiring, TheStationAndAreaWindowsMoveTheMonitor) {
  Ros() = route(3, {1, 2});
  setStrokes(Ros(), 2, 2, 1, {{{"0", "0"}, {"0", "1"}, {"1", "1"}}});
  identityMap(2);
  frmMonitor& w = MonitorWin();
  DigiStateRec& digi = Digi();
  digi.DigiKouRow = 2;
  digi.DigiStrokeNo = 3;
  digi.DigiPtNo = 4;
  digi.DigiSetMode = "ADD";
  const EntryHooks& e = EntryHook();
  e.DigiToStation(2);
  EXPECT_EQ(digi.DigiSokNo, 2);
  EXPECT_EQ(digi.DigiKouRow, 2);
  EXPECT_EQ(digi.DigiStrokeNo, 0);
  EXPECT_EQ(digi.DigiPtNo, 0);
  EXPECT_EQ(digi.DigiSetMode, "SET");
  EXPECT_EQ(MonBox().MonXmax, 1); // fitted to this figure alone

  digi.DigiSetMode = "ADD";
  digi.DigiPtNo = 2;
  e.DigiToItem(3, 1, "NO.2 / item1");
  EXPECT_EQ(digi.DigiSokNo, 3);
  EXPECT_EQ(digi.DigiKouRow, 1);
  EXPECT_EQ(digi.DigiPtNo, 0);
  EXPECT_EQ(digi.DigiSetMode, "ADD");
  EXPECT_EQ(w.sbar->currentMessage(), "NO.2 / item1");

  digi.DigiSokNo = 2;
  digi.DigiKouRow = 2;
  e.MonStatusSet();
  EXPECT_EQ(w.sbar->currentMessage(), "NO.1 / item2 / 断面: 0 / 座標: 0");

  MenuHook().SetDigiSetMode("ADD");
  EXPECT_EQ(digi.DigiSetMode, "ADD");
  Hooks().ClearDigiEdited();
  EXPECT_EQ(digi.DigiEdited, 0);
}
