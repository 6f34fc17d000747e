#include "volume/calc_sheet/Yoshiki.h"

#include "DrsDatRoute.h"
#include "VolDocFixture.h"
#include "volume/calc_sheet/DorPrintOut.h"

#include <algorithm>

using namespace testroute;

namespace {

const QString kSub = QStringLiteral("小　計"), kTotal = QStringLiteral("合　計");

// Half pages 100 units high. Each half: the table top T = 8, header 4, five row slots of two
// lines from y = 12 (slot k at 12 + 2k), so the subtotal of a full half stands on lines 20/21,
// the early subtotal on 16, the total on 18 and the one-decimal totals on 20.
class Forms : public VolDocFixture {
protected:
  void SetUp() override {
    VolDocFixture::SetUp();
    Ros() = make();
    Ros().SOKKETA = Ros().HEIKETA = 1;
    Ros().DORKETA = 2;
    Ros().DOR_PRN.PFILE = QStringLiteral("form.qxp");
    Ros().DOR_PRN.ROSNAMEPRN = 1;
    Ros().RosInf.ROSNAME = QStringLiteral("本線");
    QStringList keys = {"CALCNO=21", "ORGPAPERSIZE=9", "SOKPERPAGE=10", "SCALE=0,0,100,200", "MIDL1=4", "MIDL2=2",
                        "MIDL3=2", "MIDL4=2", "MIDL5=2", "KETAY=1", "FONTLARGESIZE=14", "FONTNOMALSIZE=10",
                        "FONTSMALLESIZE=6", "SLDTOP=0", "SLDLFT=0", "SLDTOP0=0", "SLDLFT0=0"};
    for (const char* form : {"14", "16"}) {
      const QString f = QString::fromUtf8(form);
      keys << "KOUPERPAGE" + f + "=2" << "SOKMEILENGTH" + f + "=10" << "SOKKYOLENGTH" + f + "=10"
           << "SOKKYOLENB" + f + "=3" << "DANLENGTH" + f + "=10" << "DANLENB" + f + "=3" << "HEILENGTH" + f + "=10"
           << "HEILENB" + f + "=3" << "DORLENGTH" + f + "=10" << "DORLENB" + f + "=3" << "BIKOLENGTH" + f + "=10"
           << "HEIBAR" + f + "=H-" << "DORBAR" + f + "=D-" << "DANBAR" + f + "=L-";
    }
    style("form.qxp", keys);
  }
  // Stations "NO.i" with the single distances and an item of the kind at position 1 with
  // the values (value set 1) at them.
  Long route(std::initializer_list<const char*> tankyo, Integer shu, std::initializer_list<const char*> values) {
    for (const char* t : tankyo) addStation(Ros(), "NO.", QString::number(Ros().SOKCNT), QString::fromUtf8(t));
    const Long k = addItem(Ros(), shu, 2, 1, QStringLiteral("Item"));
    Long st = 1;
    for (const char* v : values) setValue(Ros(), st++, k, 1, QString::fromUtf8(v));
    return k;
  }
  static Integer run(Long first, Long last) { return Dor_PrintOut(first, last, {}, -1, -1); }
  static std::vector<double> ys(int page, const QString& text) {
    std::vector<double> out;
    for (const DocText& t : find(page, text)) out.push_back(t.y);
    std::sort(out.begin(), out.end());
    return out;
  }
};

using V = std::vector<double>;

} // namespace

