#include "../McvFixture.h"

#include "output/PageRender.h"
#include "sheets/masscurve/ui/frmSetPlot.h"
#include "support/PointerProbe.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The dialog's worked example: maximum 12345.6, minimum -2345.0, DORKETA 1, a range of
// 1500 m, usable length 1000 mm and usable height 250 mm; sixteen stations 100 m apart.
class SetPlotTest : public McvFixture {
protected:
  SetPlotTest() {
    for (int i = 1; i <= 16; ++i) no(i, i == 1 ? QString() : QStringLiteral("100"), i * 700.0 - 2345);
    style({{"PHEIGHT", "1045"}, {"PWIDTH", "270"}, {"PAPERNAME", "a4"}});
    EXPECT_EQ(McvReadParam(Prog().Scrdir + QStringLiteral("/test.qxp")), -1);
    McvDerive(McvStyleValues());
  }
  // A new run: the accumulation's figures, then the dialog loaded.
  std::unique_ptr<frmSetPlot> load(const QString& pap = QStringLiteral("MCV")) {
    Mcv().McvMax = 12345.6;
    Mcv().McvMin = -2345.0;
    Mcv().McvKyoriSum = 1500;
    auto d = std::make_unique<frmSetPlot>(nullptr, 1, 16, pap);
    d->Form_Load();
    return d;
  }
  static QString box(const frmSetPlot& d, int i) { return d.txtSetPlot[size_t(i)]->text(); }
  static QString value(const frmSetPlot& d, int i) { return d.lblDatPlot[size_t(i)]->text(); }
};

} // namespace

TEST_F(SetPlotTest, LoadingFillsTheWorkedExample) {
  auto d = load();
  EXPECT_EQ(d->windowTitle(), u"ﾏｽｶｰﾌﾞ出力の設定");
  EXPECT_EQ(box(*d, 2), u"10000");
  EXPECT_EQ(value(*d, 0), u"12345.6");
  EXPECT_EQ(value(*d, 1), u"-2345.0");
  EXPECT_EQ(value(*d, 2), u"1500.00");
  EXPECT_EQ(value(*d, 3), u"1500");
  EXPECT_EQ(value(*d, 4), u"120001");
  EXPECT_EQ(box(*d, 0), u"20000.0");
  EXPECT_EQ(box(*d, 1), u"-10000.0");
  EXPECT_EQ(box(*d, 3), u"1500");
  EXPECT_EQ(box(*d, 4), u"120001");
  EXPECT_EQ(d->DHeight, 1000);
  EXPECT_EQ(d->DWidth, 250);
  EXPECT_FALSE(d->chkMvCalcOn->isVisibleTo(d.get()));
  EXPECT_TRUE(dialogs.messages.empty());
  // "a4" selects the preview's paper; a trailing blank would not.
  EXPECT_NEAR(d->pic.PageWidth(), MmToTwip(297), 5);
  EXPECT_NEAR(d->pic.PageHeight(), MmToTwip(210), 5);
}

TEST_F(SetPlotTest, LeavingTheIntervalRecomputesTheSmallestVerticalScale) {
  auto d = load();
  d->txtSetPlot[2]->setText(QStringLiteral("7000"));
  d->txtSetPlot_LostFocus(2);
  EXPECT_EQ(value(*d, 4), u"140001");
  EXPECT_EQ(McvScale().McvScaleTop, 21000);
  EXPECT_EQ(McvScale().McvScaleBottom, -14000);
  d->txtSetPlot[4]->setText(QStringLiteral("5"));
  d->txtSetPlot_LostFocus(4);
  EXPECT_EQ(value(*d, 4), u"140001");
  d->txtSetPlot[2]->setText(QStringLiteral("x"));
  d->txtSetPlot_LostFocus(2);
  EXPECT_TRUE(value(*d, 4).isEmpty());
}

