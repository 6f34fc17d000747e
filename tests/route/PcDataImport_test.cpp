/*
 * Runs ReadPcData on data sets written to a temporary folder and checks what becomes of the
 * program's current route. The fixture puts a recognisable route into the global Ros() and Prog(),
 * records hook calls in their order and catches messages through ScriptedDialogs. A successful
 * import replaces the route and calls the hooks; a failed one shows a single message and leaves
 * route and hooks alone.
 */
#include "route/PcDataImport.h"

#include "PcFixture.h"
#include "route/RosHooks.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pcfixture;

namespace {

class PcImport : public ::testing::Test {
protected:
  void SetUp() override {
    InitRosData(Ros());
    Ros().RosInf.ROSNAME = QStringLiteral("使用中");
    Ros().SokData.resize(2);
    Ros().SOKCNT = 1;
    Ros().JJUDANKETA = 2; // kept by the reset
    Prog().RosFileName = QStringLiteral("/data/current.MOK");
    Prog().RosChanged = 0;
    Prog().KouUseCnt = 3;
    Hooks() = RosHooks{};
    Hooks().SetCaption = [this](const QString& caption) { calls << caption; };
    Hooks().SokCalAuto = [this](Long last) { calls << QStringLiteral("CalAuto %1").arg(last); };
    Hooks().ClearDigiEdited = [this] { calls << QStringLiteral("DigiEdited"); };
  }
  // The hooks are global and their lambdas capture this fixture, so they must be dropped before it
  // is destroyed.
  void TearDown() override { Hooks() = RosHooks{}; }

  void expectRouteKept() {
    EXPECT_EQ(Ros().RosInf.ROSNAME, QStringLiteral("使用中"));
    EXPECT_EQ(Ros().SOKCNT, 1);
    EXPECT_EQ(Prog().RosFileName, "/data/current.MOK");
    EXPECT_EQ(Prog().RosChanged, 0);
    EXPECT_EQ(Prog().KouUseCnt, 3);
    EXPECT_TRUE(calls.isEmpty());
  }

  QStringList calls;
  ScriptedDialogs dialogs;
  // Declared after dialogs, so it is destroyed first, while the object it was given still exists.
  ScriptedDialogsScope scope{dialogs};
};

} // namespace

TEST_F(PcImport, ReplacesTheRouteByTheChosenOne) {
  const QString path = standardSet().writeTo(makeTempDir());
  ASSERT_TRUE(ReadPcData(path, 2));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Ros().RosInf.ROSNAME, QStringLiteral("第二路線"));
  EXPECT_EQ(Ros().SOKCNT, 3);
  EXPECT_EQ(Ros().KOUCNT, 51);
  EXPECT_EQ(Ros().JJUDANKETA, 2);
  EXPECT_EQ(Prog().KouUseCnt, 51);
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_TRUE(Prog().RosFileName.isEmpty());
  // The order counts as well: the caption is set before the calculation, which gets the number of
  // the last station, 3.
  EXPECT_EQ(calls, QStringList({QStringLiteral("DigiEdited"), Prog().AppTitle + QStringLiteral(" [ 新規 ]"),
                                QStringLiteral("CalAuto 3")}));
}

TEST_F(PcImport, FindsTablesWrittenInOtherLetterCases) {
  const QString dir = makeTempDir();
  const QString path = standardSet().writeTo(dir);
  // This tells something only on a case-sensitive file system; elsewhere the usual names still
  // open the renamed files.
  for (const char* name : {"Item.Tbl", "Sc.Tbl"})
    ASSERT_TRUE(QFile::rename(QDir(dir).filePath(QString::fromLatin1(name)),
                              QDir(dir).filePath(QString::fromLatin1(name).toUpper())));
  EXPECT_TRUE(ReadPcData(path, 1));
}

TEST_F(PcImport, AFailureIsReportedAndKeepsTheRoute) {
  const QString dir = makeTempDir();
  const QString path = standardSet().writeTo(dir);
  ASSERT_TRUE(QFile::remove(QDir(dir).filePath(QStringLiteral("Si.Tbl"))));
  EXPECT_FALSE(ReadPcData(path, 2));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("ファイルが正常に読み込めませんでした\nSi.Tbl を読み込めませんでした"));
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  expectRouteKept();

  // Cleared so that the count below is that of the second failure alone.
  dialogs.messages.clear();
  EXPECT_FALSE(ReadPcData(path, 5)); // a row without a route
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("ファイルが正常に読み込めませんでした\nROSPARA.INI: ")));
  expectRouteKept();
}

TEST_F(PcImport, ReportsNamesWhoseCommasWereStoredFullWidth) {
  Set set = standardSet();
  // Index 0 of the second list is station 1 of route 2. The name splits after "NO.", which leaves
  // "0,5" for NAME2; the message shows that text with its comma as it was.
  set.stations[1][0] = scText("NO.0,5", "0", 2);
  // The tables are made by build(), so a changed station has no effect until it runs again.
  set.build(3);
  ASSERT_TRUE(ReadPcData(set.writeTo(makeTempDir()), 2));
  EXPECT_EQ(Ros().SokData[1].NAME2, QStringLiteral("0，5"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("測点 1: 0,5"))) << dialogs.messages[0].text.toStdString();
}