TEST_F(Forms, Form14PrintsIntervalsWithAveragesAndVolumes) {
  route({"20", "20", "16"}, ShuCut, {"10", "20", "30"});
  run(1, 3);
  ASSERT_EQ(shownPages, 1);
  EXPECT_EQ(find(1, u"様式14号"_qs)[0].y, 4);
  EXPECT_EQ(find(1, u"土　量　計　算　書"_qs).size(), 1u);
  EXPECT_EQ(find(1, u"路線名 : 本線 ( NO.0～ NO.2)"_qs)[0].y, 2);
  EXPECT_EQ(ys(1, "NO.0"), V{12});
  EXPECT_EQ(ys(1, "NO.1"), (V{12.5, 14}));
  EXPECT_EQ(find(1, "NO.1")[0].size, 6);
  EXPECT_EQ(ys(1, "200"), V{12});        // the distance of station 2, 20.0 without its point
  EXPECT_EQ(ys(1, "150"), V{12});        // average 15.0
  EXPECT_EQ(ys(1, "30000"), V{12});      // volume 300.00
  EXPECT_EQ(ys(1, "40000"), V{14});      // 25.0 × 16.0
  EXPECT_EQ(ys(1, "70000"), (V{16, 18})); // subtotal above the total
  EXPECT_EQ(ys(1, "7000"), V{20});       // the totals once more with one decimal
  EXPECT_EQ(ys(1, "360"), (V{16, 18}));
  EXPECT_EQ(ys(1, kSub), V{16});
  EXPECT_EQ(ys(1, kTotal), V{18});
  EXPECT_EQ(ys(1, "Item"), (V{10.851, 10.851})); // drawn again at the same place at the end
  EXPECT_EQ(find(1, u"断面積"_qs).size(), 4u);    // both halves, both columns
}

TEST_F(Forms, AFullUpperHalfPutsTheTotalOnTheLowerHalf) {
  route({"20", "20", "20", "20", "20"}, ShuCut, {"1", "1", "1", "1", "1"});
  run(1, 5); // four intervals fill the upper half's slots but the last
  ASSERT_EQ(shownPages, 1);
  EXPECT_EQ(ys(1, kSub), V{20});
  EXPECT_EQ(ys(1, kTotal), V{118});
  EXPECT_EQ(ys(1, "Item").size(), 2u); // item names on both halves
}

TEST_F(Forms, AFullPagePutsTheTotalAndTheTitleOnANewPage) {
  route({"20", "20", "20", "20", "20", "20", "20", "20", "20"}, ShuCut, {});
  run(1, 9);
  ASSERT_EQ(shownPages, 2);
  EXPECT_EQ(ys(1, kSub), (V{20, 120}));
  EXPECT_TRUE(find(1, kTotal).empty());
  EXPECT_EQ(ys(2, kTotal), V{18});
  EXPECT_EQ(find(2, u"様式14号"_qs).size(), 1u);
  EXPECT_EQ(ys(2, "1600"), V{18}); // 8 intervals of 20.0
}

TEST_F(Forms, OneStationGivesAnEmptyTableWithZeroSums) {
  route({"20"}, ShuCut, {"5"});
  run(1, 1);
  ASSERT_EQ(shownPages, 1);
  EXPECT_TRUE(find(1, u"様式14号"_qs).empty());
  EXPECT_EQ(ys(1, kSub), V{16});
  EXPECT_EQ(ys(1, "000"), (V{16, 18})); // zero volumes with two decimals
}

TEST_F(Forms, EqualValuesShowOnTheMenbaValueSetAndZerosFollowZeromode) {
  const Long k = route({"20", "20", "20"}, ShuCut, {"10", "10", "0"});
  setValue(Ros(), 1, k, 2, "10");
  setValue(Ros(), 2, k, 2, "10");
  setValue(Ros(), 3, k, 2, "4");
  Ros().DOR_PRN.KOUPRN[2] = 1;
  Ros().DOR_PRN.ZEROMODE = 2;
  Ros().SokData[3].TANKYO = "0";
  run(1, 3);
  EXPECT_EQ(ys(1, "100"), V{12});    // averages equal: only value set 1
  EXPECT_EQ(ys(1, "20000"), (V{12, 16, 17, 18, 19})); // the row, then both value sets' sums
  EXPECT_EQ(ys(1, "50"), V{14});     // row 2: averages 5.0 and 7.0 differ
  EXPECT_EQ(ys(1, "70"), V{15});
  EXPECT_EQ(ys(1, "D-"), V{14});     // both volumes 0 at distance 0: the bar on value set 1
  EXPECT_EQ(find(1, "D-")[0].x, 30); // the left edge of the volume sub-column
  Prog().PrnUdType = 1;
  run(1, 3);
  EXPECT_EQ(ys(1, "100"), (V{12, 13}));
  Prog().PrnUdType = 0;
}

