#include "McvFixture.h"

#include "output/DxfAudit.h"
#include "output/FakePrinters.h"
#include "sheets/masscurve/McvDraw.h"
#include "sheets/masscurve/McvPlotter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Stations every 20 m; at 1:1000 each is 20 mm on from the one before, and the usable
// length of 50 mm takes three stations a page.
class McvDrawTest : public McvFixture {
protected:
  McvDrawTest() {
    style({{"PHEIGHT", "95"}});
    scale(1000, 50000, 1000, 3000, -2000);
  }
  void stations(int n) {
    for (int i = 1; i <= n; ++i) no(i, i == 1 ? QString() : QStringLiteral("20"), 100.0 * i);
  }
  // The station names written into the band of a page.
  QStringList names(int page) const {
    QStringList out;
    for (const QString& t : vertical(doc(), page))
      if (t.startsWith(u"NO.") || t.startsWith(u'+')) out << t;
    return out;
  }
};

} // namespace

TEST_F(McvDrawTest, PagesOverlapByOneStationWithTheSameAddedDistance) {
  stations(7);
  EXPECT_TRUE(McvDraw(1, 7, {}));
  ASSERT_EQ(doc().PageCount(), 3);
  EXPECT_EQ(previews, std::vector<double>{3});
  EXPECT_EQ(names(1), (QStringList{"NO.1", "NO.2", "NO.3"}));
  EXPECT_EQ(names(2), (QStringList{"NO.3", "NO.4", "NO.5"}));
  EXPECT_EQ(names(3), (QStringList{"NO.5", "NO.6", "NO.7"}));
  // Page 1 ends with its furniture then its texts; the last page the other way round.
  const QStringList p1 = vertical(doc(), 1), p2 = vertical(doc(), 2), p3 = vertical(doc(), 3);
  EXPECT_EQ(p1.mid(0, 3), (QStringList{"測点番号", "追加距離", "累加土量"}));
  EXPECT_EQ(p1.value(3), u"1/50000"); // the gauge's vertical scale
  EXPECT_EQ(p1.mid(4, 3), (QStringList{"NO.1", "0.00", "100.0"}));
  EXPECT_EQ(p1.mid(10, 3), (QStringList{"NO.3", "40.00", "300.0"}));
  EXPECT_EQ(p2.mid(4, 3), (QStringList{"NO.3", "40.00", "300.0"}));
  EXPECT_EQ(p3.mid(6, 3), (QStringList{"NO.7", "120.00", "700.0"}));
  EXPECT_EQ(p3.mid(9, 3), (QStringList{"測点番号", "追加距離", "累加土量"}));
  EXPECT_EQ(states.front(), u"001Page");
  EXPECT_EQ(states[2], u"003Page");
  EXPECT_TRUE(states.back().isEmpty());
}

// Scale values from the bottom by whole pitches: 0 reads "0" and has no tick of its own.
TEST_F(McvDrawTest, ScaleValuesAndTicks) {
  stations(2);
  scale(1000, 50000, 0.1, 0.3, -0.2);
  McvDraw(1, 2, {});
  QStringList values = horizontal(doc(), 1);
  EXPECT_EQ(values.mid(0, 6), (QStringList{"-0.2 ", "-0.1 ", "0 ", "0.1 ", "0.2 ", "0.3 "}));
  EXPECT_EQ(values.value(6), u"1/1000"); // the gauge's horizontal scale
  EXPECT_TRUE(vertical(doc(), 1).contains(u"1/50000"));

  scale(1000, 50000, 1000, 3000, -2000);
  McvDraw(1, 2, {});
  values = horizontal(doc(), 1);
  EXPECT_EQ(values.mid(0, 6), (QStringList{"-2000 ", "-1000 ", "0 ", "1000 ", "2000 ", "3000 "}));
  // Lines: 3 station ticks and a cross per station, 3 band lines, axis, zero line with its
  // two edge marks, 5 ticks with 2 edge marks each, 3 gauge lines.
  int lines = 0, boxes = 0;
  for (const PageItem& it : doc().pages[0]) {
    lines += it.kind == PageItem::Line;
    boxes += it.kind == PageItem::Box;
  }
  EXPECT_EQ(lines, 2 * (3 + 2) + 3 + 1 + 3 + 5 * 3 + 3);
  EXPECT_EQ(boxes, 2);
}

