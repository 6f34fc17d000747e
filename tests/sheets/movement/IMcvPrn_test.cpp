#include "../masscurve/McvFixture.h"

#include "movement/IdoState.h"
#include "movement/balance/HeikouData.h"
#include "output/DxfAudit.h"
#include "output/FakePrinters.h"
#include "output/PageBounds.h"
#include "output/PageRender.h"
#include "InstalledConditions.h"
#include "sheets/masscurve/McvPlotter.h"
#include "sheets/movement/IMcvLines.h"
#include "sheets/movement/IMcvOutput.h"
#include "sheets/movement/IMcvPage.h"
#include "sheets/movement/IMcvPrn.h"
#include "sheets/movement/IMcvStyle.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Stations NO.1.. 20 m apart; at 1:1000 each lies 20 mm on from the one before and the usable
// length of 50 mm takes three a page. Volumes at 1:10000: 100 m³ is 10 mm.
class IMcvPrnTest : public McvFixture {
protected:
  const IdoState savedIdo = Ido();
  const IMcvStyleRec savedStyle = IMcvStyle();
  const HeikouData savedHeikou = Heikou();
  IdoState& st = Ido();

  IMcvPrnTest() {
    st = IdoState{};
    Heikou() = {};
    ros.DSK_PRN.PLSOUT = 1;
    ros.IDO_PRN.PLOTTYPE = 1;
    ros.IDO_PRN.PLOTWIDTH = 2;
    ros.IDO_PRN.HEIKO1DS = 1;
    ros.IDO_PRN.HEIKO2DS = 3;
    ros.IMACV_PRN.TOPMAR = ros.IMACV_PRN.LFTMAR = 0;
    ros.IMACV_PRN.MVCALON = 0;
    ros.IDO_PTNCNT = 2;
    ros.IdoPtn = {IdoPtnRec{}, IdoPtnRec{u"ブル"_qs, 60}, IdoPtnRec{u"ダンプ"_qs, 500}};
    imcv({{"PHEIGHT", "95"}});
    confirm(1000, 10000, 100, 400, 0);
  }
  ~IMcvPrnTest() override {
    Ido() = savedIdo;
    IMcvStyle() = savedStyle;
    Heikou() = savedHeikou;
  }

  // The installed layout with keys replaced, with the balance-line table's style beside it.
  void imcv(const QList<std::pair<QString, QString>>& keys) {
    style(keys, QStringLiteral("I_MCV21.QXP"));
    ros.IMACV_PRN.PFILE = QStringLiteral("test.qxp");
    QFile::copy(QStringLiteral(QXMOK_DATA_DIR "/SCR/I_MCAL01.QXP"), Prog().Scrdir + QStringLiteral("/I_MCAL01.QXP"));
  }
  // Reads the style as the output run does and sets what the plot dialog confirms.
  void confirm(double xScale, double yScale, double pitch, double top, double bottom, bool onePage = false) {
    ASSERT_EQ(IMcv_ReadPara(Prog().Scrdir + QStringLiteral("/test.qxp")), -1);
    McvDerive(IMcvStyle());
    IMcvXstrtInit() = IMcvStyle().XSTRT;
    McvScaleState& sc = McvScale();
    sc = {pitch, top, bottom, xScale, yScale, Integer(onePage ? -1 : 0), -1};
  }
  // Stations with their surplus and shortage before the moves.
  void stations(std::initializer_list<std::pair<double, double>> zanFus) {
    st.IdoZan0 = st.IdoFus0 = {0};
    int n = 0;
    for (const auto& [zan, fus] : zanFus) {
      ++n;
      no(n, n == 1 ? QString() : QStringLiteral("20"), 0);
      st.IdoZan0.push_back(zan);
      st.IdoFus0.push_back(fus);
    }
    st.IdoZan = st.IdoZan0;
    st.IdoFus = st.IdoFus0;
  }
  // A rise of 100 m³ a station over 1..4, a level from 4 to 5 and a fall back to 0 at 9.
  void hill() {
    stations({{100, 0}, {100, 0}, {100, 0}, {100, 0}, {0, 0}, {0, 100}, {0, 100}, {0, 100}, {0, 100}});
  }
  void haul(Long from, Long to, double ryo) {
    SokRec& s = ros.SokData[size_t(from)];
    if (s.ACTION.empty()) s.ACTION.resize(1);
    s.ACTION.push_back(ActRec{-1, ActSend, to, 0, ryo, {}});
    s.ACTCNT = Long(s.ACTION.size()) - 1;
  }
  // Band texts of a page: station name, added distance and cumulative volume of each station.
  QStringList band(int page) const {
    QStringList out, v = vertical(doc(), page);
    for (qsizetype k = 0; k + 2 < v.size(); ++k)
      if (v[k].startsWith(u"NO.")) out << v[k] + u' ' + v[k + 1] + u' ' + v[k + 2];
    return out;
  }
  template <typename F> int count(int page, F pred) const {
    int n = 0;
    for (const PageItem& it : doc().pages[size_t(page - 1)]) n += pred(it) ? 1 : 0;
    return n;
  }
  // The horizontal lines of a page at drawing y (millimetres, no margins).
  std::vector<PageItem> levelLines(int page, double y) const {
    std::vector<PageItem> out;
    for (const PageItem& it : doc().pages[size_t(page - 1)])
      if (it.kind == PageItem::Line && std::abs(it.y1 - MmToTwip(y)) < 1 && std::abs(it.y2 - MmToTwip(y)) < 1)
        out.push_back(it);
    return out;
  }
};

} // namespace