TEST_F(Forms, ExcludedEndsOfAnInterval) {
  route({"20", "20", "20", "20"}, ShuCut, {"10", "20", "30", "30"});
  Ros().SokData[2].JOGAI = 1;
  Ros().SokData[3].JOGAI = 1;
  run(1, 4);
  EXPECT_EQ(ys(1, "50"), V{12});      // (10 + 0) / 2
  EXPECT_EQ(ys(1, "10000"), V{12});
  EXPECT_EQ(ys(1, "200").size(), 3u); // every distance is printed
  EXPECT_EQ(ys(1, "150"), V{16});     // (0 + 30) / 2; the interval of two excluded ends shows nothing
  EXPECT_EQ(ys(1, "40000"), (V{20, 118})); // 100.00 + 0 + 300.00, subtotal and total
  EXPECT_EQ(ys(1, "600"), (V{20, 118}));   // all three distances summed
}

TEST_F(Forms, Form16PrintsStationsWithLengthsAveragesAndAreas) {
  route({"20", "20", "15", "20"}, ShuSlope, {"2", "4", "6", "8"});
  Ros().DANKETA = 1;
  Ros().DOR_PRN.ZEROMODE = 2;
  Ros().SokData[3].JOGAI = 1;
  Ros().SokData[4].JOGAI = 1;
  run(1, 4);
  ASSERT_EQ(shownPages, 1);
  EXPECT_EQ(find(1, u"様式16号"_qs).size(), 1u);
  EXPECT_EQ(find(1, u"面　積　計　算　書"_qs).size(), 1u);
  EXPECT_EQ(ys(1, "NO.0"), V{12});
  EXPECT_EQ(ys(1, "00"), V{12});             // its distance 0 prints as zeros
  EXPECT_EQ(ys(1, "20"), (V{12, 16}));       // length 2.0; later the average (4 + 0) / 2
  EXPECT_EQ(ys(1, "H-"), V{12});             // the first station: zeros by ZEROMODE
  EXPECT_EQ(ys(1, "D-"), V{12});
  EXPECT_EQ(ys(1, "30"), V{14});             // average (2 + 4) / 2
  EXPECT_EQ(ys(1, "6000"), V{14});           // 3.0 × 20.0
  EXPECT_TRUE(find(1, "60").empty());        // station 3 is excluded: no length...
  EXPECT_EQ(ys(1, "3000"), V{16});           // ...but its average and area
  const auto row4 = texts(1);
  EXPECT_EQ(std::count_if(row4.begin(), row4.end(), [](const DocText& t) { return t.y == 18; }), 2); // name, distance
  EXPECT_EQ(ys(1, "550"), (V{20, 118}));     // distances 20 + 15 + 20
  EXPECT_EQ(ys(1, "9000"), (V{20, 118}));
  EXPECT_EQ(ys(1, "900"), V{120});
  EXPECT_EQ(find(1, u"平均長"_qs).size(), 4u);
}

TEST_F(Forms, MorePositionsThanColumnsStartANewPage) {
  route({"20", "20"}, ShuBase, {"2", "2"});
  for (Integer pos = 2; pos <= 3; ++pos) {
    const Long k = addItem(Ros(), ShuSlope, 2, pos, QStringLiteral("P%1").arg(pos));
    setValue(Ros(), 1, k, 1, "4");
    setValue(Ros(), 2, k, 1, "4");
  }
  run(1, 2);
  ASSERT_EQ(shownPages, 2);
  EXPECT_EQ(find(2, "P3").size(), 2u);
  EXPECT_TRUE(find(2, "Item").empty());
  EXPECT_EQ(ys(2, "NO.0"), V{12}); // the whole range again
  EXPECT_EQ(ys(2, "000"), V{12});  // the first station's zero area
}

