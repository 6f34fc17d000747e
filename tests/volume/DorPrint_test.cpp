/*
 * Prints the volume calculation sheet into a page document and checks what landed on the pages. A
 * test fills ros with items and stations, calls style() to make a style file and then print(),
 * which copies ros to the global route data and runs Dor_PrintOut; later changes to ros need
 * another print(). Results are read from PrevVp() by text and position, and from the recorded
 * previews, status texts and messages. The recorders append on every run, so a test that compares
 * them per run has to clear them first. The last test calls Dor_NumFix directly on a PrintControl
 * of its own.
 */
#include "DorPrintFixture.h"
#include "volume/calc_sheet/DorPrint.h"

#include <QImage>
#include <cmath>

namespace {

class DorPrintTest : public DorPrintFixture {
protected:
  // Items and n stations NO.0 .. NO.n-1, 20 m apart.
  void stations(int n, int items = 1) {
    for (int k = 1; k <= items; ++k) item(QStringLiteral("切土%1").arg(k), ShuCut, static_cast<Integer>(k));
    for (int i = 0; i < n; ++i) {
      no(i, QStringLiteral("20"));
      // Set 1 of item k at station i gets i + k, so no value is zero and neighbouring stations
      // differ; back() is the station that no() has just added.
      for (int k = 1; k <= items; ++k) ros.SokData.back().MENCHO[k].SIDE[1].VALUE = QString::number(i + k);
    }
  }
  // Each page as its station rows and its subtotal (S) and total (T) rows, these by the
  // distance of their line above `base`, the line below the last row slot.
  QString paging(double base) const {
    QStringList pages;
    for (int p = 1; p <= doc().PageCount(); ++p) {
      int rows = 0;
      QString sums;
      for (const Text& t : texts(p)) {
        // The capital O matters: page numbers are printed as "No." and must not count as stations.
        if (t.text.startsWith(QStringLiteral("NO."))) ++rows;
        // Texts sit 0.15 below the top of their line. With base 27.5, a total at 26.65 gives 27.5
        // - 26.5 = 1, written T1; rounding to a tenth absorbs small errors of the unit conversion.
        const double up = std::round((base - (t.y - 0.15)) * 10) / 10;
        if (t.text == QStringLiteral("小　計")) sums += u'S' + QString::number(up);
        if (t.text == QStringLiteral("合　計")) sums += u'T' + QString::number(up);
      }
      pages.append(QString::number(rows) + u'r' + sums);
    }
    return pages.join(u' ');
  }
};

TEST_F(DorPrintTest, PagingOfBothLayouts) {
  // Ten row slots hold nine stations and one sum, so 20 stations split 9 + 9 + 2. The lowest sum
  // is one unit above base in the standard layout and two in the ruled one; on the last page the
  // subtotal sits one row, two units, above the total.
  struct Case {
    int stations;
    const char *standard, *ruled;
  } cases[] = {
      {5, "5rT1", "5rT2"},
      {9, "9rT1", "9rT2"},                               // one page filled exactly
      {18, "9rS1 9rS1 0rT1", "9rS2 9rS2 0rT2"},          // the total on a page of its own
      {20, "9rS1 9rS1 2rS3T1", "9rS2 9rS2 2rS4T2"},      // the last page's subtotal above the total
  };
  stations(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stations);
    style(QStringLiteral("dor01.qxp"), {{QStringLiteral("SOKPERPAGE"), QStringLiteral("10")}});
    previews.clear();
    EXPECT_EQ(print(1, c.stations), 0);
    // The standard rows start at 7.5, the ruled ones at 8, and ten rows take two units each.
    EXPECT_EQ(paging(7.5 + 20), QString::fromUtf8(c.standard));
    EXPECT_EQ(previews, std::vector<double>{double(doc().PageCount())});

    style(QStringLiteral("dor11.qxp"), {{QStringLiteral("SOKPERPAGE"), QStringLiteral("10")}});
    previews.clear();
    EXPECT_EQ(print(1, c.stations), 0);
    EXPECT_EQ(paging(8 + 20), QString::fromUtf8(c.ruled));
    EXPECT_EQ(previews, std::vector<double>{double(doc().PageCount())});
  }
}

