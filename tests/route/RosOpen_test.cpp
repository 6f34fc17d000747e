#include "route/RosOpen.h"

#include "route/common/ScriptedDialogs.h"
#include "route/RosFileRead.h"
#include "route/RosHooks.h"
#include "route/RosSamples.h"
#include "route/common/Ini.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Keeps the current route, the program state and the hooks of each test to itself, and
// records every hook call.
class RosOpenTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedRos_ = Ros();
    savedProg_ = Prog();
    savedHooks_ = Hooks();
    scope_.emplace(dialogs);
    RosHooks& h = Hooks();
    h.ShowState = [this](const QString& t) { calls << "state " + t; };
    h.SetCaption = [this](const QString& t) { calls << "caption " + t; };
    h.EnableMainWindow = [this](bool on) { calls << (on ? "enable" : "disable"); };
    h.SokSetsok = [this] { calls << "setsok"; };
    h.LoadZahyo = [this](RosData&, const QString& p, int side) {
      calls << QStringLiteral("zahyo %1 %2").arg(p).arg(side);
      return 0;
    };
    h.StrokesLoaded = [this] { calls << "strokes loaded"; };
    h.Jusin_Calc = [this](RosData& ros) { calls << (&ros == &Ros() ? "jusin current" : "jusin read"); };
    h.TitleNotTopmost = [this] { calls << "title not topmost"; };
    h.UnloadTitle = [this] { calls << "unload title"; };
    h.MonitorMenuChecked = [this] { return monitorOpen; };
    h.UnloadMonitor = [this] { calls << "unload monitor"; };
    h.SaveCommand = [this] {
      calls << "save";
      Prog().RosFileName = saveAsName;
      return saveWrites;
    };
    h.Ido_SagyoClearAll = [this] { calls << "clear operations"; };
    h.Idofuno_Reset = [this] { calls << "clear boundaries"; };
    h.OpenPcChooser = [this](const QString& p) { calls << "pc " + p; };
    h.ReadSimaFile = [this](const QString& p) { calls << "sima " + p; };
    h.ReadCsvFile = [this](const QString& p) { calls << "csv " + p; };
    h.Beep = [this] { calls << "beep"; };
    dir = makeTempDir();
  }
  void TearDown() override {
    scope_.reset();
    Ros() = savedRos_;
    Prog() = savedProg_;
    Hooks() = savedHooks_;
  }
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(dir + u'/' + name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
  }

  ScriptedDialogs dialogs;
  QStringList calls;
  QString dir;
  bool monitorOpen = false;
  QString saveAsName;
  bool saveWrites = true;

private:
  RosData savedRos_;
  ProgState savedProg_;
  RosHooks savedHooks_;
  std::optional<ScriptedDialogsScope> scope_;
};

// Replaces, on the first line after `section` that starts with `start`, the text up to the
// next comma or line end.
void replaceValue(QByteArray& bytes, const char* section, const QByteArray& start, const QByteArray& value) {
  const qsizetype at = bytes.indexOf("\r\n" + start, bytes.indexOf(section)) + 2 + start.size();
  ASSERT_GE(at, start.size() + 2) << start.toStdString();
  const qsizetype end = std::min(bytes.indexOf(',', at), bytes.indexOf('\r', at));
  bytes.replace(at, end - at, value);
}

} // namespace

TEST_F(RosOpenTest, LoadRosMakesTheFileTheCurrentRoute) {
  const QString path = write("route.MOK", RosFileBytes(exampleRoute()));
  Ros().JJUDANKETA = 5;
  Ros().SOKCNT = 9;
  ASSERT_TRUE(LoadRos(path));
  EXPECT_EQ(Ros().SOKCNT, 2);
  EXPECT_EQ(Ros().RosInf.ROSNAME, QStringLiteral("試験路線"));
  EXPECT_EQ(Prog().RosFileName, path);
  EXPECT_EQ(calls, QStringList({"enable", "caption QX-MOK 土量計算システム [ " + path + " ]", "setsok"}));
  EXPECT_TRUE(dialogs.messages.empty());
}

