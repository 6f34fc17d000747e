// The item map, the monitor's status text and the port operations the device layer has not filled.
#include "DigiFixture.h"

namespace {

using ReadingState = DigiTest;

} // namespace

TEST_F(ReadingState, TheItemMapFollowsTheDisplayOrder) {
  RosData ros = route(1, {1, 2, 3, 4});
  ros.KouData[1].YJUN = 1;
  ros.KouData[2].YJUN = 3;
  ros.KouData[3].YJUN = 4;
  ros.KouData[4].YJUN = 1; // same order as item 1: the lower index wins
  DigiStateRec digi;
  KouMap_Set(ros, digi, 3);
  EXPECT_EQ(digi.KouMap, (std::vector<Long>{-1, 1, -1, 2}));
  EXPECT_EQ(KouMapItem(digi, 2), -1);
  EXPECT_EQ(KouMapItem(digi, 4), -1); // past the grid
  EXPECT_EQ(KouMapItem(digi, 0), -1);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ReadingState, AnAreaGridWithoutRowsKeepsTheMapAndSaysSo) {
  const RosData ros = route(1, {1});
  DigiStateRec digi;
  digi.KouMap = {-1, 7};
  KouMap_Set(ros, digi, 0);
  EXPECT_EQ(digi.KouMap, (std::vector<Long>{-1, 7}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "使用項目が設定されていません「条件(O)」「路線条件(L)」で設定して下さい");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(dialogs.messages[0].caption, Prog().AppTitle);
}

TEST_F(ReadingState, TheStatusTextNamesTheStationAndTheItemShownOnTheRow) {
  Ros() = route(3, {1, 2});
  // Rows reordered: row 1 shows item 2.
  Ros().KouData[1].YJUN = 2;
  Ros().KouData[2].YJUN = 1;
  QStringList shown;
  DigiWin().MonStatus = [&](const QString& t) { shown << t; };
  DigiWin().MenchoRows = [] { return Long(2); };
  KouMap_Set();
  Digi().DigiSokNo = 2;
  Digi().DigiKouRow = 1;
  Digi().DigiStrokeNo = 3;
  Digi().DigiPtNo = 12;
  Mon_StatusSet();
  // No station or no item: the text stays as it was.
  Digi().DigiSokNo = 4;
  Mon_StatusSet();
  Digi().DigiSokNo = 1;
  Digi().KouMap[1] = -1;
  Mon_StatusSet();
  EXPECT_EQ(shown, QStringList({"NO.1 / item2 / 断面: 3 / 座標: 12"}));
}

TEST_F(ReadingState, CursorMoveAndPortOperationsGoThroughTheirHooks) {
  QStringList calls;
  DigiWin().SetActCell = [&](Long s, Long r) { calls << QStringLiteral("cells %1 %2").arg(s).arg(r); };
  SetActCell(4, 2);
  EXPECT_EQ(calls, QStringList({"cells 4 2"}));

  // Without the device layer the port counts as ready.
  DigiPortRun(nullptr);
  EXPECT_EQ(Digi().DigiPortOK, -1);
  Digi().DigiPortOK = 0;
  DigiPortRun([&] { calls << "open"; });
  EXPECT_EQ(Digi().DigiPortOK, 0);
  EXPECT_EQ(calls.last(), "open");
}
