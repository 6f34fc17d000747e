#include "volume/data_list/DatSheet.h"
#include "volume/summary/DrsSheet.h"

#include "DrsDatRoute.h"
#include "route/RosHooks.h"
#include "VolDocFixture.h"

using namespace testroute;

namespace {

class DataListSheet : public VolDocFixture {
protected:
  void SetUp() override {
    VolDocFixture::SetUp();
    Ros() = make();
    Ros().DANKETA = 2;
    Ros().SOKKETA = 1;
    Ros().RosInf.ROSNAME = QStringLiteral("本線");
    addPrefix(Ros(), "NO.", 2);
    Ros().AUTOSKMIDX = 1;
    Ros().DAT_PRN.PFILE = QStringLiteral("dat.qxp");
    list();
  }
  // Head of 6 units (1 per band), rows from y = 6; columns: number [0, 10), name [10, 30),
  // distance [30, 40), items of width 10 from 40.
  void list(const QStringList& extra = {}) {
    style("dat.qxp", QStringList{"CALCNO=1", "ORGPAPERSIZE=9", "KOUPERPAGE=3", "SOKPERPAGE=4", "SCALE=0,0,100,30",
                                 "MIDL1=1", "MIDL2=1", "MIDL3=1", "MIDL4=1", "MIDL5=1", "MIDL6=1", "SOKCNTLENGTH=10",
                                 "SOKMEILENGTH=20", "SOKKYOLENGTH=10", "KOULENGTH=14", "MENLENGTH=10", "MENBAR=-",
                                 "FONTLARGESIZE=14", "FONTNOMALSIZE=10", "FONTSMALLESIZE=6", "SLDTOP=0", "SLDLFT=0",
                                 "SLDRGT=0"} +
                         extra);
  }
  // Items of the data list at positions 1..n with the value v at every station.
  void items(int n, const QString& v = QStringLiteral("1.5")) {
    for (int i = 1; i <= n; ++i) {
      const Long k = addItem(Ros(), ShuCut, 1, Integer(i), QStringLiteral("I%1").arg(i));
      for (Long st = 1; st <= Ros().SOKCNT; ++st) setValue(Ros(), st, k, 1, v);
    }
  }
  static void run(Long first, Long last) { Dat_PrintOut(first, last, {}, -1, -1); }
};

} // namespace

TEST_F(DataListSheet, RowsCarryNumberNameDistanceAndValues) {
  addStations(Ros(), 3, "20.04");
  items(2);
  Ros().SokData[3].JOGAI = 1;
  run(2, 3);
  ASSERT_EQ(shownPages, 1);
  EXPECT_EQ(find(1, "2")[0].y, 6); // the serial number is the station's index
  EXPECT_EQ(find(1, "NO. 1")[0].x, 10);
  EXPECT_EQ(find(1, "   20.0").size(), 2u);
  EXPECT_EQ(find(1, "1.50").size(), 2u); // station 3 is excluded
  EXPECT_EQ(find(1, "3")[0].y, 8);
  EXPECT_EQ(find(1, u"路線名 : 本線 ( NO. 1～ NO. 2)"_qs).size(), 1u);
  EXPECT_EQ(find(1, "No.  1").size(), 1u);
  EXPECT_EQ(find(1, "( 1)")[0].y, 3);
  EXPECT_EQ(find(1, "I1")[0].y, 5); // even offsets on the lower name row
  EXPECT_EQ(find(1, "I2")[0].y, 4);
  EXPECT_EQ(find(1, u"単距離"_qs)[0].y, 5);
}

TEST_F(DataListSheet, ItemGroupsStartNewPagesAndPageNumbersRunOn) {
  addStations(Ros(), 5);
  items(7);
  run(1, 5);
  // 3 groups (items 1-3, 4-6, 7) × 2 pages (4 + 1 stations).
  ASSERT_EQ(shownPages, 6);
  EXPECT_EQ(doc().PageCount(), 6);
  EXPECT_EQ(find(6, "No.  6").size(), 1u);
  EXPECT_EQ(find(5, "( 7)").size(), 1u);
  EXPECT_TRUE(find(5, "( 8)").empty());
  EXPECT_EQ(find(2, "5")[0].y, 6);
}