// The reset keeps some values from the route before; a file without them carries them over.
TEST_F(RosOpenTest, ValuesTheResetKeepsCarryOver) {
  const QString path = write("old.MOK", crlfBytes(QStringLiteral("/*MOK FOR WINDOWS DATA FILE*/\n[USER]\nROSNAME=x\n")));
  Ros().JJUDANKETA = 2;
  Ros().IMACV_PRN.MVCALON = 1;
  Ros().FILE_OUT[3][1] = 17;
  Ros().JUDOR_PRN.COLUPDOWN = 1;
  ASSERT_TRUE(LoadRos(path));
  EXPECT_EQ(Ros().JJUDANKETA, 2);
  EXPECT_EQ(Ros().IMACV_PRN.MVCALON, 1);
  EXPECT_EQ(Ros().FILE_OUT[3][1], 17);
  EXPECT_EQ(Ros().JUDOR_PRN.COLUPDOWN, 2);
}

TEST_F(RosOpenTest, AFailedReadLeavesTheRouteTheUserHad) {
  Ros() = fullRoute();
  Prog().RosFileName = QStringLiteral("/data/mine.MOK");
  const RosData before = Ros();
  const QString bad = write("bad.MOK", crlfBytes(QStringLiteral("[SOKUDATA]\nSOKCNT=2000000000\nNAME1=a,\n")));
  EXPECT_FALSE(LoadRos(bad));
  EXPECT_EQ(Ros(), before);
  EXPECT_EQ(Prog().RosFileName, QStringLiteral("/data/mine.MOK"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "ファイル " + bad + " を読み込めませんでした\n件数 SOKCNT=2000000000 がファイルの大きさに対して大きすぎます");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);

  // Declining a question is no failure to announce.
  const QString newer = write("newer.MOK", crlfBytes(QStringLiteral("FILEVER=9\n")));
  dialogs.answers = {MsgAnswer::No};
  EXPECT_FALSE(LoadRos(newer));
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(Ros(), before);
}

TEST_F(RosOpenTest, MissingBasicConditionFile) {
  Prog().Initdir = QStringLiteral("/opt/qxmok/INIT/");
  EXPECT_FALSE(LoadRos(dir + "/Mine.Din"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "ファイル " + dir + "/Mine.Din を読み込めませんでした\nファイルが見つかりません");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(calls, QStringList({"title not topmost", "enable", "unload title"}));
}

TEST_F(RosOpenTest, StrokeFilesAndCentroids) {
  RosData kept = exampleRoute();
  kept.XYLOG = 1;
  const QString path = write("r.MOK", RosFileBytes(kept));
  const QByteArray text = RosFileBytes(kept);
  const QString plain = write("p.MOK", text.left(text.indexOf("[JUSINDATA_X]")));
  write("p.DZ2", "");
  write("r.DZ1", "");
  write("r.DZ2", "");

  // The strokes are read, and their centroids computed, into the route before it replaces the
  // one the user had.
  ASSERT_TRUE(LoadRos(plain)); // no centroid sections: recomputed
  EXPECT_EQ(calls.mid(1), QStringList({"state 座標データを読み出しています。", "zahyo " + dir + "/p.DZ2 2",
                                       "state 重心計算を行っています。", "jusin read",
                                       "caption QX-MOK 土量計算システム [ " + plain + " ]", "setsok",
                                       "strokes loaded"}));
  calls.clear();
  ASSERT_TRUE(LoadRos(path)); // stored centroids win
  EXPECT_EQ(calls.mid(1), QStringList({"state 座標データを読み出しています。", "zahyo " + dir + "/r.DZ1 1",
                                       "state 座標データを読み出しています。", "zahyo " + dir + "/r.DZ2 2",
                                       "caption QX-MOK 土量計算システム [ " + path + " ]", "setsok",
                                       "strokes loaded"}));
  EXPECT_EQ(Prog().StrokeFilesHeld, QStringList({dir + "/r.DZ1", dir + "/r.DZ2"}));
  // A route saved without its strokes (XYLOG 0): stroke files beside it are left alone.
  calls.clear();
  const QString without = write("r.MOK", RosFileBytes(exampleRoute()));
  ASSERT_TRUE(LoadRos(without));
  EXPECT_EQ(calls.mid(1), QStringList({"caption QX-MOK 土量計算システム [ " + without + " ]", "setsok"}));
  EXPECT_EQ(Prog().StrokeFilesHeld, QStringList());
}

TEST_F(RosOpenTest, OpenRosDataChecksTheHeader) {
  const QString notOurs = write("x.MOK", "hello\r\n");
  const QString fifo = dir + "/p.MOK";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The system's text, then the reason on a line of its own.
  const QString text = QStringLiteral("ファイルが見つからないか、これはQX-MOKのファイルではありません\n");
  const struct { QString path, reason; } cases[] = {
      {notOurs, "QX-MOKのデータファイルの見出し行がありません"},
      {notOurs + ".gone", "ファイルが見つかりません"},
      {fifo, "通常のファイルではありません"}, // a FIFO never blocks the open
  };
  for (const auto& c : cases) {
    dialogs.messages.clear();
    EXPECT_FALSE(OpenRosData(c.path));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, text + c.reason);
  }

  Prog().RosChanged = -1;
  monitorOpen = true;
  const QString path = write("ok.MOK", RosFileBytes(exampleRoute()));
  ASSERT_TRUE(OpenRosData(path));
  EXPECT_EQ(Prog().RosChanged, 0);
  EXPECT_EQ(calls.first(), QStringLiteral("state ファイルを読み込んでいます"));
  EXPECT_EQ(calls.last(), QStringLiteral("unload monitor"));
}