TEST_F(McvDrawTest, OnlyNoStakesWithPlsout0AndNoDoubleStationsWithAverageEndArea) {
  no(1, "", 0);
  station("+", "10", "10", 50);
  no(2, "10", 100);
  no(2, "0", 100); // a second section at the same place
  station("+", "5", "5", 120);
  ros.DSK_PRN.PLSOUT = 0;
  McvDraw(1, 5, {});
  EXPECT_EQ(names(1), (QStringList{"NO.1", "NO.2", "+5"}));
  EXPECT_EQ(vertical(doc(), 1).mid(0, 6), (QStringList{"NO.1", "0.00", "0.0", "NO.2", "20.00", "100.0"}));
  ros.KEIHOU = 2;
  McvDraw(1, 5, {});
  EXPECT_EQ(names(1), (QStringList{"NO.1", "NO.2", "NO.2", "+5"}));
  ros.DSK_PRN.PLSOUT = 1;
  McvDraw(1, 5, {});
  EXPECT_EQ(names(1), (QStringList{"NO.1", "+10", "NO.2", "NO.2", "+5"}));
}

TEST_F(McvDrawTest, SingleStationAndOnePage) {
  stations(7);
  McvDraw(3, 3, {});
  ASSERT_EQ(doc().PageCount(), 1);
  EXPECT_EQ(vertical(doc(), 1).first(), u"NO.3"); // its name only, then the captions
  EXPECT_EQ(vertical(doc(), 1).size(), 1 + 3 + 1); // and the gauge's vertical scale
  McvScale().McvOnePage = -1;
  McvDraw(1, 7, {});
  EXPECT_EQ(doc().PageCount(), 1);
  EXPECT_EQ(names(1).size(), 7);
}

// An interval longer than the usable length would restart its page for ever: refused.
TEST_F(McvDrawTest, AnIntervalLongerThanThePageIsRefused) {
  stations(2);
  no(3, "60", 0);
  McvDraw(1, 3, {});
  EXPECT_TRUE(previews.empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"測点 NO.3 までの距離がこの縮尺では１頁に収まりません");
  // Blank distances count as 0 and do not stop the drawing.
  ros.SokData[3].TANKYO = QString();
  McvDraw(1, 3, {});
  EXPECT_EQ(previews.size(), 1u);
}

TEST_F(McvDrawTest, MarkerKindTwoStartsANewLineOnEveryPage) {
  ros.MCV_PRN.PLOTTYPE = 2;
  stations(5);
  McvDraw(1, 5, {});
  ASSERT_EQ(doc().PageCount(), 2);
  for (int page = 0; page < 2; ++page) {
    int circles = 0;
    for (const PageItem& it : doc().pages[size_t(page)]) circles += it.kind == PageItem::Circle;
    EXPECT_EQ(circles, 1) << page; // the first point of each page is a dot
  }
}

TEST_F(McvDrawTest, CancelDiscardsTheDocument) {
  stations(7);
  Prog().PrnDest = QStringLiteral("PRN");
  FakePrinters printers;
  printers.names = {"Office"};
  printers.defaultName = "Office";
  PrintOut().ExitPrintOut = -1;
  McvDraw(1, 7, {});
  EXPECT_TRUE(printers.jobs.empty());
  PrintOut().ExitPrintOut = 0;
  McvDraw(1, 7, {});
  ASSERT_EQ(printers.jobs.size(), 1u);
  EXPECT_EQ(printers.jobs[0].pages, 3);
  EXPECT_EQ(printers.jobs[0].printer, u"Office");
  EXPECT_TRUE(previews.empty());
}

namespace {

struct Plotters : FakePrinters {
  QString makeAndModel;
  QSizeF printedPage;
  QString MakeAndModel(const QString&) const override { return makeAndModel; }
  PrintResult Print(const PageDoc& doc, int first, int last, const QString& printer) override {
    printedPage = doc.PageSize;
    return FakePrinters::Print(doc, first, last, printer);
  }
};

} // namespace