TEST_F(DataListSheet, ValueSetsAndTheirFill) {
  addStations(Ros(), 1);
  const Long k = addItem(Ros(), ShuCut, 1, 1);
  setValue(Ros(), 1, k, 1, "4");
  auto& prn = Ros().DAT_PRN;
  prn.KOUPRN[1] = 0;
  prn.KOUPRN[2] = 1;
  run(1, 1);
  EXPECT_EQ(find(1, "4.00")[0].y, 7); // value set 2 alone takes value set 1's value
  prn.KOUPRN[1] = 1;
  Prog().PrnUdType = 0;
  run(1, 1);
  EXPECT_EQ(find(1, "-")[0].y, 7); // both printed, only what changed: the bar
  Prog().PrnUdType = 1;
  run(1, 1);
  EXPECT_EQ(find(1, "4.00").size(), 2u);
  prn.KOUUPDOWN[2] = 1;
  run(1, 1);
  EXPECT_EQ(find(1, "4.00")[1].y, 6);
  prn.KOUUPDOWN[2] = 3;
  run(1, 1);
  EXPECT_EQ(find(1, "4.00").size(), 1u);
  Prog().PrnUdType = 0;
}

TEST_F(DataListSheet, APlusStationStartsTheRouteLineAfterItsNoStake) {
  addStations(Ros(), 2);
  addStation(Ros(), "+", "5.5", "5.5");
  items(1);
  run(3, 3);
  EXPECT_EQ(find(1, u"路線名 : 本線 ( NO. 1+5.5～ NO. 1+5.5)"_qs).size(), 1u);
  EXPECT_EQ(find(1, "+5.5").size(), 1u);
}

TEST_F(DataListSheet, BlankRowsAloneAreRefusedOnPaperAndAsText) {
  addStations(Ros(), 2);
  run(1, 2);
  EXPECT_LT(shownPages, 1);
  EXPECT_TRUE(texts(1).empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"ﾃﾞｰﾀﾘｽﾄに出力する項目がありません"_qs);
  EXPECT_EQ(dialogs.messages[0].caption, u"印刷"_qs);
  // As text: no file and no report of success.
  Prog().PrnDest = QStringLiteral("FILE");
  const QString file = QDir(makeTempDir()).filePath("dat.txt");
  Dat_PrintOut(1, 2, file, 5, 40);
  EXPECT_FALSE(QFile::exists(file));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text, u"ﾃﾞｰﾀﾘｽﾄに出力する項目がありません"_qs);
}

TEST_F(DataListSheet, StyleProblemsAndOtherLayoutsAreRefused) {
  addStations(Ros(), 2);
  items(1);
  const QString failed = u"パラメータファイル読み込み時に異常が発生しました"_qs;
  const QString faulty = u"dat.qxp に誤りがあります"_qs;
  struct Case {
    std::function<void()> setUp;
    QString message;
  };
  const Case cases[] = {
      {[] { Ros().DAT_PRN.PFILE.clear(); }, u"計算表様式ファイルが設定されていません"_qs},
      {[] { Ros().DAT_PRN.PFILE = "none.qxp"; }, failed},
      // a style name from a route file never leaves the style folder
      {[this] {
         list({"SCALE=0,0,100,30"});
         Ros().DAT_PRN.PFILE = "../" + QDir(Prog().Scrdir).dirName() + "/" + Ros().DAT_PRN.PFILE;
       },
       failed},
      {[] { Ros().DAT_PRN.PFILE = "/dev/zero"; }, failed},
      // a style that names no layout, or leaves no room: the style is named
      {[this] { list({"KOUPERPAGE=0"}); }, faulty},
      {[this] { list({"SOKPERPAGE=0"}); }, faulty},
      {[this] { list({"SCALE=0,0,100"}); }, faulty},
      {[this] { style("dat.qxp", {"CALCNO=2", "SCALE=0,0,100,30"}); }, faulty},
      {[this] { style("dat.qxp", {"SCALE=0,0,100,30"}); }, faulty},
      {[] { PrintOut().ExitPrintOut = -1; }, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    addStations(Ros(), 2);
    items(1);
    dialogs.messages.clear();
    c.setUp();
    run(1, 2);
    expectNothing(c.message);
  }
}

TEST_F(DataListSheet, TextOutputWritesTheFileWhateverTheStyle) {
  addStations(Ros(), 1);
  items(1);
  Ros().DAT_PRN.PFILE.clear();
  Prog().PrnDest = QStringLiteral("FILE");
  Prog().StrDquo = 0;
  Prog().Datakugiri = 0;
  const QString file = QDir(makeTempDir()).filePath("dat.txt");
  Dat_PrintOut(1, 1, file, 5, 40);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), toCp932(u"\"\",\"\",\"\",\"[ 1]\"\r\n\"測点数\",\"測点番号\",\"単距離\",\"I1\"\r\n"
                                 u"1,\"NO. 0\",   20.0,1.50\r\n\"\",\"\",\"\"\r\n"_qs));
  EXPECT_EQ(PrintOut().Explor_Folder, file);
  EXPECT_EQ(DatStyleValues().SOKPERPAGE, 40);
  EXPECT_EQ(DatStyleValues().KOUPERPAGE, 5);
}