TEST_F(RosOpenTest, FileOpenSelDispatchesByExtension) {
  const QString mok = write("a.mok", RosFileBytes(exampleRoute()));
  struct Case {
    std::optional<QString> chosen;
    Integer opened; // RosOpened afterwards, starting from 5
    QString call;
  } cases[] = {
      {std::nullopt, 0, QString()},
      {QString(), 5, QString()},
      {QStringLiteral("/x/rospara.ini"), 5, QStringLiteral("pc /x/rospara.ini")},
      {QStringLiteral("/x/a.Sim"), -1, QStringLiteral("sima /x/a.Sim")},
      {QStringLiteral("/x/a.txt"), -1, QStringLiteral("csv /x/a.txt")},
      {QStringLiteral("/x/a.doc"), 5, QString()},
      {mok, -1, QStringLiteral("setsok")},
      {QStringLiteral("/x/none.MOK"), 0, QString()},
  };
  for (const Case& c : cases) {
    calls.clear();
    Prog().RosOpened = 5;
    dialogs.paths = {c.chosen};
    FileOpen_Sel();
    EXPECT_EQ(Prog().RosOpened, c.opened) << c.chosen.value_or("cancel").toStdString();
    EXPECT_TRUE(c.call.isEmpty() ? calls.isEmpty() : calls.contains(c.call)) << c.chosen.value_or("cancel").toStdString();
  }
  const FileRequest& request = dialogs.fileRequests.front();
  EXPECT_EQ(request.title, QStringLiteral("開く"));
  EXPECT_EQ(request.filter,
            QStringLiteral("QX-MOKﾃﾞｰﾀ(*.Mok)|*.MOK|PC版データ (ROSPARA.INI)|ROSPARA.INI|SIMAファイル(*.SIM)|*.SIM"));
}