TEST_F(IMcvPrnTest, PageValuesFromTheStyle) {
  // I_MCV21: PRMAR 15, PWIDTH 150, SLMAR 10, XWIDTH 20, XLMAR 240, PLMAR 75, PTMAR 30,
  // STMAR2 30, DTMAR 5.
  confirm(1000, 10000, 100, 400, -300);
  const IMcvPageGeom g = IMcv_Geometry(IMcvStyle(), McvScale(), ros.IDO_PRN.PLOTTYPE, 4);
  EXPECT_EQ(g.IMcvOrgX, 0);
  EXPECT_EQ(g.IMcvOrgY, 15);
  EXPECT_EQ(g.IMcvShiftY, 15);
  EXPECT_DOUBLE_EQ(g.IMcvZeroY, 15 + 150 - 10 - 30 + 20 + 15);
  EXPECT_EQ(g.IMcvStartX, 65);
  EXPECT_EQ(g.half, 2);
  const McvFrame f = IMcv_Frame(IMcvStyle(), g);
  EXPECT_EQ(f.bandBottom, 15 + 20 + 240);
  EXPECT_EQ(f.axisFrom, 15 + 10 + 20 + 15);
  EXPECT_EQ(f.axisTo, f.axisFrom + 130);
  EXPECT_EQ(f.scaleBottom, f.axisTo);
  EXPECT_EQ(f.frameBottom, 15 + 150 + 20 + 15);
  EXPECT_EQ(f.captions, (QStringList{u"測　点"_qs, u"距　離"_qs, u"累加土量"_qs}));
  // A plot area that reaches below the text strip is not shifted.
  IMcvStyle().XLMAR = 100;
  EXPECT_EQ(IMcv_Geometry(IMcvStyle(), McvScale(), ros.IDO_PRN.PLOTTYPE, 4).IMcvShiftY, 0);
}

