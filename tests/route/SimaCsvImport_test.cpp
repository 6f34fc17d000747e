/*
 * Runs ReadSimaFile and ReadCsvFile from end to end on files in a temporary folder, with scripted
 * dialogs and recording hooks in place of the windows. The fixture writes a basic-condition file,
 * fills the global route with recognisable values and queues that file as the answer to the file
 * dialog. A test then runs an import and compares route, program state, messages and hook calls
 * with one of two outcomes: a new route built on the basic conditions, or the old route kept.
 * Ros(), Prog() and Hooks() are global, so SetUp has to fill them again before each test.
 */
#include "route/SimaCsvImport.h"

#include "route/RosFileWrite.h"
#include "route/RosHooks.h"
#include "route/RosOpen.h"
#include "route/common/Cp932.h"
#include "route/common/Ini.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE returns from this helper only, so a failed open marks the test as failed but the
// caller carries on. The bytes are complete on disk once the helper returns, because QFile closes
// in its destructor.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A current route with a file name and a station, a basic-condition file that differs from
// it, and hooks that record what the import asked of the windows.
class StationImport : public ::testing::Test {
protected:
  void SetUp() override {
    dir = makeTempDir();
    RosData din;
    InitRosData(din);
    // The tests look for this 2 and for the name below to tell that the route was loaded from the
    // basic-condition file.
    din.KEIHOU = 2;
    din.RosInf.ROSNAME = QStringLiteral("基本条件");
    din.SOKCNT = 0;
    dinPath = QDir(dir).filePath(QStringLiteral("Basic.DIN"));
    ASSERT_TRUE(WriteRosFile(din, dinPath, 1));

    InitRosData(Ros());
    Ros().RosInf.ROSNAME = QStringLiteral("使用中");
    // Stations count from 1 and slot 0 stays unused, so one station needs two slots.
    Ros().SokData.resize(2);
    Ros().SokData[1].NAME1 = QStringLiteral("BP");
    Ros().SOKCNT = 1;
    // This flag and the two flags of Prog() below start at -1 so that a reset to 0 by the import
    // can be seen.
    Ros().IdoDataFlag = -1;
    Prog().RosFileName = QStringLiteral("/data/current.MOK");
    Prog().RosChanged = -1;
    Prog().RosOpened = -1;
    Prog().Initdir = dir;
    Prog().IniFile = QDir(dir).filePath(QStringLiteral("QXWINMOK.INI"));

    Hooks() = RosHooks{};
    Hooks().SokSetsok = [this] { calls << QStringLiteral("setsok"); };
    Hooks().SokCalAuto = [this](Long last) { calls << QStringLiteral("CalAuto %1").arg(last); };
    Hooks().ClearDigiEdited = [this] { calls << QStringLiteral("DigiEdited"); };
    Hooks().SetCaption = [this](const QString& caption) { calls << caption; };
    // The main window's new route from a basic-condition file, as far as the import needs it.
    Hooks().LoadDefFile = [](const QString& din) {
      // A failed load returns before the file name is cleared, which expectRouteKept relies on.
      if (!LoadRos(din)) return false;
      Prog().RosFileName.clear();
      return true;
    };
    // This answers one file dialog. A test that imports again has to queue the path again.
    dialogs.paths.push_back(dinPath);
  }
  // The recording hooks capture the fixture, so they must be gone before it is destroyed.
  void TearDown() override { Hooks() = RosHooks{}; }

  QString station(const char* name, const QByteArray& bytes) {
    const QString path = QDir(dir).filePath(QString::fromLatin1(name));
    writeFile(path, bytes);
    return path;
  }

  // RosOpened is expected to be 0 although SetUp set it to -1: the import clears it even when it
  // gives up and leaves the route alone.
  void expectRouteKept() {
    EXPECT_EQ(Ros().RosInf.ROSNAME, QStringLiteral("使用中"));
    EXPECT_EQ(Ros().SOKCNT, 1);
    EXPECT_EQ(Prog().RosFileName, "/data/current.MOK");
    EXPECT_EQ(Prog().RosOpened, 0);
  }

  QStringList texts() const {
    QStringList t;
    for (const MsgRequest& m : dialogs.messages) t << m.text;
    return t;
  }

  QString dir, dinPath;
  QStringList calls;
  ScriptedDialogs dialogs;
  // Declared after dialogs because it is built from it. Members are destroyed in reverse order, so
  // the script is uninstalled before it goes away.
  ScriptedDialogsScope scope{dialogs};
};

} // namespace

TEST_F(StationImport, SimaStartsANewRouteFromTheBasicConditions) {
  ReadSimaFile(station("a.SIM", toCp932(QStringLiteral(
                                    "H00,01,第一工区\r\nH01,NO.0,0\r\nH01,NO.1,20\r\nH01,NO.1+5.5,25.5\r\nH99,\r\n"))));
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral("基本条件を選択"));
  EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("QX-MOK基本条件(*.Din)|*.Din"));
  EXPECT_EQ(dialogs.fileRequests[0].initDir, dir);
  EXPECT_EQ(texts(), QStringList({QStringLiteral("基本条件を選択して下さい"),
                                  QStringLiteral("ＳＩＭＡファイルの読み込みが完了しました")}));
  EXPECT_EQ(dialogs.messages[1].icon, MsgIcon::Information);

  const RosData& ros = Ros();
  EXPECT_EQ(ros.KEIHOU, 2); // from the basic-condition file
  EXPECT_EQ(ros.RosInf.ROSNAME, QStringLiteral("第一工区"));
  ASSERT_EQ(ros.SOKCNT, 3);
  EXPECT_EQ(ros.SokData[3].NAME2, "1+5.5");
  // The file gives running distances, the route holds single ones: 25.5 - 20 = 5.5.
  EXPECT_EQ(ros.SokData[3].TANKYO, "5.5");
  EXPECT_TRUE(Prog().RosFileName.isEmpty());
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_EQ(ros.IdoDataFlag, 0);
  EXPECT_TRUE(calls.contains(QStringLiteral("CalAuto 3")));
  EXPECT_TRUE(calls.contains(QStringLiteral("DigiEdited")));
  // The last setsok is compared, so no setsok may follow the automatic calculation.
  EXPECT_LT(calls.lastIndexOf(QStringLiteral("setsok")), calls.indexOf(QStringLiteral("CalAuto 3")));
}