TEST_F(DorPrintTest, GroupsRunTheRangeAgainWithPageNumbersGoingOn) {
  // Seven items at three per page make the groups 1-3, 4-6 and 7, and three stations fit on one
  // page, so each group is one page.
  stations(3, 7);
  style(QStringLiteral("dor11.qxp"), {{QStringLiteral("KOUPERPAGE"), QStringLiteral("3")}});
  print(1, 3);
  ASSERT_EQ(doc().PageCount(), 3);
  EXPECT_EQ(previews, std::vector<double>{3});
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(find(p, QStringLiteral("No. ") + QString::number(p).rightJustified(2)).size(), 1u);
    EXPECT_EQ(find(p, QStringLiteral("平 均")).size(), 3u); // the rules' captions cover every block
    EXPECT_EQ(find(p, QStringLiteral("NO.2")).size(), 1u);
  }
  EXPECT_EQ(find(3, QStringLiteral("切土7")).size(), 1u);
  EXPECT_EQ(find(3, QStringLiteral("切土1")).size(), 0u);
  EXPECT_EQ(states, (std::vector<QString>{QStringLiteral("001Page"), QStringLiteral("002Page"),
                                           QStringLiteral("003Page"), QString()}));
}

TEST_F(DorPrintTest, StandardLayoutPositions) {
  item(QStringLiteral("切土"), ShuCut, 1);
  item(QStringLiteral("盛土"), ShuFill, 2);
  item(QStringLiteral("控除"), ShuCutDeduct, 3);
  no(0, {}, {{"10", ""}, {"5", ""}, {"3", ""}});
  no(1, QStringLiteral("20"), {{"12.5", ""}, {"", ""}, {"", ""}});
  style(QStringLiteral("dor01.qxp"));
  print(1, 2);
  ASSERT_EQ(doc().PageCount(), 1);
  // 16 for the name, 11 for the distance, a gap of 2 and five item blocks of 32 make 189 units.
  // The width counts all five blocks although three items are printed, so the title centres on
  // 94.5.
  const double width = 16 + 11 + 2 + 5 * 32;
  const Text title = find(1, QStringLiteral("土　量　計　算　表")).at(0);
  EXPECT_NEAR(title.x + title.width / 2, width / 2, 0.01);
  EXPECT_NEAR(title.y, 0, 0.01);
  const Text page = find(1, QStringLiteral("No.  1")).at(0);
  EXPECT_NEAR(page.right, width - 1, 0.01);
  EXPECT_NEAR(page.y, 4, 0.01);
  EXPECT_EQ(line(1, 5.3), (QStringList{QStringLiteral("切土"), QStringLiteral("盛土"), QStringLiteral("控除")}));
  EXPECT_EQ(line(1, 6.3), (QStringList{QStringLiteral("測点番号"), QStringLiteral("距　離"), QStringLiteral("面積"),
                                       QStringLiteral("平  均"), QStringLiteral("数　量"), QStringLiteral("面積"),
                                       QStringLiteral("平  均"), QStringLiteral("数　量"), QStringLiteral("面積"),
                                       QStringLiteral("平  均"), QStringLiteral("数　量")}));
  // Rows: the first station's average and volume are zeros; a deduction has no value or
  // average, and its stored volume stands at every station.
  EXPECT_EQ(line(1, 7.65), (QStringList{QStringLiteral("NO.0"), QStringLiteral("0.000"), QStringLiteral("10.000"),
                                        QStringLiteral("0.000"), QStringLiteral("0.000"), QStringLiteral("5.000"),
                                        QStringLiteral("0.000"), QStringLiteral("0.000"), QStringLiteral("3.000")}));
  // Cut averages (10 + 12.5) / 2 = 11.25 and gives 11.25 * 20 = 225; fill takes its empty value as
  // 0, so (5 + 0) / 2 = 2.5 and 2.5 * 20 = 50.
  EXPECT_EQ(line(1, 9.65), (QStringList{QStringLiteral("NO.1"), QStringLiteral("20.000"), QStringLiteral("12.500"),
                                        QStringLiteral("11.250"), QStringLiteral("225.000"), QStringLiteral("0.000"),
                                        QStringLiteral("2.500"), QStringLiteral("50.000"), QStringLiteral("0.000")}));
  const Text name = find(1, QStringLiteral("NO.1")).at(0);
  EXPECT_NEAR(name.x, 0.8, 0.01);
  // The field right is where the last digit's cell begins, so figures of different lengths can be
  // checked against their column end: 27 for the distance, 39 for the first area and 61 for the
  // first block.
  EXPECT_NEAR(find(1, QStringLiteral("20.000")).at(0).right, 27 - 1.2, 0.01);
  EXPECT_NEAR(find(1, QStringLiteral("12.500")).at(0).right, 29 + 10 - 1.2, 0.01);
  EXPECT_NEAR(find(1, QStringLiteral("225.000")).at(0).right, 29 + 32 - 1.2, 0.01);
  // The total in the last slot.
  EXPECT_EQ(line(1, 7.5 + 40 - 1 + 0.15), (QStringList{QStringLiteral("合　計"), QStringLiteral("20.000"),
                                                       QStringLiteral("225.000"), QStringLiteral("50.000"),
                                                       QStringLiteral("3.000")}));
}