TEST_F(IMcvPrnTest, AxesCaptionsScaleAndGauge) {
  stations({{0, 0}, {0, 0}});
  ros.IDO_PRN.PLOTTYPE = 0;
  confirm(1000, 10000, 100, 500, -300);
  IMcv_Prn(1, 2, {});
  ASSERT_EQ(doc().PageCount(), 1);
  // Values from the bottom by whole pitches; the zero level reads 0 and has no tick of its own.
  const QStringList values = horizontal(doc(), 1);
  EXPECT_EQ(values.mid(0, 9), (QStringList{"-300 ", "-200 ", "-100 ", "0 ", "100 ", "200 ", "300 ", "400 ", "500 "}));
  EXPECT_EQ(values.value(9), u"1/1000");
  const QStringList up = vertical(doc(), 1);
  EXPECT_EQ(up.mid(up.indexOf(u"測　点"_qs), 4), (QStringList{u"測　点"_qs, u"距　離"_qs, u"累加土量"_qs, "1/10000"}));
  const IMcvPageGeom g = IMcv_Geometry(IMcvStyle(), McvScale(), ros.IDO_PRN.PLOTTYPE, 2);
  // At the zero level: the zero line and its two frame marks only.
  EXPECT_EQ(levelLines(1, g.IMcvZeroY).size(), 3u);
  // At -100: the short tick and two frame marks.
  EXPECT_EQ(levelLines(1, g.IMcvZeroY + 10).size(), 3u);
  // The plot frame reaches down over the shifted plot area.
  EXPECT_EQ(count(1, [&](const PageItem& it) {
              return it.kind == PageItem::Box && std::abs(it.y1 - MmToTwip(200)) < 1 && std::abs(it.y2 - MmToTwip(15)) < 1;
            }),
            1);

  imcv({{"PHEIGHT", "95"}, {"GAGEON", "0"}});
  confirm(1000, 10000, 100, 500, -300);
  IMcv_Prn(1, 2, {});
  EXPECT_FALSE(vertical(doc(), 1).contains(u"1/10000"_qs));
  EXPECT_FALSE(horizontal(doc(), 1).contains(u"1/1000"_qs));
}

TEST_F(IMcvPrnTest, PagesOverlapByOneStationCountedOnce) {
  hill();
  EXPECT_EQ(IMcv_Prn(1, 7, {}), -1);
  ASSERT_EQ(doc().PageCount(), 3);
  EXPECT_EQ(previews, std::vector<double>{3});
  EXPECT_EQ(band(1), (QStringList{"NO.1 0.00 100.0", "NO.2 20.00 200.0", "NO.3 40.00 300.0"}));
  EXPECT_EQ(band(2), (QStringList{"NO.3 40.00 300.0", "NO.4 60.00 400.0", "NO.5 80.00 400.0"}));
  EXPECT_EQ(band(3), (QStringList{"NO.5 80.00 400.0", "NO.6 100.00 300.0", "NO.7 120.00 200.0"}));
  EXPECT_EQ(states.front(), u"001Page");
  EXPECT_EQ(states[2], u"003Page");
  EXPECT_TRUE(states.back().isEmpty());
  // Each station has three ticks and a cross; the restart station is drawn at the page's start.
  const IMcvPageGeom g = IMcv_Geometry(IMcvStyle(), McvScale(), ros.IDO_PRN.PLOTTYPE, 2);
  const auto at = [&](double x) {
    return [x](const PageItem& it) { return it.kind == PageItem::Line && std::abs(it.x1 - MmToTwip(x)) < 1 && it.x1 == it.x2; };
  };
  EXPECT_EQ(count(2, at(g.IMcvStartX)), 3 + 1);
  EXPECT_EQ(count(2, at(g.IMcvStartX + 40)), 3 + 1);

  McvScale().McvOnePage = -1;
  IMcv_Prn(1, 9, {});
  EXPECT_EQ(doc().PageCount(), 1);
  EXPECT_EQ(band(1).size(), 9);
  EXPECT_EQ(band(1).last(), u"NO.9 160.00 0.0");
}

TEST_F(IMcvPrnTest, WasteNetFillAndStationsAtTheSamePlace) {
  stations({{100, 0}, {100, 0}, {0, 0}, {0, 50}});
  ros.SokData[3].TANKYO = QStringLiteral("0");
  ros.SokData[3].ACTION = {ActRec{}, ActRec{-1, ActNetFill, 0, 0, 30, {}}};
  ros.SokData[3].ACTCNT = 1;
  ros.SokData[4].ACTION = {ActRec{}, ActRec{-1, ActWaste, 0, 0, 20, {}}};
  ros.SokData[4].ACTCNT = 1;
  // Average end area: the station at the same place is not drawn, but its net fill counts.
  IMcv_Prn(1, 4, {});
  EXPECT_EQ(band(1), (QStringList{"NO.1 0.00 100.0", "NO.2 20.00 200.0", "NO.4 40.00 160.0"}));
  ros.KEIHOU = 2;
  IMcv_Prn(1, 4, {});
  EXPECT_EQ(band(1), (QStringList{"NO.1 0.00 100.0", "NO.2 20.00 200.0", "NO.3 20.00 230.0", "NO.4 40.00 160.0"}));
}

