#include "sheets/movement/IMcvPoints.h"
#include "sheets/movement/IdoMcvPrev.h"

#include "IKeiRoute.h"
#include "output/PageDoc.h"
#include "output/PageRender.h"
#include "output/PrintControl.h"
#include "output/PrnLayer.h"
#include "sheets/masscurve/McvHooks.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A plot frame whose station axis holds 180 mm and volume axis 80 mm.
McvStyle PlotStyle() {
  McvStyle s;
  s.PTMAR = 20;
  s.PHEIGHT = 200;
  s.STMAR1 = 5;
  s.STMAR2 = 10;
  s.DTMAR = 5;
  s.DDMAR = 5;
  s.PWIDTH = 100;
  s.SLMAR = 10;
  s.MWIDTH = 2;
  s.XWIDTH = 20;
  s.THEIGHT = 20;
  s.SOKMEILENGTH = 5;
  return s;
}

class IdoMcvPrevTest : public ::testing::Test {
protected:
  IKeiRoute r;
  McvStyle style = PlotStyle();
  PrintControl pic;
  McvPrevInput in{{QStringLiteral("100"), QStringLiteral("-100"), QStringLiteral("10"), QStringLiteral("1000"),
                   QStringLiteral("1000")},
                  QStringLiteral("5000")};

  // n stations 20 m apart; 1 mm a metre puts nine intervals on a page.
  void stations(int n) {
    for (int k = 1; k <= n; ++k)
      r.add("NO.", QString::number(k), k == 1 ? QStringLiteral("0") : QStringLiteral("20"), {.zan0 = 1});
    r.ros.IDO_PRN.PLOTTYPE = 2;
    r.install();
  }
  McvPrevPages run(Long page) { return IdoMcvPrev(pic, r.ros, r.st, style, 1, r.ros.SOKCNT, page, in); }
  int count(PageItem::Kind kind) const {
    const Page& items = pic.Doc().pages.at(0);
    return int(std::count_if(items.begin(), items.end(), [&](const PageItem& i) { return i.kind == kind; }));
  }
  bool empty() const { return pic.Doc().pages.empty() || pic.Doc().pages[0].empty(); }
};

} // namespace

// The counting run leaves a clear picture and the page count; a page asked for stays drawn;
// the station where a page breaks begins the next.
TEST_F(IdoMcvPrevTest, PagesAndCounting) {
  stations(11);
  const McvPrevPages counted = run(99999);
  EXPECT_EQ(counted.pageCount, 2);
  EXPECT_TRUE(empty());
  const McvPrevPages first = run(1);
  EXPECT_EQ(first.pageCounter, 2);
  EXPECT_FALSE(empty());
  // Page 1: stations 1..10, one dot (balance 1: 9 mm, the zero line lying at 10 mm) and
  // nine connecting lines.
  const auto dotY = [&] {
    const Page& items = pic.Doc().pages.at(0);
    return std::find_if(items.begin(), items.end(), [](const PageItem& i) { return i.kind == PageItem::Circle; })->y1;
  };
  EXPECT_EQ(count(PageItem::Circle), 1);
  EXPECT_DOUBLE_EQ(dotY(), MmToTwip(9));
  run(2);
  // Station 10 begins page 2 at its balance of 10, counted once.
  EXPECT_EQ(count(PageItem::Circle), 1);
  EXPECT_DOUBLE_EQ(dotY(), MmToTwip(0));
  in.value3 = QStringLiteral("1000");    // the range fits one page at this scale
  EXPECT_EQ(run(99999).pageCount, 1);
}

// Entries without a geometry and a station that fits no page draw nothing and end.
TEST_F(IdoMcvPrevTest, EntriesWithoutGeometryDrawNothing) {
  stations(4);
  struct Case {
    int box;
    const char* text;
  } cases[] = {{2, "0"}, {2, ""}, {2, "x"}, {3, "-5"}, {3, ""}, {4, "0"}, {2, "0.000001"}};
  for (const Case& c : cases) {
    McvPrevInput bad = in;
    bad.box[size_t(c.box)] = QString::fromUtf8(c.text);
    const McvPrevPages p = IdoMcvPrev(pic, r.ros, r.st, style, 1, 4, 1, bad);
    EXPECT_EQ(p.pageCount, 0) << c.box << " " << c.text;
    EXPECT_TRUE(empty()) << c.box << " " << c.text;
  }
  McvStyle flat = style;
  flat.PWIDTH = 20; // no height left for the volume axis
  EXPECT_EQ(IdoMcvPrev(pic, r.ros, r.st, flat, 1, 4, 1, in).pageCount, 0);
  in.box[3] = QStringLiteral("100"); // 20 m = 200 mm, longer than the axis
  const McvPrevPages stuck = run(99999);
  EXPECT_EQ(stuck.stuck, 2);
  EXPECT_EQ(stuck.pageCount, 0);
}

// A marker kind outside 0..2 is drawn as dots, so the pages agree with the printed curve.
TEST_F(IdoMcvPrevTest, AnUnknownMarkerKindDrawsDots) {
  stations(4);
  r.ros.IDO_PRN.PLOTTYPE = 7;
  EXPECT_EQ(run(1).pageCount, 1);
  EXPECT_EQ(count(PageItem::Circle), 4);
}