TEST_F(DataListSheet, TheInstalledListStyleRenders) {
  installStyle("dat01.qxp");
  Ros().DAT_PRN.PFILE = QStringLiteral("dat01.qxp");
  addStations(Ros(), 30);
  items(12);
  run(1, 30);
  EXPECT_EQ(shownPages, 4); // 24 + 6 stations, two groups of 10 and 2 items
  EXPECT_GT(renderPage1("dat01"), 500); // texts only: the list has no rules
}

namespace {

class DataListCards : public VolDocFixture {
protected:
  void SetUp() override {
    VolDocFixture::SetUp();
    Ros() = make();
    Ros().DANKETA = 2;
    Ros().DAT_PRN.PFILE = QStringLiteral("card.qxp");
    // The cards fill the extent to its edges: a margin would push them off the page.
    Ros().DAT_PRN.TOPMAR = Ros().DAT_PRN.LFTMAR = 0;
    cards();
  }
  // Cards 20 wide (names 12, values 8), 2 side by side 22 apart; with two items a card is
  // 3 + 2 + 2 × 2 + 1 = 10 high, so three card rows fill the extent of 30.
  void cards(const QStringList& extra = {}) {
    style("card.qxp", QStringList{"CALCNO=11", "ORGPAPERSIZE=9", "SOKPERPAGE=2", "SCALE=0,0,60,30", "MIDL4=3",
                                  "MIDL5=2", "KETAY=2", "SLDDOWN=1", "SPWIDTH=2", "KOULENGTH=12", "MENLENGTH=8",
                                  "KOUMEILENGTH=2", "MENBAR=-", "SOKUMEIMID=No:", "KOUMEIMID=ITEM",
                                  "FONTLARGESIZE=10", "FONTNOMALSIZE=9", "FONTSMALLESIZE=5", "LINE1WIDTH=2",
                                  "LINE1STYLE=0", "LINE2STYLE=0", "LINE2WIDTH=1", "SLDTOP=0", "SLDLFT=0", "SLDRGT=0",
                                  "SPHEIGHT=0"} +
                          extra);
  }
  Long item(Integer shu, const QString& v, Integer pos) {
    const Long k = addItem(Ros(), shu, 1, pos, QStringLiteral("Item%1").arg(pos));
    for (Long st = 1; st <= Ros().SOKCNT; ++st) setValue(Ros(), st, k, 1, v);
    return k;
  }
  static int boxes(int page) {
    int n = 0;
    for (const PageItem& it : doc().pages[size_t(page - 1)]) n += it.kind == PageItem::Box;
    return n;
  }
  static void run(Long first, Long last) { Dat_PrintOut(first, last, {}, -1, -1); }
};

} // namespace

TEST_F(DataListCards, ValueSetsFollowEachOtherOnTheSamePage) {
  addStations(Ros(), 3);
  item(ShuCut, "1.5", 1);
  item(ShuFill, "2", 2);
  Ros().DAT_PRN.KOUPRN[2] = 1; // value set 2 is empty: every card shows value set 1's values
  run(1, 3);
  // Four card rows: stations 1-2 and 3 of each value set; three fit page 1.
  ASSERT_EQ(shownPages, 2);
  EXPECT_EQ(doc().PageCount(), 2);
  EXPECT_EQ(boxes(1), 6);
  EXPECT_EQ(boxes(2), 6); // the last page is ruled in full
  EXPECT_EQ(find(1, "1.50").size(), 5u);
  EXPECT_EQ(find(2, "1.50").size(), 1u);
  EXPECT_EQ(find(1, "Item").size(), 10u); // names cut to 2 × KOUMEILENGTH bytes on 5 cards
}

TEST_F(DataListCards, APageFilledExactlyLeavesNoEmptyPage) {
  addStations(Ros(), 6);
  item(ShuCut, "1", 1);
  item(ShuCut, "2", 2);
  QStringList states;
  Hooks().ShowState = [&](const QString& text) { states << text; };
  run(1, 6);
  Hooks().ShowState = nullptr;
  EXPECT_EQ(states, (QStringList{"000Page", "001Page", ""})); // cards count the pages done
  EXPECT_EQ(shownPages, 1);
  EXPECT_EQ(doc().PageCount(), 1);
  addStations(Ros(), 1); // one card row more starts a second page
  run(1, 7);
  EXPECT_EQ(shownPages, 2);
  EXPECT_EQ(doc().PageCount(), 2);
}