TEST_F(IMcvPrnTest, MarkersAndTheConnectedLine) {
  hill();
  const auto items = [&](PageItem::Kind kind) {
    return count(1, [kind](const PageItem& it) { return it.kind == kind; });
  };
  ros.IDO_PRN.PLOTTYPE = 0;
  IMcv_Prn(1, 5, {});
  const int baseLines = items(PageItem::Line);
  // Page 1 holds three stations: their dots, crosses, or a line starting with a dot.
  const struct {
    Integer type;
    int circles, extraLines;
  } cases[] = {{0, 3, 0}, {1, 0, 6}, {2, 1, 2}, {7, 3, 0} /* an unknown kind draws dots */};
  for (const auto& c : cases) {
    ros.IDO_PRN.PLOTTYPE = c.type;
    IMcv_Prn(1, 5, {});
    SCOPED_TRACE(c.type);
    ASSERT_EQ(doc().PageCount(), 2);
    EXPECT_EQ(items(PageItem::Circle), c.circles);
    EXPECT_EQ(items(PageItem::Line) - baseLines, c.extraLines);
  }
}

// One haul of 200 m³ from NO.3 to NO.7 (80 m): its average line meets the curve at 250 m³,
// 30 m and 110 m along, and reaches over three pages.
TEST_F(IMcvPrnTest, BalanceLinesCutAtEachPage) {
  hill();
  haul(3, 7, 200);
  ros.IDO_PRN.PLOTTYPE = 2;
  IMcv_Prn(1, 9, {});
  ASSERT_EQ(doc().PageCount(), 4);
  ASSERT_GE(Heikou().HeikoSegCnt, 1);
  const IMcvPageGeom g = IMcv_Geometry(IMcvStyle(), McvScale(), ros.IDO_PRN.PLOTTYPE, 2);
  const double y = g.IMcvZeroY - 25, x0 = g.IMcvStartX;
  const struct {
    int page;
    double x1, x2;
  } pieces[] = {{1, x0 + 30, x0 + 40}, {2, x0, x0 + 40}, {3, x0, x0 + 30}};
  for (const auto& c : pieces) {
    SCOPED_TRACE(c.page);
    const std::vector<PageItem> lines = levelLines(c.page, y);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x1, MmToTwip(c.x1), 1);
    EXPECT_NEAR(lines[0].x2, MmToTwip(c.x2), 1);
    EXPECT_EQ(lines[0].penStyle, 1); // HEIKO1DS
    const QStringList texts = horizontal(doc(), c.page);
    EXPECT_TRUE(texts.contains(u"200.0"_qs));
    EXPECT_TRUE(texts.contains(u"80.00"_qs));
  }
  EXPECT_TRUE(levelLines(4, y).empty());
  EXPECT_FALSE(horizontal(doc(), 4).contains(u"80.00"_qs));

  // Rendered, page 2 shows the dashed line between its stations and nothing above the curve.
  const QImage image = RenderPageImage(doc(), 2, 100);
  const auto px = [](double mm) { return int(std::lround(mm * 100 / 25.4)); };
  int dark = 0;
  for (int x = px(x0 + 1); x < px(x0 + 39); ++x) {
    int lum = 255;
    for (int r = px(y) - 1; r <= px(y) + 1; ++r) lum = std::min(lum, qGray(image.pixel(x, r)));
    dark += lum < 230 ? 1 : 0;
  }
  EXPECT_GT(dark, 20);
  EXPECT_LT(dark, px(38)); // dashed, not solid
  EXPECT_EQ(qGray(image.pixel(px(x0 + 20), px(g.IMcvZeroY - 45))), 255);

  // Dots or crosses at the ends instead of the line; the texts stay.
  ros.IDO_PRN.PLOTTYPE = 0;
  IMcv_Prn(1, 9, {});
  EXPECT_TRUE(levelLines(1, y).empty());
  EXPECT_EQ(count(1, [&](const PageItem& it) {
              return it.kind == PageItem::Circle && std::abs(it.y1 - MmToTwip(y)) < 1;
            }),
            4); // a dot of 0.1 mm and one of 0 at each end
  EXPECT_TRUE(horizontal(doc(), 1).contains(u"200.0"_qs));
}