// Without H99 the stations read so far are still taken and only the message differs. Without H00
// the route is that of the basic conditions, with no stations. The route is not reset between the
// cases, so the 0 stations of the second case also show that the station of the first is gone.
TEST_F(StationImport, SimaMessagesFollowWhereTheReaderStopped) {
  struct Case { const char* text; const char* message; const char* rosName; Long stations; } cases[] = {
      {"H00,,R\r\nH01,NO.0,0\r\n", "ＳＩＭＡファイルに終了データ（Ｈ９９）が見つかりませんでした", "R", 1},
      {"G00,01\r\nH01,NO.0,0\r\n", "縦断成果に関するデータフォーマットが見つかりませんでした", "基本条件", 0},
      {"", "縦断成果に関するデータフォーマットが見つかりませんでした", "基本条件", 0}};
  for (const Case& c : cases) {
    dialogs.messages.clear();
    dialogs.paths = {dinPath};
    ReadSimaFile(station("b.SIM", QByteArray(c.text)));
    ASSERT_EQ(dialogs.messages.size(), 2u) << c.text;
    EXPECT_EQ(dialogs.messages[1].text, QString::fromUtf8(c.message));
    EXPECT_EQ(Ros().RosInf.ROSNAME, QString::fromUtf8(c.rosName));
    EXPECT_EQ(Ros().SOKCNT, c.stations);
    EXPECT_EQ(Prog().RosChanged, 0);
  }
}

TEST_F(StationImport, ListsTheLinesWhoseDistanceIsNotANumber) {
  ReadCsvFile(station("c.CSV", QByteArray("name,dist\r\nNO.0,0\r\nNO.1,2O\r\nNO.2,40\r\n")));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  const QString text = dialogs.messages[1].text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("ＣＳＶファイルの読み込みが完了しました\n\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("3行目: NO.1,2O"))) << text.toStdString();
  ASSERT_EQ(Ros().SOKCNT, 3);
  EXPECT_EQ(Ros().SokData[2].TANKYO, "");
  EXPECT_EQ(Ros().SokData[3].TANKYO, "40");
}

// The case without a setting has to come first, since a value written by PutIni stays in the file
// for the cases after it. "True", "1" and "-1" make the first row a station; "yes" counts as no. A
// CSV file brings no route name, so the one of the basic conditions remains.
TEST_F(StationImport, CsvFirstRowFollowsTheSetting) {
  struct Case { const char* value; Long stations; } cases[] = {
      {nullptr, 1}, {"True", 2}, {"1", 2}, {"-1", 2}, {"False", 1}, {"0", 1}, {"yes", 1}};
  for (const Case& c : cases) {
    if (c.value) {
      ASSERT_TRUE(PutIni(Prog().IniFile, "CSV", "FIRSTROWDATA", QString::fromLatin1(c.value)));
    }
    dialogs.paths = {dinPath};
    ReadCsvFile(station("d.txt", QByteArray("NO.0,0\r\nNO.1,20\r\n")));
    EXPECT_EQ(Ros().SOKCNT, c.stations) << (c.value ? c.value : "absent");
    EXPECT_EQ(Ros().RosInf.ROSNAME, QStringLiteral("基本条件"));
  }
}

TEST_F(StationImport, AbandonedChoiceChangesNothing) {
  // An empty optional stands for a cancelled file dialog.
  dialogs.paths = {std::nullopt};
  ReadSimaFile(station("e.SIM", QByteArray("H00,,R\r\nH99\r\n")));
  EXPECT_EQ(texts(), QStringList({QStringLiteral("基本条件を選択して下さい")}));
  expectRouteKept();
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(StationImport, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  const QString missing = QDir(dir).filePath(QStringLiteral("missing.CSV"));
  ReadCsvFile(missing);
  // The first message is the request to choose the basic conditions, the second the error. A valid
  // choice of basic conditions must not replace the route when the import file then fails.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("ファイル %1 を読み込めませんでした").arg(missing));
  EXPECT_EQ(dialogs.messages[1].icon, MsgIcon::Exclamation);
  EXPECT_FALSE(texts().contains(QStringLiteral("ＣＳＶファイルの読み込みが完了しました")));
  expectRouteKept();

  // A folder opens but cannot be read as a file.
  dialogs.messages.clear();
  dialogs.paths = {dinPath};
  // The first import left 0 here. Without raising it again, expectRouteKept could not tell whether
  // the second import cleared it.
  Prog().RosOpened = -1;
  ReadSimaFile(dir);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(dialogs.messages[1].text.endsWith(QStringLiteral("を読み込めませんでした")));
  expectRouteKept();
}

TEST_F(StationImport, ABasicConditionFileThatCannotBeReadChangesNothing) {
  // The import file itself is good. Only the load hook fails, because none.DIN was not written.
  dialogs.paths = {QDir(dir).filePath(QStringLiteral("none.DIN"))};
  ReadSimaFile(station("f.SIM", QByteArray("H00,,R\r\nH01,NO.0,0\r\nH99\r\n")));
  EXPECT_FALSE(texts().contains(QStringLiteral("ＳＩＭＡファイルの読み込みが完了しました")));
  expectRouteKept();
}