TEST_F(DataListCards, CardTexts) {
  addStation(Ros(), "NO.", "1", "20");
  addStation(Ros(), "NO.", "12345678", "20"); // 11 characters
  item(ShuCut, "1.5", 1);
  item(ShuFill, "0", 2);
  Ros().SokData[2].JOGAI = 1;
  run(1, 2);
  const auto name1 = find(1, "NO.1"), name2 = find(1, "NO.12345678");
  ASSERT_EQ(name1.size(), 1u);
  EXPECT_EQ(name1[0].size, 9);
  EXPECT_EQ(name2[0].size, 5);
  EXPECT_EQ(name1[0].x, 3); // after the caption's 3 bytes
  EXPECT_EQ(find(1, "1.50").size(), 1u); // the excluded station shows no values
  EXPECT_EQ(find(1, "-").size(), 1u);    // the bar of a zero, without blanks
  EXPECT_EQ(find(1, "Item").size(), 4u);
  EXPECT_EQ(find(1, "No:").size(), 6u);
  EXPECT_EQ(find(1, "ITEM").size(), 6u);
}

TEST_F(DataListCards, ValuesLineUpTheirDecimalPoints) {
  addStations(Ros(), 1);
  const Long a = item(ShuCut, "1.5", 1);
  const Long b = item(ShuCutDeduct, "2.25", 2);
  const Long c = item(ShuFill, "3", 3);
  Ros().DORKETA = 3;
  EXPECT_EQ(Dat_MostDecimals(Ros()), 3);
  EXPECT_EQ(Dat_CardValue(Ros(), 1, a, 1, "-", 3), "1.50 ");
  EXPECT_EQ(Dat_CardValue(Ros(), 1, b, 1, "-", 3), "2.250");
  Ros().DANKKOU = 1;
  Ros().KouData[c].KETA = 0;
  EXPECT_EQ(Dat_CardValue(Ros(), 1, c, 1, "-", 3), "3    "); // one blank more without a point
  Ros().KouData[a].KETA = 5;
  EXPECT_EQ(Dat_CardValue(Ros(), 1, a, 1, "-", 3), "1.50000"); // beyond the most: no blanks
  setValue(Ros(), 1, a, 1, "");
  setValue(Ros(), 1, a, 2, "7");
  Ros().MENBA = 1;
  EXPECT_EQ(Dat_CardValue(Ros(), 1, a, 1, "-", 3), "7.00000"); // cards always fill
  EXPECT_EQ(Dat_CutName(u"切土ABC"_qs, 5), u"切土A"_qs);
  EXPECT_EQ(Dat_CutName(u"A切土"_qs, 4), u"A切"_qs); // never half a character
}

TEST_F(DataListCards, UnusableCardStylesAreRefused) {
  addStations(Ros(), 2);
  item(ShuCut, "1", 1);
  for (const QString& bad : {QStringLiteral("SOKPERPAGE=0"), QStringLiteral("SCALE=0,0,60,5")}) {
    SetUp();
    addStations(Ros(), 2);
    item(ShuCut, "1", 1);
    dialogs.messages.clear();
    cards({bad});
    run(1, 2);
    expectNothing(u"card.qxp に誤りがあります"_qs);
  }
}

TEST_F(DataListCards, TheInstalledCardStyleRenders) {
  installStyle("dat11.qxp");
  Ros().DAT_PRN.PFILE = QStringLiteral("dat11.qxp");
  addStations(Ros(), 5);
  for (Integer i = 1; i <= 6; ++i) item(i % 2 ? ShuCut : ShuFill, QString::number(i * 1.25), i);
  run(1, 5);
  EXPECT_EQ(shownPages, 1);
  EXPECT_GT(renderPage1("dat11"), 1000);
}

TEST_F(DataListSheet, BothSheetsRunFromTheOutputDialogsEntries) {
  addStations(Ros(), 2);
  items(1);
  Ros().DRS_PRN.PFILE.clear();
  addItem(Ros(), ShuCut, 3, 1);
  Dat_Install();
  Drs_Install();
  Prog().PrnDest = QStringLiteral("FILE");
  const QString dat = QDir(makeTempDir()).filePath("dat.txt"), drs = QDir(makeTempDir()).filePath("drs.txt");
  CallSheet(u"ﾃﾞｰﾀﾘｽﾄ"_qs, 1, 2, dat, 5, 40);
  CallSheet(u"土量集計表"_qs, 1, 2, drs, 40, -1);
  EXPECT_TRUE(QFile::exists(dat));
  EXPECT_TRUE(QFile::exists(drs));
  Prog().PrnDest = QStringLiteral("DSP");
  CallSheet(u"ﾃﾞｰﾀﾘｽﾄ"_qs, 1, 2, {}, -1, -1);
  EXPECT_EQ(shownPages, 1);
}
