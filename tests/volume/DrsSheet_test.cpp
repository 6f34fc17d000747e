/*
 * Prints the summary sheet through Drs_PrintOut and checks where each text lands on which page.
 * SetUp() builds a route of two stations and a simple style, cuts() adds items whose volumes are
 * easy to work out, and run() prints both stations. Tests then look up texts with find() and check
 * their position, size or number. The route and the output settings are global, so tests that loop
 * over cases call SetUp() again before each one.
 */
#include "volume/summary/DrsSheet.h"

#include "DrsDatRoute.h"
#include "VolDocFixture.h"

using namespace testroute;

namespace {

const QString kSub = QStringLiteral("小　　計"), kTotal = QStringLiteral("合　　計");

class SummarySheet : public VolDocFixture {
protected:
  void SetUp() override {
    VolDocFixture::SetUp();
    Ros() = make();
    // Volumes print with one decimal, hence texts such as "30.0" in the tests.
    Ros().DORKETA = 1;
    Ros().RosInf.ROSNAME = QStringLiteral("本線");
    addStations(Ros(), 2);
    Ros().DRS_PRN.PFILE = QStringLiteral("drs.qxp");
    Ros().DRS_PRN.TOPMAR = Ros().DRS_PRN.LFTMAR = 0; // the forms fill the extent to its edges
    // Item slots 2 units apart from y = 4, the subtotal slot at 4 + 2 × KOUPERPAGE.
    layout(QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("10"));
  }
  void layout(const QString& calcNo, const QString& perPage, const QString& dorLength, const QStringList& extra = {}) {
    style("drs.qxp", QStringList{"CALCNO=" + calcNo, "ORGPAPERSIZE=9", "KOUPERPAGE=" + perPage, "SCALE=0,0,100,20",
                                 "MIDL1=2", "MIDL2=1", "MIDL3=1", "KOUMEILENGTH=20", "DORLENGTH=" + dorLength,
                                 "FONTLARGESIZE=14", "FONTNOMALSIZE=10", "FONTSMALLESIZE=6", "KETAY=1", "SLDRGT=1"} +
                         extra);
  }
  // Cut items with values v at station 2: totals 10 × v.
  void cuts(std::initializer_list<const char*> values) {
    for (const char* v : values) {
      // Positions on sheet 3 follow the item count, so repeated calls go on filling free slots.
      // Station 1 has no value and counts as 0, so "2.5" gives (0 + 2.5) / 2 × 20 = 25.
      const Long k = addItem(Ros(), ShuCut, 3, Integer(Ros().KOUCNT + 1), QStringLiteral("K") + v);
      setValue(Ros(), 2, k, 1, QString::fromUtf8(v));
    }
  }
  static Integer run() { return Drs_PrintOut(1, 2, {}, -1, -1); }
};

} // namespace

TEST_F(SummarySheet, AFullPageBreaksWithASubtotalAndTheLastPageCarriesTheTotal) {
  cuts({"1", "2", "3"});
  run();
  ASSERT_EQ(shownPages, 2);
  EXPECT_TRUE(saved());
  EXPECT_DOUBLE_EQ(find(1, "K1")[0].y, 4);
  EXPECT_DOUBLE_EQ(find(1, "K2")[0].y, 6);
  ASSERT_EQ(find(1, kSub).size(), 3u); // one per column of the three-column frame
  EXPECT_DOUBLE_EQ(find(1, kSub)[0].y, 8);
  EXPECT_EQ(find(1, "30.0").size(), 1u); // page 1: 10 + 20
  EXPECT_DOUBLE_EQ(find(2, "K3")[0].y, 4);
  // Two items fit on a page, at y = 4 and 6, with the closing slot at 8. Page 2 holds only K3, so
  // the subtotal can use 6 and leave 8 for the total.
  EXPECT_DOUBLE_EQ(find(2, kSub)[0].y, 6); // in the last item slot, which is free
  EXPECT_DOUBLE_EQ(find(2, kTotal)[0].y, 8);
  EXPECT_EQ(find(2, "60.0").size(), 1u);
  EXPECT_EQ(find(1, u"路線名 : 本線 ( NO.0～ NO.1)"_qs).size(), 1u);
}