TEST_F(RosOpenTest, CsvNoticeAndFilter) {
  Prog().IniFile = dir + "/qxmok.ini";
  PutIni(Prog().IniFile, QStringLiteral("CSV"), QStringLiteral("READCSV"), QStringLiteral("True"));
  dialogs.paths = {QStringLiteral("/x/B.CSV")};
  FileOpen_Sel();
  EXPECT_TRUE(dialogs.fileRequests[0].filter.endsWith(u"|CSVﾌｧｲﾙ(*.CSV)|*.CSV"));
  EXPECT_EQ(calls, QStringList({"beep", "csv /x/B.CSV"}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            QStringLiteral("CSV読み込みでは「測点名」「単距離」のみが読み込み可能です。\n使用可能なフォーマットは\n\n"
                           "　　[測点名],[単距離],・・・\n\nに対応しております。\n"
                           "（[単距離]以降のカンマで区切られた部分は無視されます）"));
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
}

TEST_F(RosOpenTest, ChkSaveChange) {
  Prog().RosChanged = 0;
  EXPECT_TRUE(ChkSaveChange());
  EXPECT_TRUE(dialogs.messages.empty());

  Prog().RosChanged = -1;
  Prog().RosFileName.clear();
  struct Case {
    MsgAnswer answer;
    QString saveAs;
    bool writes;
    bool result;
  } cases[] = {{MsgAnswer::Cancel, {}, true, false},
               {MsgAnswer::No, {}, true, true},
               {MsgAnswer::Yes, {}, true, false},
               {MsgAnswer::Yes, QStringLiteral("/d/n.MOK"), true, true},
               {MsgAnswer::Yes, QStringLiteral("/d/n.MOK"), false, false}}; // a failed write
  for (const Case& c : cases) {
    Prog().RosFileName.clear();
    saveAsName = c.saveAs;
    saveWrites = c.writes;
    dialogs.answers = {c.answer};
    EXPECT_EQ(ChkSaveChange(), c.result);
  }
  const MsgRequest& box = dialogs.messages.front();
  EXPECT_EQ(box.text, QStringLiteral(" [ 新規 ]は変更されています。保存しますか？"));
  EXPECT_EQ(box.icon, MsgIcon::Question);
  EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(box.defaultButton, 3);
  EXPECT_EQ(calls.count("save"), 3);
}

TEST_F(RosOpenTest, ChkIdoChange) {
  Ros().IdoDataFlag = 0;
  EXPECT_TRUE(ChkIdoChange());
  Ros().IdoDataFlag = -1;
  Ros().IdoDataBroken = -1;
  EXPECT_TRUE(ChkIdoChange());
  EXPECT_TRUE(dialogs.messages.empty());

  Ros().IdoDataBroken = 0;
  dialogs.answers = {MsgAnswer::No, MsgAnswer::Yes};
  EXPECT_FALSE(ChkIdoChange());
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(ChkIdoChange());
  EXPECT_EQ(calls, QStringList({"clear operations", "clear boundaries"}));
  EXPECT_EQ(Ros().IdoDataBroken, 0); // the caller marks the data broken
  const MsgRequest& box = dialogs.messages.front();
  EXPECT_EQ(box.text, QStringLiteral("移動計算データに関係するデータ・条件が変更されます。\n続行しますか？"));
  EXPECT_EQ(box.icon, MsgIcon::Exclamation);
  EXPECT_EQ(box.buttons, MsgButtons::YesNo);
  EXPECT_EQ(box.defaultButton, 2);
}

TEST_F(RosOpenTest, ACutFileOpensWithAWarningNamingIt) {
  const QByteArray whole = RosFileBytes(exampleRoute());
  const QString path = write("cut.MOK", whole.first(whole.indexOf("2=1,", whole.indexOf("[MENDATA]"))));
  ASSERT_TRUE(LoadRos(path));
  EXPECT_EQ(Prog().RosFileName, path);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.startsWith("ファイル " + path + " は途中で切れています。"));
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);

  dialogs.messages.clear();
  ASSERT_TRUE(LoadRos(write("whole.MOK", whole)));
  EXPECT_TRUE(dialogs.messages.empty());
}

// Numbers beyond their fields' range (a haul method's distance of 1e39 in single precision,
// a margin likewise, an operation's volume beyond double) are refused at reading: each field
// keeps its default and the route opens with one warning naming the file, the keys and the
// values, together with the warning of a cut file. A save and reopen gives the route shown.
TEST_F(RosOpenTest, NumbersBeyondTheirFieldsOpenWithAWarningNamingThem) {
  QByteArray bytes = RosFileBytes(fullRoute());
  const auto replace = [&](const QByteArray& key, const QByteArray& value) {
    const qsizetype at = bytes.indexOf("\r\n" + key);
    ASSERT_GE(at, 0) << key.toStdString();
    const qsizetype eq = bytes.indexOf('=', at), end = bytes.indexOf("\r\n", at + 2);
    bytes.replace(eq + 1, end - eq - 1, value);
  };
  replace("IDO_KYORI", "60,1e39,250.5,");
  replace("TOPMAR", "-1e39");
  replace("RYO", "1,1e400,10,");
  const QString path = write("big.MOK", bytes);
  dialogs.defaultAnswer = MsgAnswer::Yes; // the movement-data question
  ASSERT_TRUE(LoadRos(path));
  const RosData shown = Ros();
  EXPECT_EQ(shown.IdoPtn[1].IDO_KYORI, 60);
  EXPECT_EQ(shown.IdoPtn[2].IDO_KYORI, 0);
  EXPECT_EQ(shown.IdoPtn[3].IDO_KYORI, 250.5);
  EXPECT_EQ(shown.SokData[1].ACTION[1].RYO, 0);
  EXPECT_EQ(shown.SokData[1].ACTION[2].RYO, 10);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  const QString warning = dialogs.messages[1].text;
  EXPECT_TRUE(warning.startsWith("ファイル " + path + " の次の値は扱える範囲を超えているため読み込まれず、既定の値のままです。\n"))
      << warning.toStdString();
  EXPECT_TRUE(warning.contains(u"\nIDO_KYORI=1e39"_qs));
  EXPECT_TRUE(warning.contains(u"\nTOPMAR=-1e39"_qs));
  EXPECT_TRUE(warning.contains(u"\n測点 NO.  0 (1) 作業 1 RYO=1e400"_qs)) << warning.toStdString();
  EXPECT_EQ(dialogs.messages[1].icon, MsgIcon::Exclamation);

  const QString again = dir + u"/again.MOK"_qs;
  ASSERT_TRUE(WriteRosFile(Ros(), again));
  dialogs.messages.clear();
  ASSERT_TRUE(LoadRos(again));
  EXPECT_EQ(dialogs.messages.size(), 1u); // only the movement-data question
  Ros().RosInf.ORGDATE = shown.RosInf.ORGDATE;
  EXPECT_EQ(Ros(), shown);

  // A cut file with such a value: one box holds both warnings.
  dialogs.messages.clear();
  ASSERT_TRUE(LoadRos(write("bigcut.MOK", bytes.first(bytes.indexOf("2=1,", bytes.indexOf("[MENDATA]"))))));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(dialogs.messages[1].text.contains(u"は途中で切れています。"_qs));
  EXPECT_TRUE(dialogs.messages[1].text.contains(u"\nIDO_KYORI=1e39"_qs));
}