TEST_F(IMcvPrnTest, LineSearchAndStyles) {
  hill();
  BalanceCurve curve;
  curve.first = 1;
  curve.last = 9;
  const double vol[] = {100, 200, 300, 400, 400, 300, 200, 100, 0};
  for (int i = 0; i < 9; ++i) {
    curve.dist.push_back(20.0 * i);
    curve.vol.push_back(vol[i]);
  }
  HeikouData d;
  HeikoSegRec seg;
  seg.SOK_LOW = 3;
  seg.SOK_HIGH = 7;
  seg.KYORI = 80;
  seg.ADDKYORI = 20;
  seg.HAULCNT = 2;
  seg.HAUL = {HeikoItemRec{}, HeikoItemRec{3, 7, 80, 150}, HeikoItemRec{4, 7, 60, 50}};
  d.HeikoSeg.push_back(seg);
  seg.ADDKYORI = 0; // no maximum line
  d.HeikoSeg.push_back(seg);
  d.HeikoSegCnt = 2;
  const std::vector<IMcvLineRec> lines = IMcv_LinePrep(curve, d, 1, 3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].STYLE, 2);
  EXPECT_EQ(lines[1].STYLE, 2);
  EXPECT_EQ(lines[2].STYLE, -4);
  EXPECT_EQ(lines[0].VOLUME, 200);
  EXPECT_EQ(lines[0].LENGTH, 80);
  EXPECT_EQ(lines[2].LENGTH, 100);
  EXPECT_NEAR(lines[0].LEVEL, 250, 1);
  EXPECT_NEAR(lines[0].XEND - lines[0].XSTART, 80, 0.5);
  EXPECT_EQ(lines[0].PTSTART, 3);
  EXPECT_EQ(lines[0].PTEND, 6);
  // The maximum line is longer, so it lies lower on the hill.
  EXPECT_LT(lines[2].LEVEL, lines[0].LEVEL);

  // Style 5 leaves the line out, the texts of an average line stay; a maximum line has none.
  ros.IDO_PRN.PLOTTYPE = 2;
  confirm(1000, 10000, 100, 400, 0, true);
  Heikou() = d;
  PrevVp().Action(PrintControl::ActStartDoc);
  std::vector<IMcvLineRec> styled = lines;
  styled[0].STYLE = 6;
  styled[1].LENGTH = 0; // never drawn
  const IMcvPageGeom g = IMcv_Geometry(IMcvStyle(), McvScale(), ros.IDO_PRN.PLOTTYPE, 2);
  IMcv_DrawLines(styled, curve, 1, 9, ros, IMcvStyle(), g);
  const auto lineStyles = [&] {
    std::vector<int> out;
    for (const PageItem& it : doc().pages[0])
      if (it.kind == PageItem::Line) out.push_back(it.penStyle);
    return out;
  };
  EXPECT_EQ(lineStyles(), (std::vector<int>{5, 3}));
  EXPECT_EQ(horizontal(doc(), 1), (QStringList{"200.0", "80.00"}));
  EXPECT_EQ(PrevVp().PenStyle, 0);
}

TEST_F(IMcvPrnTest, TheBalanceLineTableIsOffered) {
  hill();
  haul(3, 7, 200);
  const QString offer = u"引き続き、平衡線計算表を出力します\n"_qs;
  const struct {
    Integer mvcalon;
    bool ok;
    size_t previews; // the curve's, then the table's
  } cases[] = {{0, true, 1}, {-1, false, 1}, {-1, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mvcalon * 10 + c.ok);
    ros.IMACV_PRN.MVCALON = c.mvcalon;
    previews.clear();
    dialogs.messages.clear();
    dialogs.answers = {c.ok ? MsgAnswer::Ok : MsgAnswer::Cancel};
    IMcv_Prn(1, 9, {});
    EXPECT_EQ(messageTexts(), c.mvcalon ? QStringList{offer} : QStringList{});
    if (c.mvcalon) {
      EXPECT_EQ(dialogs.messages[0].caption, u"平衡線計算表出力"_qs);
    }
    ASSERT_EQ(previews.size(), c.previews);
    EXPECT_EQ(previews[0], 4);
  }
  // No hauls in the range: no areas, no offer.
  dialogs.messages.clear();
  IMcv_Prn(8, 9, {});
  EXPECT_FALSE(messageTexts().contains(offer));
}