TEST_F(SummarySheet, OnePageHasNoSubtotal) {
  cuts({"1", "2"});
  run();
  EXPECT_EQ(shownPages, 1);
  EXPECT_TRUE(find(1, kSub).empty());
  // With a single page the total takes the slot at y = 8 that a subtotal has on a full page.
  EXPECT_DOUBLE_EQ(find(1, kTotal)[0].y, 8);
}

TEST_F(SummarySheet, AFullLastPageKeepsItsSubtotalOffTheLastRow) {
  cuts({"1", "2", "3", "4"});
  run();
  ASSERT_EQ(shownPages, 3);
  EXPECT_DOUBLE_EQ(find(2, "K4")[0].y, 6);
  EXPECT_DOUBLE_EQ(find(2, kSub)[0].y, 8); // the subtotal slot, not the row of K4
  EXPECT_TRUE(find(2, kTotal).empty());
  // Page 2 has no slot left for the total, so it moves to a page of its own: 10 + 20 + 30 + 40 =
  // 100.
  EXPECT_DOUBLE_EQ(find(3, kTotal)[0].y, 8);
  EXPECT_EQ(find(3, "100.0").size(), 1u);
  EXPECT_EQ(doc().PageCount(), 3);
}

TEST_F(SummarySheet, FiguresShrinkWhenOneAsPrintedWouldOverflowItsCell) {
  Ros().DORKETA = 3;
  cuts({"123.4"}); // the total 1234 prints as "1234.000"
  // Width of the printed figure at the normal size 10, with an underscore added as margin.
  // Measuring it keeps the test independent of the font's actual widths.
  const double cell = [] {
    PrintControl probe;
    probe.FontSize = 10;
    return probe.TextWidth(QStringLiteral("1234.000_"));
  }();
  const auto valueSize = [&](double dorLength) {
    layout("11", "2", QString::number(dorLength));
    run();
    return find(1, "1234.000").at(0).size;
  };
  // A first run sets up the page, whose width is needed to turn the measured width into the units
  // of the style.
  run();
  const double unit = PrevVp().PageWidth() / 100; // twips per logical unit of the landscape page
  // A column 5 % wider than the text keeps size 10, and one 5 % narrower falls to FONTSMALLESIZE,
  // 6. The decimals must be part of the measured text, since "1234" alone would fit both.
  EXPECT_EQ(valueSize(cell / unit * 1.05), 10);
  EXPECT_EQ(valueSize(cell / unit * 0.95), 6); // wide enough for "1234" and a margin only
}

TEST_F(SummarySheet, CaptionsFollowTheFamily) {
  cuts({"1"});
  const Long base = addItem(Ros(), ShuBase, 3, 2, "B");
  setValue(Ros(), 2, base, 1, "2");
  run();
  EXPECT_EQ(find(1, u"法・敷面積"_qs).size(), 1u);
  // A column is 20 + 10 = 30 wide, so the third starts at 60. With four columns the same item
  // stands in the fourth, at 90.
  EXPECT_EQ(find(1, "B")[0].x, 60); // column 3 of the three-column family
  layout("21", "2", "10", {"KOUSHUPP=4"});
  run();
  EXPECT_EQ(find(1, u"敷　面　積"_qs).size(), 1u);
  EXPECT_EQ(find(1, "B")[0].x, 90);
}

TEST_F(SummarySheet, ACurveWithCentroidsUsesTheCorrectedDistances) {
  cuts({"10"});
  for (Long st = 1; st <= 2; ++st) {
    setCentroid(Ros(), st, 1, 1, "2");
    Ros().SokData[st].JUSIN_R = "200";
  }
  Ros().JUDOR_PRN.JUSIN_TYPE = 1;
  run();
  // The centroid offset 2 on radius 200 stretches the distance to 20 × 202 / 200 = 20.2.
  EXPECT_EQ(find(1, "101.0").size(), 2u); // (0 + 10) / 2 × 20.2 on the row and the total
}

