/*
 * Checks the accumulation table as it lands on the page, by looking up texts and their heights in
 * the document that DosekiOutput builds. The layout is a made-up style with plain distances, so a
 * height names its row: the four row slots of a page start at 6, 8, 10 and 12. A test fills the
 * route r, may rewrite the style, and then calls run. The same entry also serves the mass curve,
 * chosen by SheetKind 5, which hands its figures to a hook instead of drawing.
 */
#include "sheets/accumulation/DskOutput.h"

#include "DskRoute.h"
#include "output/PrintRun.h"
#include "sheets/accumulation/McvData.h"
#include "volume/VolDocFixture.h"

#include <algorithm>

namespace {

class DskPrintTest : public VolDocFixture {
protected:
  DskRoute r;

  void SetUp() override {
    VolDocFixture::SetUp();
    PrintOut().SheetKind = 4;
    PrintOut().TuikyoInit = 0;
    PrintOut().McvRuiInit = 0;
    r.ros.DSK_PRN.PFILE = QStringLiteral("dsk.qxp");
    r.ros.RosInf.ROSNAME = QStringLiteral("本線");
    layout();
  }
  // Row slot s: upper line at 6 + 2 (s - 1), lower line one unit below.
  void layout(const QStringList& extra = {}, const QString& calcNo = QStringLiteral("11")) {
    // The extra lines go last and override the defaults, as a later setting of the same key wins:
    // UMEMODOSHI=0 turns off the -1 above it. Each call rewrites the whole file, so extras of an
    // earlier call are gone.
    style("dsk.qxp", QStringList{"CALCNO=" + calcNo, "ORGPAPERSIZE=8", "KUBPERPAGE=4", "SOKPERPAGE=4", "SCALE=0,0,200,30",
                                 "MIDL1=2", "MIDL2=1", "MIDL3=1", "MIDL4=0", "MIDL5=0", "MIDL6=1", "MIDL7=1",
                                 "SOKMEILENGTH=20", "SOKKYOLENGTH=10", "SOKKYOLENGTH2=10", "DORLENGTH=15",
                                 "DORLENGTH2=15", "UMEMODOSHI=-1", "UMELENGTH=15", "SASHILENGTH=15", "RYULENGTH=15",
                                 "ZANLENGTH=15", "FUSOLENGTH=15", "RUILENGTH=15", "FONTLARGESIZE=14",
                                 "FONTNOMALSIZE=9", "KETAY=1", "SLDTOP=0", "SLDLFT=1", "SLDRGT=1", "SLDTOP0=0",
                                 "SLDLFT0=0", "DORBAR=---", "DORBAR2=-", "RYUBAR=="} +
                         extra);
  }
  void run(Long first = 1, Long last = -1) {
    // The output works on the shared route, so changes to r count only from the next run.
    Ros() = r.ros;
    DosekiOutput(first, last < 0 ? r.ros.SOKCNT : last, {}, -1, -1);
  }
  static std::vector<double> ys(int page, const QString& text) {
    std::vector<double> out;
    for (const DocText& t : find(page, text)) out.push_back(t.y);
    return out;
  }
  static int lines(int page) {
    const Page& items = doc().pages[std::size_t(page - 1)];
    return int(std::count_if(items.begin(), items.end(),
                             [](const PageItem& i) { return i.kind == PageItem::Line || i.kind == PageItem::Box; }));
  }
  void cutStations(int count) {
    r.item("c", ShuCut, r.kub("C", 0));
    // An area of 1 over a distance of 10 gives a volume of 10 a station, so added distance and
    // cumulative volume read alike: 60.0 each at NO.6. The first station's own distance does not
    // count.
    for (int n = 0; n < count; ++n) r.no(n, "10", {"1"});
  }
};

} // namespace