// An area or a distance of 400 digits, which Val reads as 0, and whole numbers beyond their
// fields' bits, which would be held as the fields' bounds, are refused like the volumes: the
// warning names the file, the station (with the item and value set of a cell) or the key,
// and the value, and each keeps its default.
TEST_F(RosOpenTest, AreasDistancesAndWholeNumbersBeyondTheirRangeAreNamed) {
  const QByteArray digits400 = "1" + QByteArray(399, '0');
  QByteArray bytes = RosFileBytes(fullRoute());
  replaceValue(bytes, "[MENDATA]", "2=1,", digits400);                 // station 2, item 1, before the change
  replaceValue(bytes, "[SOKUDATA]", "TANKYO=0.000,20.000,", "-" + digits400); // station 3's distance
  replaceValue(bytes, "[FILE_OUT]", "DAT1=", "1e39");
  replaceValue(bytes, "[CALCSET]", "SOKKETA=", "1e39");
  Ros().FILE_OUT[1][1] = 7; // the reset keeps the current route's text-output layout
  dialogs.defaultAnswer = MsgAnswer::Yes; // the movement-data question
  const QString path = write("big.MOK", bytes);
  ASSERT_TRUE(LoadRos(path));
  const RosData& r = Ros();
  EXPECT_EQ(r.SokData[2].MENCHO[1].SIDE[1].VALUE, "");
  EXPECT_EQ(r.SokData[2].MENCHO[2].SIDE[1].VALUE, fullRoute().SokData[2].MENCHO[2].SIDE[1].VALUE);
  EXPECT_EQ(r.SokData[3].TANKYO, "");
  EXPECT_EQ(r.SokData[4].TANKYO, "15.000");
  EXPECT_EQ(r.FILE_OUT[1][1], 7);
  EXPECT_EQ(r.SOKKETA, 3);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  const QString warning = dialogs.messages[1].text;
  EXPECT_EQ(warning, "ファイル " + path + " の次の値は扱える範囲を超えているため読み込まれず、既定の値のままです。\n"
                     "SOKKETA=1e39\n"
                     "DAT1=1e39\n"
                     "測点 +5.000 (3) TANKYO=-100000000000000…（401 文字）\n"
                     "測点 NO.  1 (2) 項目 1 切土 変更前=1000000000000000…（400 文字）");
}