TEST_F(SummarySheet, RefusalsAndStyleProblemsPrintNothing) {
  cuts({"1"});
  struct Case {
    std::function<void()> setUp;
    QString message; // empty: no message
  };
  const QString missing = u"パラメータファイル読み込み時に異常が発生しました"_qs;
  const Case cases[] = {
      {[] { Ros().DRS_PRN.PFILE.clear(); }, u"計算表様式ファイルが設定されていません"_qs},
      {[] { Ros().DRS_PRN.PFILE = "none.qxp"; }, missing},
      {[this] { style("drs.qxp", {"SCALE=0,0,100,20"}); }, "drs.qxp に誤りがあります"},
      {[this] { layout("9", "2", "10"); }, "drs.qxp に誤りがあります"},
      {[this] { layout("30", "2", "10"); }, "drs.qxp に誤りがあります"},
      {[this] { layout("11", "0", "10"); }, "drs.qxp に誤りがあります"},
      {[] { Ros().KEIHOU = 3; }, u"計算方法が平均断面法・平均距離法のいずれでもない為出力出来ません"_qs},
      {[] {
         // Station 2 is named NO.1 because the names count from 0. Station 1 has an empty radius
         // and is not refused; only the entered 0 is.
         Ros().JUDOR_PRN.JUSIN_TYPE = 1;
         Ros().SokData[2].JUSIN_R = "0";
       },
       u"測点 NO.1 の曲線半径が０のため"_qs},
      {[] { PrintOut().ExitPrintOut = -1; }, {}},
  };
  for (const Case& c : cases) {
    // Starts each case from a fresh route and style, so that one case's change does not reach the
    // next. This also removes the items, hence the second cuts().
    SetUp();
    cuts({"1"});
    dialogs.messages.clear();
    c.setUp();
    run();
    expectNothing(c.message);
  }
  // The ends of the two accepted CALCNO ranges, 10 to 19 and 20 to 29; 9 and 30 are refused above.
  for (const char* calcNo : {"10", "19", "20", "29"}) {
    SetUp();
    cuts({"1"});
    layout(calcNo, "2", "10");
    run();
    EXPECT_EQ(shownPages, 1) << calcNo;
  }
}

TEST_F(SummarySheet, PrintingSavesTheDocumentWithoutPreview) {
  cuts({"1"});
  Prog().PrnDest = QStringLiteral("PRN");
  run();
  EXPECT_EQ(shownPages, -1);
  EXPECT_TRUE(saved());
}

TEST_F(SummarySheet, TheInstalledStylesRender) {
  for (const char* name : {"drs11.qxp", "drs21.qxp"}) {
    SetUp();
    installStyle(name);
    Ros().DRS_PRN.PFILE = QString::fromUtf8(name);
    cuts({"1", "2.5"});
    // These two items have no values, so the installed styles are also tried with items that have
    // no volume.
    addItem(Ros(), ShuFill, 3, 3, u"盛土"_qs);
    addItem(Ros(), ShuSlope, 3, 4, u"法面"_qs);
    run();
    ASSERT_EQ(shownPages, 1) << name;
    EXPECT_GT(renderPage1(QString::fromUtf8(name)), 1000) << name;
  }
}

TEST_F(SummarySheet, TextOutputIsWrittenWithoutAStyleFile) {
  cuts({"1"});
  // A text file needs no page layout, so the empty style name that stops a printed sheet is
  // accepted here.
  Ros().DRS_PRN.PFILE.clear();
  Prog().PrnDest = QStringLiteral("FILE");
  Prog().StrDquo = 0;
  Prog().Datakugiri = 0;
  const QString file = QDir(makeTempDir()).filePath("drs.txt");
  QFile f(file);
  Drs_PrintOut(1, 2, file, 10, -1);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // All four columns are written even when only the first has items; the others end with a total
  // of 0.0.
  const QByteArray expected = toCp932(u"\"切　土　量\",\"\",\"盛　土　量\",\"\",\"法　面　積\",\"\",\"敷　面　積\"\r\n"
                                      u"\"K1\",10.0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                      u"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                      u"\"合　　計\",10.0,\"合　　計\",0.0,\"合　　計\",0.0,\"合　　計\",0.0\r\n"
                                      u"\r\n"_qs);
  EXPECT_EQ(f.readAll(), expected);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.messages.back().text.startsWith(u"テキスト出力が正常に行われました"_qs));
  EXPECT_EQ(PrintOut().Explor_Folder, file);
  EXPECT_EQ(Prog().PrnSokEd, 2);

  const QString refused = QDir(makeTempDir()).filePath("no.txt");
  // A calculation method that is refused for printing is refused for text output too, before a
  // file is created.
  Ros().KEIHOU = 0;
  Drs_PrintOut(1, 2, refused, 10, -1);
  EXPECT_FALSE(QFile::exists(refused));
  EXPECT_EQ(dialogs.messages.back().icon, MsgIcon::Exclamation);
}