TEST_F(IMcvPrnTest, AnIntervalLongerThanThePageIsRefused) {
  stations({{0, 0}, {0, 0}, {0, 0}});
  ros.SokData[3].TANKYO = QStringLiteral("60");
  EXPECT_EQ(IMcv_Prn(1, 3, {}), -1);
  EXPECT_TRUE(previews.empty());
  EXPECT_EQ(messageTexts(), QStringList{u"測点 NO.3 までの距離がこの縮尺では１頁に収まりません"_qs});
}

TEST_F(IMcvPrnTest, CancelDiscardsTheDocumentAndStillOffersTheTable) {
  hill();
  haul(3, 7, 200);
  ros.IMACV_PRN.MVCALON = -1;
  Prog().PrnDest = QStringLiteral("PRN");
  FakePrinters printers;
  printers.names = {"Office"};
  printers.defaultName = "Office";
  dialogs.answers = {MsgAnswer::Cancel};
  PrintOut().ExitPrintOut = -1;
  EXPECT_EQ(IMcv_Prn(1, 9, {}), -1);
  EXPECT_TRUE(printers.jobs.empty());
  EXPECT_TRUE(states.back().isEmpty());
  EXPECT_EQ(messageTexts(), QStringList{u"引き続き、平衡線計算表を出力します\n"_qs});
  PrintOut().ExitPrintOut = 0;
  dialogs.answers = {MsgAnswer::Ok};
  IMcv_Prn(1, 9, {});
  ASSERT_EQ(printers.jobs.size(), 2u); // the curve, then the table
  EXPECT_EQ(printers.jobs[0].pages, 4);
}

namespace {

struct Plotters : FakePrinters {
  QString MakeAndModel(const QString&) const override { return {}; }
};

} // namespace

// The table of a plotter run goes to the plotter as well; the device is given back after it.
TEST_F(IMcvPrnTest, PlotterRunPrintsTheTableOnThePlotter) {
  hill();
  haul(3, 7, 200);
  ros.IMACV_PRN.MVCALON = -1;
  Prog().PrnDest = QStringLiteral("PRN");
  Prog().UsePlotter = -1;
  Prog().PlotterName = QStringLiteral("HP DesignJet");
  Plotters printers;
  printers.names = {"Office", "HP DesignJet"};
  printers.defaultName = "Office";
  printers.sizes = {QPageSize(QPageSize::A1), QPageSize(QPageSize::A3)};
  dialogs.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
  IMcv_Prn(1, 9, {});
  ASSERT_EQ(printers.jobs.size(), 2u);
  EXPECT_EQ(printers.jobs[0].printer, u"HP DesignJet");
  EXPECT_EQ(printers.jobs[1].printer, u"HP DesignJet");
  EXPECT_EQ(PrevVp().Device(), u"Office");
}

// The installed style and print settings on a printer that loses a quarter inch at every
// edge: every line and text of every page, balance blocks included, stays on the printable
// page.
TEST_F(IMcvPrnTest, TheInstalledSettingsKeepThePagesOnThePrintablePage) {
  imcv({});
  confirm(1000, 10000, 100, 400, -100);
  hill();
  haul(1, 2, 186.5);
  haul(3, 7, 200);
  QuarterInchPrinter printer;
  for (const RosData& din : InstalledConditions()) {
    ros.IMACV_PRN = din.IMACV_PRN;
    ros.IMACV_PRN.PFILE = QStringLiteral("test.qxp");
    ASSERT_EQ(IMcv_Prn(1, 9, {}), -1);
    ASSERT_GE(doc().PageCount(), 1);
    for (int page = 1; page <= doc().PageCount(); ++page)
      EXPECT_EQ(ItemsOutside(doc(), page, PrevVp().PrintableRect()), "") << "page " << page;
  }
}