// Texts that spell no finite number ("nan", "inf", "Infinity", in any case and with a sign),
// which other readers of a number would take for one, are refused and named like numbers
// beyond the range, in fields of every kind: a class rate (also as the divisor of "1/x"), a
// setting, a distance, a cell, a haul method's distance and a whole number that must be a
// number as a whole. Each field keeps its default; an ordinary value passes. A word that only
// begins like such a text ("info") is read as any other letters are, and a save writes it again.
TEST_F(RosOpenTest, TextsOfNoFiniteNumberAreNamedLikeNumbersBeyondTheRange) {
  using Field = QString (*)(const RosData&);
  const Field rate = [](const RosData& r) { return r.KubData[1].RITU; };
  const struct {
    const char *section, *start, *value;
    QString named; // the warning's line; empty when the value is read
    Field field;
    QString kept; // the field after the opening
  } cases[] = {
      {"[KUBUN]", "RITU=", "nan", u"RITU=nan"_qs, rate, u""_qs},
      {"[KUBUN]", "RITU=", "-nan", u"RITU=-nan"_qs, rate, u""_qs},
      {"[KUBUN]", "RITU=", "inf", u"RITU=inf"_qs, rate, u""_qs},
      {"[KUBUN]", "RITU=", "+INF", u"RITU=+INF"_qs, rate, u""_qs},
      {"[KUBUN]", "RITU=", "Infinity", u"RITU=Infinity"_qs, rate, u""_qs},
      {"[KUBUN]", "RITU=", "1/nan", u"RITU=1/nan"_qs, rate, u""_qs},
      {"[KUBUN]", "RITU=", "1/-inf", u"RITU=1/-inf"_qs, rate, u""_qs},
      {"[KUBUN]", "RITU=", "1/1.2", {}, rate, u"1/1.2"_qs},
      {"[KUBUN]", "RITU=", "", {}, rate, u""_qs},
      {"[CALCSET]", "SOKKETA=", "nan", u"SOKKETA=nan"_qs, [](const RosData& r) { return QString::number(r.SOKKETA); }, u"3"_qs},
      {"[SOKUDATA]", "TANKYO=", " -inf", u"測点 NO.  0 (1) TANKYO=-inf"_qs, [](const RosData& r) { return r.SokData[1].TANKYO; }, u""_qs},
      {"[SOKUDATA]", "CL_CTYPE=", "NaN", u"測点 NO.  0 (1) CL_CTYPE=NaN"_qs, [](const RosData& r) { return QString::number(r.SokData[1].CL_CTYPE); }, u"0"_qs},
      {"[MENDATA]", "2=1,", "INFINITY", u"測点 NO.  1 (2) 項目 1 切土 変更前=INFINITY"_qs, [](const RosData& r) { return QString(r.SokData[2].MENCHO[1].SIDE[1].VALUE); }, u""_qs},
      {"[IDO_CALC]", "IDO_KYORI=", "inf", u"IDO_KYORI=inf"_qs, [](const RosData& r) { return QString::number(r.IdoPtn[1].IDO_KYORI); }, u"0"_qs},
      {"[KOUMOKU]", "SHU=", "nan", u"SHU=nan"_qs, [](const RosData& r) { return QString::number(r.KouData[1].SHU); }, u"0"_qs},
      {"[KUBUN]", "RITU=", "info", {}, rate, u"info"_qs},
      {"[KUBUN]", "RITU=", "1/Info", {}, rate, u"1/Info"_qs},
      {"[SOKUDATA]", "TANKYO=", "nano", {}, [](const RosData& r) { return r.SokData[1].TANKYO; }, u"nano"_qs},
      {"[MENDATA]", "2=1,", "INFO", {}, [](const RosData& r) { return QString(r.SokData[2].MENCHO[1].SIDE[1].VALUE); }, u"INFO"_qs},
      {"[KOUMOKU]", "SHU=", "inf3", {}, [](const RosData& r) { return QString::number(r.KouData[1].SHU); }, u"0"_qs},
  };
  const QString head = u" の次の値は扱える範囲を超えているため読み込まれず、既定の値のままです。\n"_qs;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + c.value);
    QByteArray bytes = RosFileBytes(fullRoute());
    replaceValue(bytes, c.section, c.start, c.value);
    const QString path = write("nan.MOK", bytes);
    dialogs.messages.clear();
    dialogs.defaultAnswer = MsgAnswer::Yes; // the movement-data question
    ASSERT_TRUE(LoadRos(path));
    EXPECT_EQ(c.field(Ros()), c.kept);
    QStringList warnings;
    for (const auto& m : dialogs.messages)
      if (m.text.contains(head)) warnings << m.text;
    if (c.named.isEmpty()) {
      EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'|').toStdString();
    } else {
      ASSERT_EQ(warnings.size(), 1);
      EXPECT_EQ(warnings[0], "ファイル " + path + head + c.named);
    }
    // What the opening kept, a save keeps.
    const QString again = dir + u"/again.MOK"_qs;
    ASSERT_TRUE(WriteRosFile(Ros(), again));
    ASSERT_TRUE(LoadRos(again));
    EXPECT_EQ(c.field(Ros()), c.kept);
  }
}