TEST_F(DorPrintTest, RuledLayoutRulesAndCaptions) {
  stations(2);
  for (Integer calcNo : {11, 12}) {
    SCOPED_TRACE(calcNo);
    style(QStringLiteral("dor11.qxp"), {{QStringLiteral("CALCNO"), QString::number(calcNo)}});
    print(1, 2);
    int dotted = 0, lines = 0, boxes = 0;
    for (const PageItem& it : doc().pages[0]) {
      if (it.kind == PageItem::Line) ++lines;
      if (it.kind == PageItem::Line && it.penStyle == 2) ++dotted;
      if (it.kind == PageItem::Box) ++boxes;
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(dotted, calcNo == 12 ? 20 : 0);
    // MIDL1, 21 row lines, the line under the names, the station column and 3 runs of 5.
    EXPECT_EQ(lines - dotted, 1 + 21 + 1 + 1 + 15);
    EXPECT_EQ(find(1, QStringLiteral("数    量")).size(), 5u);
    EXPECT_EQ(find(1, QStringLiteral("距   離")).size(), 1u);
    EXPECT_EQ(line(1, 8.15), (QStringList{QStringLiteral("NO.0"), QStringLiteral("0.000"), QStringLiteral("1.000"),
                                              QStringLiteral("0.000"), QStringLiteral("0.000")}));
  }
}

// Measured with the fonts the page is drawn in: every figure stays inside its column and ends
// clear of the rule to its right, by at least a third of a digit.
TEST_F(DorPrintTest, RuledFiguresStayClearOfTheColumnRules) {
  stations(3, 5);
  // Makes very wide figures: the average becomes (2 + 88888.888) / 2 = 44445.444 and the volume
  // 44445.444 * 20 = 888908.880.
  ros.SokData.back().MENCHO[1].SIDE[1].VALUE = QStringLiteral("88888.888");
  for (const char* file : {"dor11.qxp", "dor12.qxp"}) {
    SCOPED_TRACE(file);
    style(QString::fromUtf8(file));
    print(1, 3);
    std::vector<double> rules; // x of the vertical rules, twips
    for (const PageItem& it : doc().pages[0]) {
      if (it.kind == PageItem::Line && it.x1 == it.x2) rules.push_back(it.x1);
      if (it.kind == PageItem::Box) rules.insert(rules.end(), {it.x1, it.x2});
    }
    int figures = 0;
    for (const PrintedText& t : PageTexts(doc(), 1)) {
      if (t.Text.isEmpty() || !(t.Text[0].isDigit() || t.Text[0] == u'-')) continue;
      const QFontMetricsF fm = DocFontMetrics(t.Font);
      const double end = t.X + fm.horizontalAdvance(t.Text);
      // Stays this large when no rule lies to the right, and the clearance check then passes.
      double next = 1e9;
      for (double x : rules) {
        if (x > t.X && x < next) next = x;
        EXPECT_FALSE(x > t.X && x < end) << t.Text.toStdString() << " crosses the rule at " << x;
      }
      EXPECT_GE(next - end, fm.horizontalAdvance(QLatin1Char('0')) / 3) << t.Text.toStdString() << " at " << t.X;
      ++figures;
    }
    // Guards against a filter that matches nothing and lets the loop pass without a check.
    EXPECT_GT(figures, 30);
  }
}

TEST_F(DorPrintTest, ValueSetsOnTheirLines) {
  item(QStringLiteral("切土"), ShuCut, 1);
  no(0, {}, {{"10", "10"}});
  no(1, QStringLiteral("20"), {{"12", "14"}});
  ros.DOR_PRN.KOUPRN[2] = 1;
  style(QStringLiteral("dor01.qxp"));
  print(1, 2);
  // Equal values show on value set 1 (MENBA 0) only; values that differ on both.
  EXPECT_EQ(line(1, 8.65), (QStringList{QStringLiteral("0.000"), QStringLiteral("0.000")}));
  EXPECT_EQ(line(1, 10.65), (QStringList{QStringLiteral("14.000"), QStringLiteral("12.000"), QStringLiteral("240.000")}));
  // With PrnUdType 1 the equal value 10 appears on the lower line as well. The fixture's
  // constructor puts the setting back to 0 for the next test.
  Prog().PrnUdType = 1;
  print(1, 2);
  EXPECT_EQ(line(1, 8.65), (QStringList{QStringLiteral("10.000"), QStringLiteral("0.000"), QStringLiteral("0.000")}));
}

TEST_F(DorPrintTest, ZeroTextsAndTheFirstDistance) {
  item(QStringLiteral("切土"), ShuCut, 1);
  no(0, {}, {{"0", ""}});
  no(1, QStringLiteral("0"), {{"2", ""}});
  // ZEROMODE 0 prints zeros, 1 leaves them blank and 2 prints dashes; the first station's distance
  // stays 0.000 in each mode. At NO.1 the distance is 0, and the average is expected as zero, not
  // as (0 + 2) / 2 = 1.
  struct Case {
    Integer mode;
    QStringList first, second;
  } cases[] = {
      {0, {"NO.0", "0.000", "0.000", "0.000", "0.000"}, {"NO.1", "0.000", "2.000", "0.000", "0.000"}},
      {1, {"NO.0", "0.000"}, {"NO.1", "2.000"}},
      {2, {"NO.0", "0.000", "---", "---", "---"}, {"NO.1", "---", "2.000", "---", "---"}},
  };
  style(QStringLiteral("dor01.qxp"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ros.DOR_PRN.ZEROMODE = c.mode;
    print(1, 2);
    EXPECT_EQ(line(1, 7.65), c.first);
    EXPECT_EQ(line(1, 9.65), c.second);
  }
}

TEST_F(DorPrintTest, AverageDistanceMethodAndExcludedStations) {
  item(QStringLiteral("切土"), ShuCut, 1);
  no(0, {}, {{"10", ""}});
  no(1, QStringLiteral("20"), {{"20", ""}}, 1);
  no(2, QStringLiteral("10"), {{"30", ""}});
  // KEIHOU 2 multiplies a station's area by its average distance, half the sum of the distances
  // before and after it. NO.0 gets (0 + 20) / 2 = 10 and 10 * 10 = 100; NO.2 gets (10 + 0) / 2 = 5
  // and 30 * 5 = 150.
  ros.KEIHOU = 2;
  style(QStringLiteral("dor01.qxp"));
  print(1, 3);
  EXPECT_EQ(line(1, 7.65), (QStringList{QStringLiteral("NO.0"), QStringLiteral("0.000"), QStringLiteral("10.000"),
                                        QStringLiteral("10.000"), QStringLiteral("100.000")}));
  // The excluded station still shows its average distance (20 + 10) / 2 = 15 and counts in its
  // neighbours' distances, but has no area or volume.
  EXPECT_EQ(line(1, 9.65), (QStringList{QStringLiteral("NO.1"), QStringLiteral("20.000"), QStringLiteral("15.000")}));
  EXPECT_EQ(line(1, 11.65), (QStringList{QStringLiteral("NO.2"), QStringLiteral("10.000"), QStringLiteral("5.000"),
                                         QStringLiteral("30.000"), QStringLiteral("150.000")}));
  EXPECT_NEAR(find(1, QStringLiteral("15.000")).at(0).right, 27 + 11 - 1.2, 0.01);
  EXPECT_EQ(find(1, QStringLiteral("平均距離")).size(), 1u);
  // 100 + 150; with NO.1 it would be 20 * 15 = 300 more.
  EXPECT_EQ(find(1, QStringLiteral("250.000")).size(), 1u); // the total leaves the excluded station out

  style(QStringLiteral("dor11.qxp"));
  print(1, 3);
  EXPECT_EQ(line(1, 8.15), (QStringList{QStringLiteral("NO.0"), QStringLiteral("0.000"), QStringLiteral("10.000"),
                                        QStringLiteral("10.000"), QStringLiteral("100.000")}));
  // Here the excluded row drops the average distance too, unlike the standard layout.
  EXPECT_EQ(line(1, 10.15), (QStringList{QStringLiteral("NO.1"), QStringLiteral("20.000")}));
}

TEST_F(DorPrintTest, PlusStationsAndTheRouteName) {
  item(QStringLiteral("切土"), ShuCut, 1);
  no(3, {}, {{"1", ""}});
  station(QStringLiteral("+"), QStringLiteral("5.0"), QStringLiteral("5"), {{"1", ""}});
  no(7, QStringLiteral("15"), {{"1", ""}});
  ros.RosInf.ROSNAME = QStringLiteral("本線");
  ros.DOR_PRN.ROSNAMEPRN = 1;
  ros.DOR_PRN.SOKUPDOWN = 3;
  style(QStringLiteral("dor01.qxp"), {{QStringLiteral("PLSPLS"), QStringLiteral("0")}});
  // The range starts at the plus station, so NO.3, which is part of its name, lies outside the
  // range and must still be printed.
  print(2, 3);
  EXPECT_EQ(find(1, QStringLiteral("路線名 : 本線 ( NO.3+5.0～ NO.7)")).size(), 1u);
  // With PLSPLS 0 the name takes two lines: NO.3 above and +5.0 one unit below.
  EXPECT_EQ(line(1, 7.65).first(), QStringLiteral("NO.3"));
  EXPECT_EQ(line(1, 8.65), QStringList{QStringLiteral("+5.0")});

  style(QStringLiteral("dor11.qxp"));
  print(2, 3);
  EXPECT_EQ(find(1, QStringLiteral("路線名:本線 ( NO.3+5.0～ NO.7)")).size(), 1u);
  EXPECT_EQ(line(1, 8.15).first(), QStringLiteral("NO.3+5.0"));
}

TEST_F(DorPrintTest, CancelDuringTheSecondPage) {
  stations(30);
  style(QStringLiteral("dor01.qxp"));
  // Replaces the fixture's recorder, so it has to record as well. The status text is reported
  // during the run, which lets the hook raise ExitPrintOut midway; the fixture's constructor
  // lowers the flag for the next test.
  Hooks().ShowState = [this](const QString& text) {
    states.push_back(text);
    if (text == QStringLiteral("002Page")) PrintOut().ExitPrintOut = -1;
  };
  EXPECT_EQ(print(1, 30), 0);
  EXPECT_TRUE(previews.empty());
  EXPECT_FALSE(QFile::exists(PrevWorkFile()));
  EXPECT_EQ(doc().PageCount(), 0); // discarded
  EXPECT_EQ(states, std::vector<QString>{QStringLiteral("002Page")});
}

TEST_F(DorPrintTest, PrintingShowsNoPreview) {
  stations(3);
  style(QStringLiteral("dor01.qxp"));
  Prog().PrnDest = QStringLiteral("PRN");
  print(1, 3);
  EXPECT_TRUE(previews.empty());
  // Only the preview is skipped. The work file must come from this run, because the fixture's
  // constructor removed any older one.
  EXPECT_TRUE(QFile::exists(PrevWorkFile()));
  EXPECT_EQ(states, (std::vector<QString>{QStringLiteral("001Page"), QString()}));
  EXPECT_FALSE(PrevVp().Preview);
}

TEST_F(DorPrintTest, StyleProblemsAreReported) {
  stations(3);
  const QString wrong = QStringLiteral(" に誤りがあります");
  const QString unreadable = QStringLiteral("パラメータファイル読み込み時に異常が発生しました");
  // Four cases make a count or CALCNO unusable: no item per page, a single row slot, which a sum
  // would take, and CALCNO 30 and -1. The fifth sets the third SCALE figure to 0 and expects a
  // text of its own.
  struct Case {
    QString base;
    QList<std::pair<QString, QString>> keys;
    QString text; // empty: no message and nothing output
  } cases[] = {
      {QStringLiteral("dor01.qxp"), {{QStringLiteral("KOUPERPAGE1"), QStringLiteral("0")}}, wrong},
      {QStringLiteral("dor11.qxp"), {{QStringLiteral("SOKPERPAGE"), QStringLiteral("1")}}, wrong},
      {QStringLiteral("dor01.qxp"), {{QStringLiteral("CALCNO"), QStringLiteral("30")}}, wrong},
      {QStringLiteral("dor01.qxp"), {{QStringLiteral("CALCNO"), QStringLiteral("-1")}}, wrong},
      {QStringLiteral("dor01.qxp"), {{QStringLiteral("SCALE"), QStringLiteral("0,0,0,50")}}, kScaleFitRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.keys.first().first + c.keys.first().second).toStdString());
    dialogs.messages.clear();
    style(c.base, c.keys);
    // Drops the document of an earlier run, so the page count of 0 below shows that this run made
    // no pages.
    PrevVp().KillDoc();
    EXPECT_EQ(print(1, 3), 0);
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(doc().PageCount(), 0);
    if (c.text.isEmpty()) {
      EXPECT_TRUE(dialogs.messages.empty());
      continue;
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("印刷"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
    // The text in wrong is only the end of its message, which has the full path of the style file
    // in front; other texts are compared whole.
    EXPECT_EQ(dialogs.messages[0].text,
              c.text == wrong ? QStringLiteral("パラメータファイル ") + Prog().Scrdir + QStringLiteral("/test.qxp") + wrong : c.text);
  }

  // A file without CALCNO, a file that cannot be read, no style file set.
  Prog().Scrdir = makeTempDir();
  QFile bare(Prog().Scrdir + QStringLiteral("/bare.qxp"));
  ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
  bare.write("CALCTYPE            =DOR\r\n");
  bare.close();
  dialogs.messages.clear();
  // Messages are not cleared between these runs, so indexes 0 to 2 follow the order of this list.
  for (const char* pfile : {"bare.qxp", "missing.qxp", ""}) {
    ros.DOR_PRN.PFILE = QString::fromUtf8(pfile);
    EXPECT_EQ(print(1, 3), 0);
  }
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("パラメータファイル ") + Prog().Scrdir + QStringLiteral("/bare.qxp") + wrong);
  EXPECT_EQ(dialogs.messages[1].text, unreadable);
  EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("印刷"));
  EXPECT_EQ(dialogs.messages[2].icon, MsgIcon::Critical); // the common refusal of a sheet without a style
  EXPECT_TRUE(previews.empty());

  // Text output reads no style file at all.
  Prog().PrnDest = QStringLiteral("FILE");
  const QString file = makeTempDir() + QStringLiteral("/dor.txt");
  // print() passes no file name, so this run copies ros itself and calls Dor_PrintOut directly;
  // PFILE is still empty from the loop. The expected result is -1 here, while the sheet runs above
  // return 0.
  Ros() = ros;
  EXPECT_EQ(Dor_PrintOut(1, 3, file, 1, 10), -1);
  EXPECT_TRUE(QFile::exists(file));
}

TEST_F(DorPrintTest, AMethodOtherThanTheTwoStartsNoDocument) {
  stations(3);
  ros.KEIHOU = 3;
  style(QStringLiteral("dor11.qxp"));
  PrevVp().KillDoc();
  EXPECT_EQ(print(1, 3), 0);
  EXPECT_EQ(doc().PageCount(), 0);
  EXPECT_TRUE(previews.empty());
  // Not even 001Page is reported: the method is refused before the first page.
  EXPECT_TRUE(states.empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("印刷"));
}

// One page of each layout drawn to an image.
TEST_F(DorPrintTest, PagesRenderToPng) {
  stations(25, 6);
  ros.DOR_PRN.KOUPRN[2] = 1;
  ros.DOR_PRN.ROSNAMEPRN = 1;
  ros.RosInf.ROSNAME = QStringLiteral("本線");
  const QString dir = makeTempDir();
  for (const char* file : {"dor01.qxp", "dor12.qxp"}) {
    SCOPED_TRACE(file);
    style(QString::fromUtf8(file));
    print(1, 25);
    const QImage page = RenderPageImage(doc(), 1, 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()); // landscape
    // An empty page would still give an image of the right size, so dark pixels are counted to
    // prove that something is drawn on it.
    qsizetype dark = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 2000);
    EXPECT_TRUE(page.save(dir + u'/' + QString::fromUtf8(file) + QStringLiteral(".png")));
  }
}

} // namespace