class IMcvDxfTest : public IMcvPrnTest {
protected:
  IMcvDxfTest() {
    Prog().PrnDest = QStringLiteral("DXF");
    confirm(1000, 10000, 100, 400, -100);
  }
  QString dir = makeTempDir();
};

TEST_F(IMcvDxfTest, OneFilePerPageReadBackWithEzdxf) {
  hill();
  haul(3, 7, 200);
  ros.IDO_PRN.PLOTTYPE = 2;
  ros.IMACV_PRN.MVCALON = -1;
  dialogs.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
  SetLineStyle(5); // left by an earlier sheet
  const QString file = dir + QStringLiteral("/im.DXF");
  EXPECT_EQ(IMcv_Pages(1, 7), 3); // the files the save question looks for
  EXPECT_EQ(IMcv_Prn(1, 7, file), -1);
  const QStringList files{file, dir + QStringLiteral("/im_2.dxf"), dir + QStringLiteral("/im_3.dxf")};
  for (const QString& f : files) ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
  EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/im_4.dxf")));
  // The table is previewed, then the DXF output is praised; PrnDest is DXF again.
  EXPECT_EQ(messageTexts(), (QStringList{u"引き続き、平衡線計算表を出力します\n"_qs,
                                         u"ＤＸＦ出力が正常に行われました\nファイル名は "_qs + file + u" です"_qs}));
  EXPECT_EQ(previews.size(), 1u);
  EXPECT_EQ(Prog().PrnDest, u"DXF");
  EXPECT_EQ(PrintOut().Explor_Folder, file);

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
      if (texts.back() == u"     測　点"_qs) caption = t.toObject();
    }
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_EQ(caption.value("rotation").toDouble(), 90);
    // The band's head: x = TTMAR + SLDTOP + MIDL1 / 2, its lower edge 275 turned over the paper
    // (DxfOriginY = 297 - (240 + 20 + 15)).
    EXPECT_DOUBLE_EQ(caption.value("x").toDouble(), 30 + 0 + 15);
    EXPECT_DOUBLE_EQ(caption.value("y").toDouble(), 297 - 275 - 22);
    EXPECT_TRUE(texts.contains(u"        0 "_qs));
    EXPECT_TRUE(texts.contains(u"     -100 "_qs));
    EXPECT_TRUE(texts.contains(QStringLiteral("NO.%1").arg(1 + 2 * i)));
    // The balance line's texts on every page it reaches.
    EXPECT_TRUE(texts.contains(u"200.0"_qs));
    EXPECT_TRUE(texts.contains(u"80.00"_qs));
  }
}

TEST_F(IMcvDxfTest, AFileThatCannotBeWrittenIsReportedNotPraised) {
  hill();
  haul(3, 7, 200);
  IMcv_Prn(1, 3, dir + QStringLiteral("/missing/im.DXF"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"ファイルに書き込めません。\n"_qs + dir + u"/missing/im.DXF\n保存先のフォルダが見つかりません"_qs);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(states.back().isEmpty());
  // A later page that cannot be opened stops the run with its report as well.
  dialogs.messages.clear();
  ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("im_2.dxf")));
  IMcv_Prn(1, 7, dir + QStringLiteral("/im.DXF"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"ファイルに書き込めません。\n"_qs + dir + u"/im_2.dxf\n同じ名前のフォルダがあります"_qs);
}