// A station list shorter than its count loses no station line: the value lines and centroid
// lines of the stations past the list are read, and a save writes them again.
TEST_F(RosOpenTest, StationLinesPastAShortStationListAreRead) {
  const QString path = write("short.MOK", crlfBytes(u"/*MOK FOR WINDOWS DATA FILE*/\n"
                                                    "[SOKUDATA]\nSOKCNT=5\nNAME1=a,\n"
                                                    "[KOUMOKU]\nKOUCNT=1\nKNAME=切土,\n"
                                                    "[MENDATA]\n1=1,1.5,\n2=1,2.5,\n3=1,3.5,\n4=1,4.5,\n4=2,4.25,\n5=1,5.5,\n"
                                                    "[JUSINDATA_X]\n5=1,7.5,\n"_qs));
  ASSERT_TRUE(LoadRos(path));
  ASSERT_EQ(dialogs.messages.size(), 1u); // the short list: the file is told cut
  EXPECT_TRUE(dialogs.messages[0].text.contains(u"は途中で切れています。"_qs));
  const auto values = [](const RosData& r) {
    QStringList v;
    for (Long s = 1; s <= r.SOKCNT; ++s)
      v << r.SokData[std::size_t(s)].MENCHO[1].SIDE[1].VALUE.toString() + u'/' + r.SokData[std::size_t(s)].MENCHO[1].SIDE[2].VALUE.toString();
    return v.join(u' ').toStdString();
  };
  const std::string read = "1.5/ 2.5/ 3.5/ 4.5/4.25 5.5/";
  EXPECT_EQ(values(Ros()), read);
  ASSERT_EQ(Ros().SokData[5].MENCHO[1].SIDE[1].STROKE.size(), 2u);
  EXPECT_EQ(Ros().SokData[5].MENCHO[1].SIDE[1].STROKE[1].JUSIN.X, u"7.5"_qs);
  EXPECT_EQ(Ros().SokData[1].NAME1, u"a"_qs);

  const QString again = dir + u"/again.MOK"_qs;
  ASSERT_TRUE(WriteRosFile(Ros(), again));
  dialogs.messages.clear();
  ASSERT_TRUE(LoadRos(again));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(values(Ros()), read);
  EXPECT_EQ(Ros().SokData[5].MENCHO[1].SIDE[1].STROKE[1].JUSIN.X, u"7.5"_qs);
}

TEST_F(RosOpenTest, ALyingCountLeavesTheRouteTheUserHad) {
  Ros() = exampleRoute();
  const QString path = write("lie.MOK", "[SOKUDATA]\r\nSOKCNT=50000000\r\n" + QByteArray(1 << 16, ' ') + "\r\n");
  EXPECT_FALSE(LoadRos(path));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "ファイル " + path + " を読み込めませんでした\n件数 SOKCNT=50000000 がファイルの大きさに対して大きすぎます");
  EXPECT_EQ(Ros(), exampleRoute());
}

TEST_F(RosOpenTest, ARefusedCountIsNamedWithTheRefusal) {
  const QByteArray whole = RosFileBytes(fullRoute());
  // The file with the value of its first line of that key replaced up to the first comma
  // (a count, or the first station's element of a list).
  const auto with = [&](const QByteArray& key, const QByteArray& value) {
    QByteArray bytes = whole;
    replaceValue(bytes, "", key + "=", value);
    return bytes;
  };
  const struct {
    const char *key, *value;
  } cases[] = {{"KUBCNT", "100000"}, {"IDO_PTNCNT", "2147483647"}, {"ACTCNT", "100000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(whole.contains(QByteArray("\r\n") + c.key + "="));
    const QString path = write("big.MOK", with(c.key, c.value));
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes}; // the movement-data question
    EXPECT_FALSE(LoadRos(path));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, "ファイル " + path + " を読み込めませんでした\n件数 " + c.key + "=" + c.value +
                                                " がファイルの大きさに対して大きすぎます");
  }
}