TEST_F(Forms, TheItemsDecideTheFormOrTheRefusal) {
  struct Case {
    std::function<void()> setUp;
    QString message;
  };
  const Case cases[] = {
      {[] { Ros().KEIHOU = 2; }, u"この計算表様式は平均断面法でのみ使用可能です"_qs},
      {[] { addItem(Ros(), ShuSlope, 2, 2); }, u"出力項目に面と長が混在している為出力出来ません"_qs},
      {[] { addItem(Ros(), ShuFillDeduct, 2, 2); }, u"出力項目に控除項目が含まれている為出力出来ません"_qs},
      {[] { Ros().KouData[1].PJUN[2] = 0; }, {}},
      {[this] { style("form.qxp", {"CALCNO=21", "SOKPERPAGE=5"}); }, u"form.qxp に誤りがあります"_qs},
      {[] { PrintOut().ExitPrintOut = -1; }, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    route({"20", "20"}, ShuCut, {"1", "1"});
    dialogs.messages.clear();
    c.setUp();
    run(1, 2);
    expectNothing(c.message);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(dialogs.messages[0].caption, u"印刷"_qs);
    }
  }
}

TEST_F(Forms, TheInstalledFormStyleRenders) {
  for (Integer shu : {ShuCut, ShuSlope}) {
    SetUp();
    installStyle("dor21.qxp");
    Ros().DOR_PRN.PFILE = QStringLiteral("dor21.qxp");
    Ros().DOR_PRN.ORIENT = 1;
    const Long k = route({"20", "20", "20", "20", "20", "20", "20", "20", "20", "20", "20", "20"}, shu,
                         {"1.5", "2.5", "3.5", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    const Long k2 = addItem(Ros(), shu, 2, 2, shu == ShuCut ? u"盛土"_qs : u"法面"_qs);
    for (Long st = 1; st <= Ros().SOKCNT; ++st) setValue(Ros(), st, k2, 1, "3.25");
    (void)k;
    run(1, 12);
    ASSERT_EQ(shownPages, 1) << shu;
    EXPECT_GT(renderPage1(QStringLiteral("dor21-%1").arg(shu)), 1000);
  }
}

namespace {

// Measured with the fonts the page is drawn in: no rule runs through a station name of the
// installed form 14, the dotted middle line of a slot included.
TEST_F(Forms, NoRuleCrossesAStationNameOfTheInstalledForm14) {
  installStyle("dor21.qxp");
  Ros().DOR_PRN.PFILE = QStringLiteral("dor21.qxp");
  Ros().DOR_PRN.ORIENT = 1;
  route({"20", "20", "20", "20"}, ShuCut, {"1.5", "2.5", "3.5", "4"});
  run(1, 4);
  ASSERT_EQ(shownPages, 1);
  int names = 0;
  for (const PrintedText& t : PageTexts(doc(), 1)) {
    if (!t.Text.startsWith(QStringLiteral("NO."))) continue;
    ++names;
    const QFontMetricsF fm = DocFontMetrics(t.Font);
    const double right = t.X + fm.horizontalAdvance(t.Text), bottom = t.Y + fm.height();
    for (const PageItem& it : doc().pages[0]) {
      if (it.kind != PageItem::Line || it.y1 != it.y2) continue;
      if (std::max(it.x1, it.x2) <= t.X || std::min(it.x1, it.x2) >= right) continue;
      EXPECT_FALSE(it.y1 > t.Y && it.y1 < bottom)
          << t.Text.toStdString() << " from " << t.Y << " to " << bottom << ", rule at " << it.y1;
    }
  }
  EXPECT_EQ(names, 6); // three intervals, two names each
}

} // namespace