TEST_F(McvDrawTest, PlotterQueueAndPaper) {
  stations(3);
  style({{"PHEIGHT", "95"}, {"PAPERNAME", "A1"}, {"STYLENAME", "A1 plot"}});
  scale(1000, 50000, 1000, 3000, -2000);
  Prog().PrnDest = QStringLiteral("PRN");
  Prog().UsePlotter = -1;
  Plotters printers;
  printers.names = {"Office", "HP DesignJet", "Cutter"};
  printers.defaultName = "Office";
  printers.sizes = {QPageSize(QPageSize::A1), QPageSize(QPageSize::A3)};
  const QString check = u"プロッタドライバの用紙サイズが、出力様式と同じかを確認して下さい\n\n出力様式: A1 plot"_qs;
  const QString paperNotSet =
      u"このプロッタは用紙設定が自動では行えません\n正常に出力されない場合は、プロッタの用紙設定の変更を行って下さい"_qs;

  // No queue of that name: said so, nothing printed.
  Prog().PlotterName = QStringLiteral("HP Missing");
  McvDraw(1, 3, {});
  EXPECT_TRUE(printers.jobs.empty());
  EXPECT_EQ(messageTexts(), (QStringList{check, u"プロッタ HP Missing が見つかりません"_qs}));

  // A maker word in the name: the style's paper, landscape, on the plotter; the device is
  // given back afterwards.
  dialogs.messages.clear();
  Prog().PlotterName = QStringLiteral("HP DesignJet");
  McvDraw(1, 3, {});
  ASSERT_EQ(printers.jobs.size(), 1u);
  EXPECT_EQ(printers.jobs[0].printer, u"HP DesignJet");
  const QSizeF a1 = PageTwips(QPageSize(QPageSize::A1), PaperOrient::Landscape);
  EXPECT_NEAR(printers.printedPage.width(), a1.width(), 1);
  EXPECT_NEAR(printers.printedPage.height(), a1.height(), 1);
  EXPECT_EQ(messageTexts(), QStringList{check});
  EXPECT_EQ(PrevVp().Device(), u"Office");

  // The maker from the queue's make and model; a paper the queue does not take.
  dialogs.messages.clear();
  Prog().PlotterName = QStringLiteral("Cutter");
  printers.makeAndModel = QStringLiteral("Graphtec FC8600 ");
  printers.sizes = {QPageSize(QPageSize::A3)};
  McvDraw(1, 3, {});
  EXPECT_EQ(printers.jobs.size(), 2u);
  EXPECT_EQ(messageTexts(), (QStringList{check, paperNotSet}));

  // No maker word at all: the message, and the output goes on.
  dialogs.messages.clear();
  printers.makeAndModel.clear();
  McvDraw(1, 3, {});
  EXPECT_EQ(printers.jobs.size(), 3u);
  EXPECT_EQ(messageTexts(), (QStringList{check, paperNotSet}));

  // After the plotter's paper the ordinary printer gets the route's paper again.
  Prog().UsePlotter = 0;
  McvDraw(1, 3, {});
  ASSERT_EQ(printers.jobs.size(), 4u);
  EXPECT_EQ(printers.jobs[3].printer, u"Office");
  const QSizeF a3 = PageTwips(QPageSize(QPageSize::A3), PaperOrient::Landscape);
  EXPECT_NEAR(printers.printedPage.width(), a3.width(), 1);
}

TEST(McvPlotter, MakerWordsAndPapers) {
  EXPECT_EQ(PlotterMakerWord("hp designjet", ""), u"HP ");
  EXPECT_EQ(PlotterMakerWord("HPDJ", "Mutoh RJ-900 "), u"MUTOH ");
  EXPECT_EQ(PlotterMakerWord("Graphtec HP ", ""), u"HP "); // tested in the table's order
  EXPECT_TRUE(PlotterMakerWord("GRAPHTEC", "").isEmpty()); // the word includes its blank
  EXPECT_EQ(PlotterPageSize("B4").id(), QPageSize::JisB4);
  EXPECT_EQ(PlotterPageSize("A0").id(), QPageSize::A0);
  EXPECT_FALSE(PlotterPageSize("a3").isValid());
  EXPECT_FALSE(PlotterPageSize("B3").isValid());
}