// The hauls' balance segment gets its line in the style of the average line.
TEST_F(IdoMcvPrevTest, BalanceLinesInTheirStyle) {
  r.add("NO.", "1", "0");
  r.add("NO.", "2", "20", {.zan0 = 10});
  r.add("NO.", "3", "20", {.zan0 = 10});
  r.add("NO.", "4", "20", {.zan0 = 5});
  r.add("NO.", "5", "20", {.fus0 = 15});
  r.add("NO.", "6", "20", {.fus0 = 10});
  r.op(2, ActSend, 6, 10);
  r.op(6, ActReceive, 2, 10);
  r.op(3, ActSend, 5, 10);
  r.op(5, ActReceive, 3, 10);
  r.ros.IDO_PTNCNT = 2;
  r.ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{QStringLiteral("A"), 100}, IdoPtnRec{QStringLiteral("B"), 1000}};
  r.ros.IDO_PRN.PLOTTYPE = 2;
  r.ros.IDO_PRN.HEIKO1DS = 3;
  r.ros.IDO_PRN.HEIKO2DS = 4;
  r.install();
  EXPECT_EQ(run(1).pageCount, 1);
  if (qEnvironmentVariableIsSet("QXMOK_RENDER_DIR"))
    RenderPageImage(pic.Doc(), 1, 60).save(QDir(qEnvironmentVariable("QXMOK_RENDER_DIR")).filePath("idomcv.png"));
  const Page& items = pic.Doc().pages.at(0);
  const auto found = std::find_if(items.begin(), items.end(), [](const PageItem& i) { return i.penStyle == 3; });
  ASSERT_NE(found, items.end());
  const PageItem average = *found;
  const PageItem* line = &average;
  EXPECT_EQ(line->y1, line->y2);
  EXPECT_LT(line->x1, line->x2);
  // The maximum line (60 + 20 m) in its own style.
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const PageItem& i) { return i.penStyle == 4; }));

  // Two intervals a page: the average line is cut to each page's stretch of the curve.
  in.box[3] = QStringLiteral("250");
  EXPECT_EQ(run(99999).pageCount, 3);
  for (Long page = 1; page <= 2; ++page) {
    run(page);
    const Page& p = pic.Doc().pages.at(0);
    const auto part = std::find_if(p.begin(), p.end(), [](const PageItem& i) { return i.penStyle == 3; });
    ASSERT_NE(part, p.end()) << page;
    EXPECT_EQ(part->y1, line->y1) << page;
  }
}

// Curve points: the first station's balance once, net fill and waste, plus stations passed over.
TEST(IMcvPoints, CurveOfTheRange) {
  IKeiRoute r;
  r.add("NO.", "1", "5", {.zan0 = 7});
  r.add("+", "5", "5.04", {.zan0 = 100});
  r.add("NO.", "2", "14.96", {.fus0 = 2});
  r.op(3, ActNetFill, 0, 1);
  r.op(3, ActWaste, 0, 4);
  r.usable({1, 3});
  r.install();
  const BalanceCurve c = IMcv_Points(r.ros, r.st, 1, 3);
  EXPECT_EQ(c.D(1), 0);
  EXPECT_EQ(c.V(1), 7);
  EXPECT_DOUBLE_EQ(c.D(2), 5.0);
  EXPECT_EQ(c.V(2), 7); // the plus station adds nothing
  EXPECT_DOUBLE_EQ(c.D(3), 20.0);
  EXPECT_EQ(c.V(3), 7 - 2 + 1 - 4);
}

// Average lines first, then a maximum line further from the peak for a segment with one.
TEST(IMcvPoints, LinesOfTheSegments) {
  BalanceCurve c;
  for (int s = 0; s <= 8; ++s) {
    c.dist.push_back(10.0 * s);
    c.vol.push_back(40 - 10 * std::abs(4 - s));
  }
  c.last = 9;
  HeikouData d;
  d.HeikoSeg.resize(3);
  d.HeikoSeg[1].SOK_LOW = 3;
  d.HeikoSeg[1].SOK_HIGH = 7;
  d.HeikoSeg[1].KYORI = 40;
  d.HeikoSeg[1].ADDKYORI = 20;
  d.HeikoSeg[2] = d.HeikoSeg[1];
  d.HeikoSeg[2].ADDKYORI = 0;
  d.HeikoSegCnt = 2;
  const std::vector<HeikoLineRec> lines = IMcv_HeikoLines(c, d);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].KIND, 1);
  EXPECT_EQ(lines[1].KIND, 1);
  EXPECT_EQ(lines[2].KIND, 2);
  EXPECT_EQ(lines[2].KYORI, 60);
  EXPECT_NEAR(lines[0].LEVEL, 20, 0.11);
  EXPECT_NEAR(lines[2].LEVEL, 10, 0.11);
  EXPECT_NEAR(lines[2].X_ED - lines[2].X_ST, 60, 0.2);
}

// The plot settings dialog reads the movement data and the movement style through the provider.
TEST(IdoMcvProvider, InstalledFromTheMovementSheets) {
  const IdoMcvProvider saved = IdoMcv();
  const RosData savedRos = Ros();
  const QString savedScr = Prog().Scrdir;
  Prog().Scrdir = makeTempDir();
  QFile f(QDir(Prog().Scrdir).filePath(QStringLiteral("imcv.qxp")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("PHEIGHT             =300\r\nSTMAR2              =10\r\nPWIDTH              =120\r\nSLMAR               =10\r\n");
  f.close();
  IKeiRoute r;
  r.stations(2);
  r.ros.IMACV_PRN.PFILE = QStringLiteral("imcv.qxp");
  r.install();
  IdoMcv_Install();
  EXPECT_EQ(IdoMcv().UsableLength(), 290);
  EXPECT_EQ(IdoMcv().UsableHeight(), 100);
  EXPECT_EQ(IdoMcv().Balances(1, 2).size(), 2u);
  EXPECT_TRUE(IdoMcv().IdoMcvPrev);
  IdoMcv() = saved;
  Ros() = savedRos;
  Prog().Scrdir = savedScr;
}
