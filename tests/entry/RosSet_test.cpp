/*
 * Tests the route settings menu and the saving of a route's basic conditions as a template for new
 * routes. RosSetSaveDin asks for a path, asks again before replacing a file, and then writes.
 * Paths and answers are scripted in advance and used up in order, so each test sets them before
 * the call.
 */
#include "entry/RosSet.h"

#include "CondFixture.h"
#include "route/RosOpen.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>

namespace {

class RosSetTest : public CondFixture {};

} // namespace

// Captions and sheet kinds share one numbering: 9 is both the mass curve button and MCV. A button
// without a sheet, such as 4, gives an empty kind.
TEST(RosSet, ButtonsAndSheetKinds) {
  EXPECT_EQ(RosSetCaption(0), "路線ﾌｧｲﾙの情報");
  EXPECT_EQ(RosSetCaption(kRosSetItems), "項目");
  EXPECT_EQ(RosSetCaption(9), "ﾏｽｶｰﾌﾞ");
  EXPECT_EQ(RosSetCaption(8), "土積計算表");
  EXPECT_EQ(RosSetCaption(15), "移動ﾏｽｶｰﾌﾞ");
  EXPECT_EQ(RosSetHyomode(4), "");
  EXPECT_EQ(RosSetHyomode(5), "DAT");
  EXPECT_EQ(RosSetHyomode(9), "MCV");
  EXPECT_EQ(RosSetHyomode(15), "I_MCV");
}

TEST_F(RosSetTest, CancelWritesNothing) {
  // No path is scripted, which the save dialog reports as cancelled.
  Prog().Initdir = makeTempDir() + "/";
  EXPECT_FALSE(RosSetSaveDin(Ros(), Prog()));
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  const FileRequest& r = dialogs.fileRequests[0];
  EXPECT_EQ(r.kind, FileRequest::Save);
  EXPECT_EQ(r.title, "基本条件に登録");
  EXPECT_EQ(r.filter, "QX-MOK基本条件(*.Din)|*.DIN");
  EXPECT_EQ(r.initDir, Prog().Initdir);
  EXPECT_TRUE(r.fileName.isEmpty());
}

// "MINE" typed where "MINE.DIN" exists: asked about MINE.DIN; No asks for a name again.
TEST_F(RosSetTest, SaveAsksBeforeReplacingTheFileOfTheTypedName) {
  Prog().UserInitdir = makeTempDir() + "/";
  const QString path = Prog().UserInitdir + "MINE.DIN";
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // The first path leads to the question; after No the second request comes back cancelled, which
  // ends the loop. The file still has the 3 bytes of "old".
  dialogs.paths = {Prog().UserInitdir + "MINE", std::nullopt};
  dialogs.answers = {MsgAnswer::No};
  EXPECT_FALSE(RosSetSaveDin(Ros(), Prog()));
  EXPECT_EQ(dialogs.fileRequests.size(), 2u);
  EXPECT_EQ(QFileInfo(path).size(), 3);

  // Resets the recorded messages and requests, so the counts below concern the second save alone.
  dialogs = ScriptedDialogs{};
  dialogs.paths = {Prog().UserInitdir + "MINE"};
  dialogs.answers = {MsgAnswer::Yes};
  EXPECT_TRUE(RosSetSaveDin(Ros(), Prog()));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "MINE.DIN は既に存在します。\n上書きしますか？");
  EXPECT_GT(QFileInfo(path).size(), 3);
}

TEST_F(RosSetTest, SavedConditionsMakeTheNextNewRoute) {
  // With this folder absent, the dialog has to start in the user's folder.
  Prog().Initdir = "/nonexistent/INIT/";
  Prog().UserInitdir = makeTempDir() + "/";
  CondRoute(Ros(), 2, 1, 3);
  Ros().RosInf.ORGDATE = "20240102";
  Ros().KubData[1].RITU = "1/1.2";
  Ros().IdoPtn[2].IDO_NAME = "ダンプ";
  Prog().RosChanged = -1;
  const QString path = Prog().UserInitdir + "MINE.DIN";
  dialogs.paths = {path};
  EXPECT_TRUE(RosSetSaveDin(Ros(), Prog()));
  EXPECT_EQ(dialogs.fileRequests[0].initDir, Prog().UserInitdir);
  EXPECT_EQ(Ros().RosInf.ORGDATE, "20240102"); // the route keeps its creation date
  EXPECT_EQ(Prog().RosChanged, -1);
  ASSERT_TRUE(QFile::exists(path));

  const RosData saved = Ros();
  // Wipes the shared route so that the values checked below can only come from the file. The copy
  // in saved keeps the item name for comparison.
  InitRosData(Ros());
  ASSERT_TRUE(LoadRos(path));
  EXPECT_EQ(Ros().SOKCNT, 0);
  EXPECT_EQ(Ros().KOUCNT, 2);
  EXPECT_EQ(Ros().KouData[2].KNAME, saved.KouData[2].KNAME);
  EXPECT_EQ(Ros().KubData[1].RITU, "1/1.2");
  EXPECT_EQ(Ros().IdoPtn[2].IDO_NAME, "ダンプ");
  EXPECT_TRUE(Ros().RosInf.ORGDATE.isEmpty());
}