class McvDxfTest : public McvDrawTest {
protected:
  McvDxfTest() {
    Prog().PrnDest = QStringLiteral("DXF");
    style({{"PHEIGHT", "95"}});
    scale(1000, 50000, 1000, 3000, -2000);
  }
  QString dir = makeTempDir();
};

TEST_F(McvDxfTest, OneFilePerPageReadBackWithEzdxf) {
  stations(7);
  SetLineStyle(5); // left by an earlier sheet: no line would be written
  SetLineWidth(3);
  const QString file = dir + QStringLiteral("/mc.DXF");
  EXPECT_EQ(McvDrawPages(1, 7), 3); // the files the save question looks for
  McvDraw(1, 7, file);
  const QStringList files{file, dir + QStringLiteral("/mc_2.dxf"), dir + QStringLiteral("/mc_3.dxf")};
  for (const QString& f : files) ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
  EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/mc_4.dxf")));
  EXPECT_EQ(messageTexts(), QStringList{u"ＤＸＦ出力が正常に行われました\nファイル名は "_qs + file + u" です"_qs});
  EXPECT_EQ(PrintOut().Explor_Folder, file);
  EXPECT_TRUE(previews.empty());

  const DxfAuditResult audit = DxfAudit(files);
  if (!audit.skip.isEmpty()) GTEST_SKIP() << audit.skip.toStdString();
  ASSERT_TRUE(audit.failure.isEmpty()) << audit.failure.toStdString();
  const std::vector<QByteArray>& reports = audit.raw;
  ASSERT_EQ(reports.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const QJsonObject& r = audit.reports[size_t(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.value("errors").toInt(), 0) << reports[size_t(i)].toStdString();
    EXPECT_EQ(r.value("fixes").toInt(), 0) << reports[size_t(i)].toStdString();
    QStringList texts;
    QJsonObject caption;
    for (const QJsonValue& t : r.value("texts").toArray()) {
      texts << t.toObject().value("text").toString();
      if (texts.back() == u"     測点番号") caption = t.toObject();
    }
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_EQ(caption.value("rotation").toDouble(), 90);
    EXPECT_DOUBLE_EQ(caption.value("height").toDouble(), 2.5);
    // The band's head: x = TTMAR + SLDTOP + MIDL1 / 2, its row edge yT turned over the paper.
    EXPECT_DOUBLE_EQ(caption.value("x").toDouble(), 30 + 0 + 15);
    EXPECT_DOUBLE_EQ(caption.value("y").toDouble(), 297 - 285);
    EXPECT_TRUE(texts.contains(u"        0 "_qs));
    EXPECT_TRUE(texts.contains(u"    -2000 "_qs));
    const QString first = QStringLiteral("NO.%1").arg(1 + 2 * i);
    EXPECT_TRUE(texts.contains(first)) << first.toStdString();
  }
  EXPECT_TRUE(reports[1].contains("          40.00  "));
  // Ticks, crosses, the band and the frame: every line of the first page is there.
  const QJsonArray entities = QJsonDocument::fromJson(reports[0]).object().value("entities").toArray();
  EXPECT_EQ(std::count(entities.begin(), entities.end(), QJsonValue(QStringLiteral("LINE"))),
            3 * 5 + 4 + 3 + 1 + 3 + 5 * 3 + 3 + 4);
}

TEST_F(McvDxfTest, AFileThatCannotBeWrittenIsReportedNotPraised) {
  stations(3);
  McvDraw(1, 3, dir + QStringLiteral("/missing/mc.DXF"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"ファイルに書き込めません。\n"_qs + dir + u"/missing/mc.DXF\n保存先のフォルダが見つかりません"_qs);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(states.back().isEmpty());
  // A later page that cannot be opened stops the drawing with its report as well.
  dialogs.messages.clear();
  stations(4);
  ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("mc_2.dxf")));
  McvDraw(1, 7, dir + QStringLiteral("/mc.DXF"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"ファイルに書き込めません。\n"_qs + dir + u"/mc_2.dxf\n同じ名前のフォルダがあります"_qs);
}