// OK tests the boxes in order; the first that fails says why and the dialog stays.
TEST_F(SetPlotTest, OkChecksEachBox) {
  struct Case {
    int box;
    const char* text;
    QStringList messages;
  } cases[] = {
      {0, "12345.6", {}},
      {0, "12345.5", {"入力に誤りがあります"}},
      {1, "-2345", {}},
      {1, "-2344", {"入力に誤りがあります"}},
      {2, "abc", {"入力に誤りがあります"}},
      {2, "0", {"０や負の値は設定できません"}},
      {2, "-5", {"０や負の値は設定できません"}},
      {2, "0.01", {"目盛りピッチが小さ過ぎます"}}, // the limits would need over 32767 ticks
      {3, "0", {"測点数がこの縮尺では１頁に収まりません"}},
      {4, "100000", {"入力に誤りがあります"}},
      {4, "20000", {"入力に誤りがあります", "土量がこの縮尺では１頁に収まりません"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.box) + " " + c.text);
    auto d = load();
    dialogs.messages.clear();
    McvScale().McvDlgOK = 0;
    d->txtSetPlot[size_t(c.box)]->setText(QString::fromUtf8(c.text));
    d->cmdSetPlot_Click(0);
    EXPECT_EQ(messageTexts(), c.messages);
    EXPECT_EQ(McvScale().McvDlgOK, c.messages.isEmpty() ? -1 : 0);
    for (const MsgRequest& m : dialogs.messages) EXPECT_EQ(m.caption, u"ﾏｽｶｰﾌﾞ出力の設定");
  }
}

TEST_F(SetPlotTest, OkStoresTheScale) {
  auto d = load();
  d->txtSetPlot[2]->setText(QStringLiteral("0"));
  d->cmdSetPlot_Click(0);
  // The boxes before the failing one are stored.
  EXPECT_EQ(Mcv().McvMax, 20000);
  EXPECT_EQ(Mcv().McvMin, -10000);
  d->txtSetPlot[2]->setText(QStringLiteral("5000"));
  d->txtSetPlot[3]->setText(QStringLiteral("1499"));
  d->txtSetPlot[4]->setText(QStringLiteral("150000"));
  d->cmdSetPlot_Click(0);
  const McvScaleState& sc = McvScale();
  EXPECT_EQ(sc.McvDlgOK, -1);
  EXPECT_EQ(sc.McvPitch, 5000);
  EXPECT_EQ(sc.McvScaleTop, 20000);
  EXPECT_EQ(sc.McvScaleBottom, -10000);
  EXPECT_EQ(sc.McvXScale, 1499);
  EXPECT_EQ(sc.McvYScale, 150000);
  EXPECT_EQ(sc.McvOnePage, 0);
  d->txtSetPlot[3]->setText(QStringLiteral("1500"));
  d->cmdSetPlot_Click(0);
  EXPECT_EQ(sc.McvOnePage, -1);
  // Cancel and the close box both end the run.
  d->cmdSetPlot_Click(1);
  EXPECT_EQ(sc.McvDlgOK, 0);
  d->show();
  McvScale().McvDlgOK = -1;
  d->close();
  EXPECT_EQ(sc.McvDlgOK, 0);
  EXPECT_FALSE(d->isVisible());
}

TEST_F(SetPlotTest, DoubleClickCopiesTheProposedScales) {
  auto d = load();
  d->txtSetPlot[3]->setText(QStringLiteral("9"));
  d->txtSetPlot[0]->setText(QStringLiteral("9"));
  d->lblDatPlot_DblClick(3);
  d->lblDatPlot_DblClick(0);
  EXPECT_EQ(box(*d, 3), u"1500");
  EXPECT_EQ(box(*d, 0), u"9");
}