TEST_F(DskPrintTest, OnePageWithRatesBackfillAndTotal) {
  r.threeClasses();
  r.ros.KIRIHOSE = 1;
  // Cut is (10 + 20) / 2 × 20 = 300, then 200; at rate 0.9 that is 270 and 180. Backfill is 40,
  // then 20, and fill is 100, then 160.
  r.no(0, "0", {"10", "2", "4"});
  r.no(1, "20", {"20", "2", "6"});
  r.no(2, "20", {"0", "0", "10"});
  run();
  ASSERT_EQ(shownPages, 1);
  EXPECT_TRUE(saved());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(ys(1, "土 積 計 算 表"), (std::vector<double>{0}));
  EXPECT_EQ(ys(1, "路線名 : 本線 ( NO.0～ NO.2)"), (std::vector<double>{2}));
  EXPECT_EQ(ys(1, "No.  1"), (std::vector<double>{3}));
  EXPECT_EQ(ys(1, "C= 0.90"), (std::vector<double>{5}));
  EXPECT_EQ(ys(1, "埋戻"), (std::vector<double>{4})); // the backfill column's heading
  EXPECT_EQ(ys(1, "補正切土量").size(), 1u);
  EXPECT_EQ(ys(1, "盛土量").size(), 1u);
  // First station: "(--- )" above the cut class and the backfill, the style's texts below.
  EXPECT_EQ(ys(1, "NO.0"), (std::vector<double>{6}));
  EXPECT_EQ(ys(1, "(--- )"), (std::vector<double>{6, 6}));
  EXPECT_EQ(ys(1, "--- "), (std::vector<double>{7, 7}));
  EXPECT_EQ(ys(1, "- "), (std::vector<double>{7, 7}));
  EXPECT_EQ(ys(1, "-"), (std::vector<double>{7, 7}));
  EXPECT_EQ(ys(1, "="), (std::vector<double>{7}));
  // Second station.
  EXPECT_EQ(ys(1, "(300.0)"), (std::vector<double>{8}));
  EXPECT_EQ(ys(1, "270.0 "), (std::vector<double>{9}));
  EXPECT_EQ(ys(1, "40.0 "), (std::vector<double>{9}));
  EXPECT_EQ(ys(1, "230.0 "), (std::vector<double>{9}));
  EXPECT_EQ(ys(1, "130.0"), (std::vector<double>{9, 9, 11, 13, 13})); // surplus, cumulative; totals
  // The total in the last slot, its label on the upper line.
  EXPECT_EQ(ys(1, "合　計"), (std::vector<double>{12}));
  EXPECT_EQ(ys(1, "450.0 "), (std::vector<double>{13}));
  EXPECT_EQ(ys(1, "60.0 "), (std::vector<double>{13}));
  EXPECT_EQ(ys(1, "390.0 "), (std::vector<double>{13}));
  EXPECT_EQ(lines(1), 1 + 4 + 12); // frame, row lines, column lines
}

TEST_F(DskPrintTest, PagesSubtotalsAndTotal) {
  cutStations(7);
  run();
  // A page has four slots and the subtotal takes one, so three stations fit: NO.0 to NO.2, NO.3 to
  // NO.5, then NO.6 alone.
  ASSERT_EQ(shownPages, 3);
  EXPECT_EQ(ys(1, "小　計"), (std::vector<double>{12}));
  EXPECT_EQ(ys(2, "No.  2").size(), 1u);
  EXPECT_EQ(ys(2, "NO.3"), (std::vector<double>{6}));
  EXPECT_EQ(ys(3, "NO.6"), (std::vector<double>{6}));
  // The subtotal follows the last station directly, in slot 3, while the total keeps to the last
  // slot.
  EXPECT_EQ(ys(3, "小　計"), (std::vector<double>{10}));
  EXPECT_EQ(ys(3, "合　計"), (std::vector<double>{12}));
  // Added distance and cumulative volume of the row, the cumulative volume of the
  // subtotal; the total's distance, cut total, surplus and cumulative volume.
  EXPECT_EQ(ys(3, "60.0"), (std::vector<double>{6, 7, 11, 12, 13, 13, 13}));
}

TEST_F(DskPrintTest, ALastRowThatFillsItsPageSendsTheTotalToAPageOfItsOwn) {
  cutStations(6);
  run();
  // NO.5 takes slot 3 of page 2 and the subtotal slot 4, which leaves no room for the total.
  ASSERT_EQ(shownPages, 3);
  EXPECT_EQ(ys(2, "小　計"), (std::vector<double>{12}));
  EXPECT_TRUE(ys(3, "小　計").empty());
  EXPECT_EQ(ys(3, "合　計"), (std::vector<double>{12}));
  EXPECT_EQ(ys(3, "No.  3").size(), 1u);
}

TEST_F(DskPrintTest, LayoutWithoutRulesDrawsNoLines) {
  cutStations(2);
  layout({}, QStringLiteral("10"));
  run();
  ASSERT_EQ(shownPages, 1);
  EXPECT_EQ(lines(1), 0);
}