namespace {

// A number in a column whose decimal separator is a printed rule.
TEST(DorNumFix, DigitsWithoutPointEndTheIntegerPartAtTheRule) {
  PrintControl vp;
  vp.Action(PrintControl::ActStartDoc);
  Prn().PrnScaleX = Prn().PrnScaleY = 100;
  Prn().PrnOffsetX = Prn().PrnOffsetY = 0;
  // 7.456 rounds to 7.46 and prints as 746, whose 7 must end at the rule while 46 stands behind
  // it. -12.345 with one decimal gives -123, and -0.4 rounds to 0 without its minus sign.
  struct Case {
    double value;
    Integer decimals;
    const char *digits, *whole;
  } cases[] = {{7.456, 2, "746", "7"}, {7.456, 0, "7", "7"}, {-12.345, 1, "-123", "-12"}, {-0.4, 0, "0", "0"}};
  for (const Case& c : cases) {
    // A new document per case leaves only that case's text on page 1.
    vp.Action(PrintControl::ActStartDoc);
    Dor_NumFix(10, 30, 8, 5, c.value, c.decimals, &vp);
    const std::vector<PrintedText> t = PageTexts(vp.Doc(), 1);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Text, QString::fromUtf8(c.digits));
    // The rule lies at 10 + 30 - 8 = 32, times the scale of 100: the text's start plus the width
    // of its integer digits has to reach it, whatever decimals follow.
    EXPECT_NEAR(t[0].X + vp.TextWidth(QString::fromUtf8(c.whole)), (10 + 22) * 100, 1e-6);
    EXPECT_NEAR(t[0].Y, 500, 1e-6);
  }
}

} // namespace