TEST_F(SetPlotTest, PreviewPagesThroughTheTypedEntries) {
  auto d = load();
  d->txtSetPlot[3]->setText(QStringLiteral("500")); // 200 mm a station: six on a page
  d->cmdRev_Click(0);
  EXPECT_EQ(d->PageCount(), 3);
  EXPECT_EQ(d->Prev_Pg, 1);
  d->cmdRev_Click(1);
  EXPECT_EQ(d->Prev_Pg, 1);
  d->cmdRev_Click(2);
  d->cmdRev_Click(2);
  EXPECT_EQ(d->Prev_Pg, 3);
  d->cmdRev_Click(2);
  EXPECT_EQ(d->Prev_Pg, 3);
  EXPECT_EQ(d->lblRev->text(), u"3");
  // Page 3 holds stations 11 to 16: six crosses of two lines with three ticks each.
  int lines = 0;
  for (const PageItem& it : d->pic.Doc().pages.at(0)) lines += it.kind == PageItem::Line;
  EXPECT_GE(lines, 6 * 5);
  const QImage image = RenderPageImage(d->pic.Doc(), 1, 30);
  bool inked = false;
  for (int y = 0; y < image.height() && !inked; ++y)
    for (int x = 0; x < image.width() && !inked; ++x) inked = image.pixelColor(x, y) != Qt::white;
  EXPECT_TRUE(inked);
  // The preview's limits now take part in OK's test of the interval.
  d->txtSetPlot[2]->setText(QStringLiteral("500"));
  d->cmdSetPlot_Click(0);
  EXPECT_EQ(messageTexts(), QStringList{u"目盛りピッチが小さ過ぎます"_qs});
  // Focusing a box returns the preview to page 1.
  d->txtSetPlot_GotFocus(1);
  EXPECT_EQ(d->Prev_Pg, 1);
}

// Entries without a geometry draw nothing and the walk ends.
TEST_F(SetPlotTest, PreviewOfUnusableEntriesEnds) {
  auto d = load();
  for (const auto& [i, text] : {std::pair{2, "0"}, {2, "-100"}, {2, ""}, {3, "0"}, {4, "-1"}, {2, "0.001"}}) {
    SCOPED_TRACE(text);
    auto fresh = load();
    fresh->txtSetPlot[size_t(i)]->setText(QString::fromUtf8(text));
    fresh->cmdRev_Click(0);
    EXPECT_EQ(fresh->PageCount(), 0);
    EXPECT_TRUE(fresh->pic.Doc().pages.at(0).empty());
  }
  // A station too far for the page is named once.
  d->txtSetPlot[3]->setText(QStringLiteral("50"));
  d->cmdRev_Click(0);
  EXPECT_EQ(messageTexts(), QStringList{u"測点 NO.2 までの距離がこの縮尺では１頁に収まりません"_qs});
}

TEST_F(SetPlotTest, MovementModeTakesTheProvider) {
  Prog().ModeCode = QStringLiteral("IDO");
  ros.IMACV_PRN.PFILE = QStringLiteral("test.qxp");
  ros.IMACV_PRN.MVCALON = 1;
  Prog().PrnSokSt = 1;
  Prog().PrnSokEd = 16;
  IdoMcv().Balances = [](Long first, Long last) { // a surplus of 10 at every station
    std::vector<double> drawn;
    for (Long i = first; i <= last; ++i) drawn.push_back(10.0 * double(i - first + 1));
    return drawn;
  };
  IdoMcv().UsableLength = [] { return 500.0; };
  IdoMcv().UsableHeight = [] { return 100.0; };
  Long previewedPage = 0;
  IdoMcv().IdoMcvPrev = [&](PrintControl&, const McvStyle&, Long first, Long last, Long page, const McvPrevInput&) {
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 16);
    previewedPage = page;
    McvPrevPages p;
    p.pageCount = 2;
    p.pageCounter = page == 99999 ? 3 : page + 1;
    return p;
  };
  auto d = load(QStringLiteral("IDO_MCV"));
  EXPECT_EQ(value(*d, 0), u"160.0");
  EXPECT_EQ(value(*d, 1), u"0.0"); // all surpluses
  EXPECT_EQ(value(*d, 2), u"1500.00");
  EXPECT_EQ(value(*d, 3), u"3000"); // 1500 m over 500 mm
  EXPECT_EQ(box(*d, 2), u"100");
  EXPECT_EQ(value(*d, 4), u"2001"); // 200 m3 over 100 mm
  EXPECT_TRUE(d->chkMvCalcOn->isVisibleTo(d.get()));
  EXPECT_TRUE(d->chkMvCalcOn->isChecked());
  d->cmdRev_Click(2);
  EXPECT_EQ(previewedPage, 2);
  EXPECT_EQ(d->Prev_Pg, 2);
  d->chkMvCalcOn->setChecked(false);
  d->cmdSetPlot_Click(0);
  EXPECT_EQ(McvScale().McvDlgOK, -1);
  EXPECT_EQ(ros.IMACV_PRN.MVCALON, 0);
}