// Net fills of 1e308 at stations 2 and 3 take the curve beyond any number from station 2 on
// (1e308 m³ is no distance on the page): no page file is written, the message names the
// station and no success is reported.
TEST_F(IMcvDxfTest, ACurveBeyondAnyNumberWritesNoFile) {
  stations({{0, 0}, {0, 0}, {0, 0}});
  for (Long s : {2, 3}) {
    SokRec& rec = ros.SokData[size_t(s)];
    rec.ACTION = {ActRec{}, ActRec{0, ActNetFill, 0, 0, 1e308, {}}};
    rec.ACTCNT = 1;
  }
  const QString file = dir + QStringLiteral("/im.DXF");
  EXPECT_EQ(IMcv_Prn(1, 3, file), -1);
  EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
  const QStringList texts = messageTexts();
  EXPECT_TRUE(texts.contains(u"オーバーフローしました。\nNO.2"_qs)) << texts.join(u'|').toStdString();
  for (const QString& t : texts) EXPECT_FALSE(t.startsWith(u"ＤＸＦ出力が正常に行われました"_qs));
  EXPECT_NE(PrintOut().Explor_Folder, file);
}

// Hauls past the range of a double, to the preview and the printer with the balance-line
// table: the run is refused before its first page with one box, naming the row's caption of
// the blocks beside the curve, or the haul's row of the table that would follow; a haul of
// 1e39 m³ (beyond single precision, as the table keeps it) is refused by the table alone.
TEST_F(IMcvPrnTest, HaulsBeyondAnyNumberAreRefusedNamingTheirPlace) {
  const QString overflow = u"オーバーフローしました。\n"_qs;
  const struct {
    std::vector<std::tuple<Long, Long, double>> hauls;
    QString place;
  } cases[] = {
      {{{3, 7, 1e308}, {2, 8, 1e308}}, u"平均距離 L="_qs},
      {{{3, 7, 1e39}}, u"NO.3→NO.7"_qs},
  };
  ros.IMACV_PRN.MVCALON = -1;
  dialogs.defaultAnswer = MsgAnswer::Ok;
  FakePrinters printers;
  printers.names = {"Office"};
  printers.defaultName = "Office";
  for (const auto& c : cases) {
    for (const char* dest : {"DSP", "PRN"}) {
      SCOPED_TRACE(c.place.toStdString() + " " + dest);
      Prog().PrnDest = QString::fromLatin1(dest);
      ros.SokData.resize(1);
      Heikou() = {};
      hill();
      for (const auto& [from, to, ryo] : c.hauls) haul(from, to, ryo);
      dialogs.messages.clear();
      previews.clear();
      EXPECT_EQ(IMcv_Prn(1, 9, {}), -1);
      EXPECT_EQ(messageTexts(), QStringList{overflow + c.place});
      EXPECT_TRUE(previews.empty());
      EXPECT_TRUE(printers.jobs.empty());
      EXPECT_TRUE(states.back().isEmpty());
    }
  }
}

// The same refusal to DXF over the page files of an earlier run: one box, and every page file
// stays as it was. Without the table the pages are written.
TEST_F(IMcvDxfTest, ATableBeyondAnyNumberRefusesBeforeTheFirstPage) {
  hill();
  haul(3, 7, 1e39);
  ros.IMACV_PRN.MVCALON = -1;
  dialogs.defaultAnswer = MsgAnswer::Ok;
  const QString file = dir + QStringLiteral("/im.DXF");
  ASSERT_EQ(IMcv_Pages(1, 9), 4);
  QStringList pages;
  for (Long page = 1; page <= 4; ++page) {
    pages << DxfPageFileName(file, page);
    writeBytes(pages.back(), "earlier page " + QByteArray::number(page));
  }
  EXPECT_EQ(IMcv_Prn(1, 9, file), -1);
  EXPECT_EQ(messageTexts(), QStringList{u"オーバーフローしました。\nNO.3→NO.7"_qs});
  for (Long page = 1; page <= 4; ++page)
    EXPECT_EQ(readBytes(pages[page - 1]), "earlier page " + QByteArray::number(page));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 4);
  EXPECT_TRUE(states.back().isEmpty());
  EXPECT_NE(PrintOut().Explor_Folder, file);

  ros.IMACV_PRN.MVCALON = 0;
  dialogs.messages.clear();
  EXPECT_EQ(IMcv_Prn(1, 9, file), -1);
  EXPECT_EQ(messageTexts(), QStringList{u"ＤＸＦ出力が正常に行われました\nファイル名は "_qs + file + u" です"_qs});
  for (const QString& page : pages) EXPECT_TRUE(readBytes(page).contains("EOF")) << page.toStdString();
}