// SOKUPDOWN 3 joins a plus station to its No. stake: on two lines or, with PLSPLS 1, as one.
TEST_F(DskPrintTest, PlusStationJoinedToItsNoStake) {
  r.item("c", ShuCut, r.kub("C", 0));
  r.no(5, "0", {"1"});
  r.plus("20", "20", {"1"});
  r.ros.DSK_PRN.SOKUPDOWN = 3;
  run();
  // The stake's own row has it at 6; the plus row repeats it on its upper line, with +20 below.
  EXPECT_EQ(ys(1, "NO.5"), (std::vector<double>{6, 8}));
  EXPECT_EQ(ys(1, "+20"), (std::vector<double>{9}));
  layout({"PLSPLS=1"});
  run();
  EXPECT_EQ(ys(1, "NO.5+20"), (std::vector<double>{8}));
}

// The average distance method: the surplus cell and the subtotal keep every digit of a
// figure that fills its 12 characters.
TEST_F(DskPrintTest, FiguresFillingTheirFieldKeepEveryDigit) {
  r.ros.KEIHOU = 2;
  r.ros.DORKETA = 3;
  r.item("c", ShuCutDeduct, r.kub("C", 0));
  // A deduction item carries a volume rather than an area, so the figure reaches the sheet without
  // averaging; with DORKETA 3 it prints as eight digits, the point and three decimals.
  r.no(0, "0", {"12345678.5"});
  for (int n = 1; n < 4; ++n) r.no(n, "10", {"0"});
  run();
  // The first row's cut total, net, surplus and cumulative volume, the cumulative volume of
  // the next rows, and the subtotal's cut total, surplus and cumulative volume.
  EXPECT_EQ(ys(1, "12345678.500"), (std::vector<double>{7, 7, 7, 7, 9, 11, 13, 13, 13}));
}

TEST_F(DskPrintTest, CancelDiscardsTheDocument) {
  cutStations(3);
  // With the class list switched on too, the cancel has to hold for the follow-up sheet as well.
  r.ros.DSK_PRN.KUBLISTON = 1;
  PrintOut().ExitPrintOut = -1;
  run();
  expectNothing({});
}

TEST_F(DskPrintTest, TheClassListFollowsWhenAskedFor) {
  installStyle("DSK_KL01.QXP");
  r.threeClasses();
  r.ros.KIRIHOSE = 1;
  r.no(0, "0", {"1", "1", "1"});
  r.ros.DSK_PRN.KUBLISTON = 1;
  dialogs.answers = {MsgAnswer::Ok};
  run();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("補正区分一覧表出力"));
  EXPECT_EQ(shownPages, 1);
  // The document now holds the class list in place of the table, so page 1 is the list's.
  EXPECT_EQ(find(1, "補 正 区 分 一 覧 表").size(), 1u);
  EXPECT_EQ(ys(1, "補正する土量"), (std::vector<double>{7}));
  EXPECT_EQ(ys(1, "切土").front(), 7); // the corrected kind on the heading's line
  EXPECT_EQ(find(1, "区分名 : 土砂").size(), 1u);
  EXPECT_EQ(find(1, "補正率 C= 0.9").size(), 1u);
  EXPECT_EQ(find(1, "区分名 : 盛土").size(), 1u);
  EXPECT_EQ(find(1, "除外切土").size(), 0u);
}

TEST_F(DskPrintTest, MassCurveRunDrawsNothingAndHandsOver) {
  // Empties the hook however the test ends, since its lambda refers to locals of this test.
  struct Guard {
    ~Guard() { McvHook().McvOutput = {}; }
  } guard;
  McvData got;
  Long gotFirst = 0, gotLast = 0;
  McvHook().McvOutput = [&](Long& first, Long& last, QString&) {
    got = Mcv();
    gotFirst = first;
    gotLast = last;
    return Integer(0);
  };
  r.threeClasses();
  r.ros.DSK_PRN.PLSOUT = 0;
  r.ros.MCV_PRN.PFILE = QStringLiteral("mcv.qxp");
  r.no(0, "0", {"10", "0", "0"});
  r.plus("5", "5", {"10", "0", "0"});
  r.no(1, "5", {"10", "2", "0"});
  // A backfill class with UMEMODOSHI=0 is refused for the table, see Refusals, but the mass curve
  // accepts it.
  layout({"UMEMODOSHI=0"});
  PrintOut().SheetKind = 5;
  PrintOut().McvRuiInit = 100;
  PrintOut().TuikyoInit = 50;
  run();
  expectNothing({});
  EXPECT_EQ(gotFirst, 1);
  EXPECT_EQ(gotLast, 3);
  EXPECT_EQ(got.McvRuiVol, (std::vector<double>{0, 100, 0, 195})); // 100 + cut 100 - backfill 5
  EXPECT_EQ(got.McvMax, 195);
  // The plus station's 0 stands for a volume carried into the next row and does not lower the
  // minimum.
  EXPECT_EQ(got.McvMin, 100);
  // 50 at the start plus two distances of 5.
  EXPECT_EQ(got.McvKyoriSum, 60);
}