TEST_F(SetPlotTest, StyleProblemsAreReportedAndTheDialogStillOpens) {
  const QString path = style({{"CALCNO", "<none>"}, {"PAPERNAME", "A4 "}});
  auto d = load();
  EXPECT_EQ(messageTexts(), QStringList{u"パラメータファイル "_qs + path + u" に誤りがあります"_qs});
  EXPECT_NEAR(d->pic.PageWidth(), MmToTwip(420), 5); // "A4 " is no paper name: A3 stays
  dialogs.messages.clear();
  ros.MCV_PRN.PFILE = QStringLiteral("gone.qxp");
  auto e = load();
  EXPECT_EQ(messageTexts(), QStringList{u"パラメータファイル読み込み時に異常が発生しました"_qs});
}

TEST_F(SetPlotTest, TheRunsDialogWaitsWithTheNormalPointer) {
  Mcv().McvMax = 12345.6;
  Mcv().McvMin = -2345.0;
  Mcv().McvKyoriSum = 1500;
  SetPlot_Install();
  clearPointer();
  QApplication::setOverrideCursor(Qt::WaitCursor); // the run's hourglass
  PointerProbe probe;
  SetPlotHook().Show(1, 16, QStringLiteral("MCV"));
  SetPlotHook().Unload();
  ASSERT_EQ(probe.seen.size(), 1u);
  EXPECT_TRUE(probe.seen[0].empty());
  EXPECT_EQ(pointerStack(), std::vector<Qt::CursorShape>{Qt::WaitCursor});
  EXPECT_EQ(McvScale().McvDlgOK, 0);
  clearPointer();
}

// A range whose cumulative volume or distance passes the range of a double: the dialog never
// opens, the box names the station where the cumulative volume first is not a number (the
// running balance in movement mode), or the distance's caption, and the run ends.
TEST_F(SetPlotTest, FiguresPastTheRangeAreRefusedBeforeTheDialogOpens) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const auto fromStation = [](Long s, double v) {
    for (Long i = s; i <= 16; ++i) Mcv().McvRuiVol[size_t(i)] = v;
  };
  const auto movement = [this](Long s) {
    Prog().ModeCode = QStringLiteral("IDO");
    ros.IMACV_PRN.PFILE = QStringLiteral("test.qxp");
    Prog().PrnSokSt = 1;
    Prog().PrnSokEd = 16;
    IdoMcv().Balances = [s](Long first, Long last) { // the balance passes the range at s
      std::vector<double> drawn;
      for (Long i = first; i <= last; ++i) drawn.push_back(i < s ? 10.0 : std::numeric_limits<double>::infinity());
      return drawn;
    };
  };
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* pap;
    QString place;
  } cases[] = {
      {"maximum", [&] { fromStation(5, inf), Mcv().McvMax = inf; }, "MCV", u"NO.5"_qs},
      {"minimum", [&] { fromStation(7, -inf), Mcv().McvMin = -inf; }, "MCV", u"NO.7"_qs},
      {"not a number", [&] { fromStation(9, std::nan("")), Mcv().McvMin = std::nan(""); }, "MCV", u"NO.9"_qs},
      {"distance", [] { Mcv().McvKyoriSum = inf; }, "MCV", u"距離合計"_qs},
      {"movement", [&] { movement(4); }, "IDO_MCV", u"NO.4"_qs},
  };
  SetPlot_Install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prog().ModeCode = QStringLiteral("DOR");
    Mcv().McvMax = 12345.6;
    Mcv().McvMin = -2345.0;
    Mcv().McvKyoriSum = 1500;
    fromStation(1, 100);
    c.set();
    dialogs.messages.clear();
    McvScale().McvDlgOK = 0;
    PointerProbe probe; // closes a dialog that opens
    SetPlotHook().Show(1, 16, QString::fromUtf8(c.pap));
    SetPlotHook().Unload();
    EXPECT_TRUE(probe.seen.empty());
    EXPECT_EQ(messageTexts(), QStringList{u"オーバーフローしました。\n"_qs + c.place});
    EXPECT_EQ(McvScale().McvDlgOK, 0);
  }
}