// Refusals before anything is drawn, each with its message.
TEST_F(DskPrintTest, Refusals) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* message;
  };
  // The class limit is one less than KUBPERPAGE: 4 takes the three classes of the route, 3 allows
  // two, and 1 leaves none, which counts as an error in the style.
  const Case cases[] = {
      {"backfill on a layout without", [&] { layout({"UMEMODOSHI=0"}); },
       "補正区分に「埋め戻し」が設定されていますが、本帳票では出力できません。"},
      {"capacity", [&] { layout({"KUBPERPAGE=3"}); }, "使用可能な区分数の合計は最大2種までです。"},
      {"two backfill classes", [&] { r.ros.KubData[1].UME_MODOSHI = 1; }, "埋め戻しは切土区分の中で１つしか設定できません"},
      {"no CALCNO", [&] { style("dsk.qxp", {"SCALE=0,0,200,30", "KUBPERPAGE=4", "SOKPERPAGE=4", "UMEMODOSHI=-1"}); },
       "dsk.qxp に誤りがあります"},
      {"one row slot", [&] { layout({"SOKPERPAGE=1"}); }, "dsk.qxp に誤りがあります"},
      {"no extent", [&] { layout({"SCALE=0,0,200"}); }, "dsk.qxp に誤りがあります"},
      {"no class column", [&] { layout({"KUBPERPAGE=1"}); }, "dsk.qxp に誤りがあります"},
      {"cut short", [&] { style("dsk.qxp", {"CALCNO=11", "ORGPAPERSIZE=8", "KUBPERPAGE=4"}); }, "dsk.qxp に誤りがあります"},
      {"no style named", [&] { r.ros.DSK_PRN.PFILE.clear(); }, "計算表様式ファイルが設定されていません"},
      {"zero divisor", [&] { r.ros.KIRIHOSE = 1, r.ros.KubData[1].RITU = "1/0"; }, "補正区分 「土砂」 の補正率が正しくありません"},
      {"method", [&] { r.ros.KEIHOU = 0; }, "土量の計算方法が正しく設定されていません"},
      {"layout number 30", [&] { layout({}, QStringLiteral("30")); }, "dsk.qxp に誤りがあります"},
      {"mass curve without the table's style", [&] { PrintOut().SheetKind = 5, r.ros.DSK_PRN.PFILE.clear(); },
       "土積計算表の出力様式も設定して下さい"},
      {"mass curve without its style", [&] { PrintOut().SheetKind = 5, r.ros.MCV_PRN.PFILE.clear(); },
       "計算表様式ファイルが設定されていません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh route and style with the traces of the last one cleared, so
    // that its own change is the only cause of the refusal.
    r = DskRoute();
    r.threeClasses();
    r.no(0, "0", {"1", "1", "1"});
    r.ros.DSK_PRN.PFILE = QStringLiteral("dsk.qxp");
    r.ros.MCV_PRN.PFILE = QStringLiteral("mcv.qxp");
    PrintOut().SheetKind = 4;
    layout();
    dialogs.messages.clear();
    shownPages = -1;
    QFile::remove(PrevWorkFile());
    c.make();
    run();
    expectNothing(QString::fromUtf8(c.message));
    EXPECT_EQ(Ros(), r.ros);
  }
}

TEST_F(DskPrintTest, InstalledStylesRenderAPage) {
  installStyle("dsk01.qxp");
  installStyle("dsk02.qxp");
  r.threeClasses();
  for (int n = 0; n < 5; ++n) r.no(n, "20", {"10", "1", "5"});
  r.ros.DSK_PRN.PFILE = QStringLiteral("dsk01.qxp");
  run();
  ASSERT_EQ(shownPages, 1);
  const int ruled = renderPage1("dsk01");
  r.ros.KubData[2].UME_MODOSHI = 0; // the second layout has no backfill column
  r.ros.DSK_PRN.PFILE = QStringLiteral("dsk02.qxp");
  run();
  ASSERT_EQ(shownPages, 1);
  const int plain = renderPage1("dsk02");
  EXPECT_GT(plain, 0);
  EXPECT_GT(ruled, plain);
}
