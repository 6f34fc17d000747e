#include "output/MarginRoom.h"

#include "output/FakePrinters.h"
#include "output/PageRender.h"
#include "output/PrnLayer.h"
#include "route/common/ScriptedDialogs.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr double kMm = 1440 / 25.4; // twips

class MarginRoomTest : public ::testing::Test {
protected:
  void SetUp() override {
    Prog().PrnDest = QStringLiteral("DSP");
    Prn() = PrnState{};
    printers.names = {QStringLiteral("Office")};
    printers.defaultName = printers.names[0];
    printers.margins = QMarginsF(5, 5, 5, 5);
    vp.setPapersize(9); // A4 portrait: 210 x 297 mm, printable 200 x 287 mm from (5, 5)
    vp.Action(PrintControl::ActStartDoc);
    vp.FontName = QStringLiteral("ＭＳ 明朝");
    vp.FontSize = 12;
  }
  // What the items of the document cover, as the tests measure them.
  QRectF covered() const {
    QRectF all;
    for (const Page& page : vp.Doc().pages)
      for (const PageItem& it : page) {
        const QRectF r = PageItemBounds(vp.Doc(), it);
        if (r.isNull()) continue;
        all = all.isNull() ? r : all.united(r);
      }
    return all;
  }

  FakePrinters printers;
  PrintControl vp;
};

} // namespace

// The reach of a document is what its items cover on all its pages, as the tests and the
// printed page see them: texts by their box (turned with the text), lines and boxes with half
// their pen, circles; an empty text and a line of no style cover nothing. A new document
// starts with none.
TEST_F(MarginRoomTest, AReachIsWhatTheItemsOfEveryPageCover) {
  vp.CurrentX = 1000;
  vp.CurrentY = 2000;
  vp.Text(QStringLiteral("土量計算表"));
  vp.PenWidth = 30;
  vp.Drawline(500, 3000, 4000, 3000);
  vp.NewPage();
  vp.DrawCircle(6000, 1500, 200);
  vp.PenStyle = 5;
  vp.DrawRectangle(0, 0, 9000, 9000);
  vp.PenStyle = 0;
  vp.CurrentX = 3000;
  vp.CurrentY = 8000;
  vp.Text(QString());
  vp.TextAngle = 900;
  vp.CurrentX = 2000;
  vp.CurrentY = 6000;
  vp.Text(QStringLiteral("測点番号"));
  EXPECT_EQ(vp.Reach(), covered());
  EXPECT_NEAR(vp.Reach().right(), 6000 + 200 + 15, 1e-9);
  EXPECT_LT(vp.Reach().bottom(), 8000);
  EXPECT_NEAR(vp.Reach().left(), 500 - 15, 1e-9);
  EXPECT_NEAR(vp.Reach().top(), 1500 - 200 - 15, 1e-9);
  vp.Action(PrintControl::ActStartDoc);
  EXPECT_TRUE(vp.Reach().isNull());
}

// A text turned by 90 degrees runs upwards from its anchor, its height to the right: what it
// covers is where it is drawn.
TEST_F(MarginRoomTest, ATurnedTextCoversWhereItIsDrawn) {
  vp.TextAngle = 900;
  vp.FontSize = 40;
  vp.CurrentX = 3000;
  vp.CurrentY = 9000;
  vp.Text(QStringLiteral("測点番号"));
  const QRectF box = PageItemBounds(vp.Doc(), vp.Doc().pages[0][0]);
  const double dpi = 144, px = dpi / 1440;
  const QImage page = RenderPageImage(vp.Doc(), 1, dpi);
  QRect ink;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(QRectF(box.left() * px - 1, box.top() * px - 1, box.width() * px + 2, box.height() * px + 2)
                  .contains(QRectF(ink)))
      << box.left() * px << ',' << box.top() * px << ' ' << box.width() * px << 'x' << box.height() * px << " ink "
      << ink.x() << ',' << ink.y() << ' ' << ink.width() << 'x' << ink.height();
  EXPECT_DOUBLE_EQ(box.bottom(), 9000);
  EXPECT_DOUBLE_EQ(box.left(), 3000);
}

// What the margins push past the printable page: nothing while the drawing stays on it, all it
// reaches past once a margin pushes it over, also the hair a layout may reach past the edge
// without margins (taken as laid out at no margin). Negative margins pull it past the left and top,
// where a drawing that begins on the edge is pulled off by the whole margin. A drawing past the
// page without its margins too does not fit the paper: every side it reaches past, and the paper.
TEST_F(MarginRoomTest, OnlyWhatTheMarginsPushPastThePrintablePageIsAnOverrun) {
  const struct {
    double left, top, right, bottom; // mm from the paper's corner the drawing covers, margins included
    float topMargin, leftMargin;
    double overLeft, overTop, overRight, overBottom; // twips
    bool paper = false; // past the page without margins too: every side it reaches past
  } cases[] = {
      {15, 15, 205, 292, 10, 10, 0, 0, 0, 0},                   // on the edges
      {15, 15, 212, 300, 10, 10, 0, 0, 7 * kMm, 8 * kMm},       // pushed over by less than the margins
      {15, 15, 215, 302, 10, 10, 0, 0, 10 * kMm, 10 * kMm},     // by the whole margins
      {5, 5, 205.2, 292.2, 0, 0, 0, 0, 0, 0},                     // a hair past, as laid out
      {15, 15, 215.2, 302.2, 10, 10, 0, 0, 10.2 * kMm, 10.2 * kMm}, // pushed on past that hair
      {15, 15, 216, 303, 10, 10, 0, 0, 11 * kMm, 11 * kMm, true},
      {0, 0, 216, 303, 0, 0, 5 * kMm, 5 * kMm, 11 * kMm, 11 * kMm, true},
      {5, 5, 100, 100, -3, -2, 0, 0, 0, 0},                     // on the edges
      {3, 4, 100, 100, -5, -5, 2 * kMm, 1 * kMm, 0, 0},         // pulled over by less than the margins
      {-1, -2, 100, 100, -5, -5, 6 * kMm, 7 * kMm, 0, 0, true},
      {-1, -2, 100, 100, 1, 0, 6 * kMm, 7 * kMm, 0, 0, true},
  };
  for (const auto& c : cases) {
    vp.Action(PrintControl::ActStartDoc);
    vp.PenWidth = 3; // a hairline covers 1.5 twips beyond its ends
    vp.Drawline(c.left * kMm + 1.5, c.top * kMm + 1.5, c.right * kMm - 1.5, c.bottom * kMm - 1.5);
    const MarginOverrun over = MarginOverrunOf(vp, c.topMargin, c.leftMargin);
    SCOPED_TRACE(testing::Message() << c.left << ',' << c.top << ' ' << c.right << ',' << c.bottom);
    EXPECT_NEAR(over.left, c.overLeft, 1e-6);
    EXPECT_NEAR(over.top, c.overTop, 1e-6);
    EXPECT_NEAR(over.right, c.overRight, 1e-6);
    EXPECT_NEAR(over.bottom, c.overBottom, 1e-6);
    EXPECT_EQ(over.paper, c.paper);
    EXPECT_EQ(over.any(), c.overLeft > 0 || c.overTop > 0 || c.overRight > 0 || c.overBottom > 0);
  }
}

// The largest margin is named in whole tenths of a millimetre that keep the drawing on the
// page, never below 0: a drawing a hair past the edge without margins takes none. The least is
// named alike, never above 0: a drawing that begins past the top or left edge takes no
// negative margin.
TEST_F(MarginRoomTest, TheLargestMarginIsNamedInTenthsThatFit) {
  EXPECT_DOUBLE_EQ(LargestMargin(30, 17.57 * kMm), 12.4);
  EXPECT_DOUBLE_EQ(LargestMargin(15, 0.04 * kMm), 14.9);
  EXPECT_DOUBLE_EQ(LargestMargin(5, 6 * kMm), 0);
  EXPECT_DOUBLE_EQ(MarginLimit(100 * kMm, 87.66 * kMm), 12.3);
  EXPECT_DOUBLE_EQ(MarginLimit(100 * kMm, 100 * kMm), 0);
  EXPECT_DOUBLE_EQ(MarginLimit(100 * kMm, 100.01 * kMm), 0);
  EXPECT_DOUBLE_EQ(LeastMargin(-20, 7.57 * kMm), -12.4);
  EXPECT_DOUBLE_EQ(LeastMargin(-5, 0.04 * kMm), -4.9);
  EXPECT_DOUBLE_EQ(LeastMargin(-5, 6 * kMm), 0);
  EXPECT_DOUBLE_EQ(MarginLeast(5 * kMm, 15.66 * kMm), -10.6);
  EXPECT_DOUBLE_EQ(MarginLeast(5 * kMm, 5 * kMm), 0);
  EXPECT_DOUBLE_EQ(MarginLeast(5 * kMm, 4 * kMm), 0);
}

// The limits margins lie outside of: above a largest, below a least, the paper whatever the
// margins; a margin typed as its limit is within it.
TEST_F(MarginRoomTest, MarginsOutsideTheirLimitsAreThoseRefused) {
  MarginLimits limits;
  limits.top = 12.3;
  limits.left = 5;
  limits.leastTop = -10.6;
  limits.leastLeft = 0;
  EXPECT_FALSE(MarginsOutside(limits, 12.3f, 0).any());
  EXPECT_FALSE(MarginsOutside(limits, -10.6f, 5).any());
  const MarginLimits out = MarginsOutside(limits, 12.4f, -0.1f);
  EXPECT_EQ(out.top, 12.3);
  EXPECT_EQ(out.leastLeft, 0);
  EXPECT_FALSE(out.left || out.leastTop || out.paper);
  EXPECT_EQ(MarginsOutside(limits, -11, 1).leastTop, -10.6);
  limits.paper = LaidOutPaper{9, "A3、297 x 420 mm 横"};
  EXPECT_TRUE(MarginsOutside(limits, 1, 1).paper);
  EXPECT_FALSE(MarginsOutside({}, -50, 900).any());
}

TEST_F(MarginRoomTest, TheRefusalNamesEachSideWithItsLargestMargin) {
  const auto largest = [](std::optional<double> top, std::optional<double> left) {
    MarginLimits limits;
    limits.top = top;
    limits.left = left;
    return limits;
  };
  EXPECT_EQ(MarginRefusalText(30, 1, largest(12.3, {})),
            "上ﾏｰｼﾞﾝ 30 mm では計算表が用紙の印刷できる範囲に収まりません。\n上ﾏｰｼﾞﾝは 12.3 mm 以下にして下さい。");
  EXPECT_EQ(MarginRefusalText(1, 17.5, largest({}, 0)),
            "左ﾏｰｼﾞﾝ 17.5 mm では計算表が用紙の印刷できる範囲に収まりません。\n左ﾏｰｼﾞﾝは 0 mm 以下にして下さい。");
  EXPECT_EQ(MarginRefusalText(20, 25, largest(7, 5.5)),
            "上ﾏｰｼﾞﾝ 20 mm では計算表が用紙の印刷できる範囲に収まりません。\n上ﾏｰｼﾞﾝは 7 mm 以下にして下さい。\n"
            "左ﾏｰｼﾞﾝ 25 mm では計算表が用紙の印刷できる範囲に収まりません。\n左ﾏｰｼﾞﾝは 5.5 mm 以下にして下さい。");
  MarginLimits least;
  least.leastTop = 0;
  least.leastLeft = -2.5;
  EXPECT_EQ(MarginRefusalText(-5, -20, least),
            "上ﾏｰｼﾞﾝ -5 mm では計算表が用紙の印刷できる範囲に収まりません。\n上ﾏｰｼﾞﾝは 0 mm 以上にして下さい。\n"
            "左ﾏｰｼﾞﾝ -20 mm では計算表が用紙の印刷できる範囲に収まりません。\n左ﾏｰｼﾞﾝは -2.5 mm 以上にして下さい。");
  MarginLimits paper;
  paper.paper = LaidOutPaper{9, "A3、297 x 420 mm 横"};
  paper.top = 3; // the paper is told alone
  EXPECT_EQ(MarginRefusalText(20, 1, paper),
            "用紙 A4、210 x 297 mm では計算表が用紙の印刷できる範囲に収まりません。\n"
            "この計算表は A3、297 x 420 mm 横 の用紙にﾚｲｱｳﾄされています。");
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  MarginRefused({0, MmToTwip(3.05)}, {}, 20, 1);
  MarginRefused({0, 0, 0, MmToTwip(4.96)}, {}, -5, 1);
  MarginRefused(20, 1, paper);
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[0].text,
            "上ﾏｰｼﾞﾝ 20 mm では計算表が用紙の印刷できる範囲に収まりません。\n上ﾏｰｼﾞﾝは 16.9 mm 以下にして下さい。\n"
            "（ﾏｰｼﾞﾝは［計算表設定］の［帳票］で変更できます）");
  EXPECT_EQ(dialogs.messages[1].text,
            "上ﾏｰｼﾞﾝ -5 mm では計算表が用紙の印刷できる範囲に収まりません。\n上ﾏｰｼﾞﾝは 0 mm 以上にして下さい。\n"
            "（ﾏｰｼﾞﾝは［計算表設定］の［帳票］で変更できます）");
  EXPECT_EQ(dialogs.messages[2].text, MarginRefusalText(20, 1, paper) +
                                          "\n（計算表様式と用紙は［計算表設定］の［帳票］で変更できます）");
  for (const MsgRequest& m : dialogs.messages) {
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m.caption, "印刷");
  }
}

// A probe draws on a control of its own, without margins and off DXF, and leaves the print
// layer as it found it: a sheet's margins and scale, its target and a DXF destination.
TEST_F(MarginRoomTest, AProbeMeasuresWithoutMarginsAndLeavesTheLayerAsItWas) {
  PrintControl other;
  Prn().PrnTarget = &other;
  Prn().PrnOffsetX = 20;
  Prn().PrnOffsetY = 30;
  Prn().PrnScaleX = Prn().PrnScaleY = 3;
  Prog().PrnDest = QStringLiteral("DXF");
  const PrnState before = Prn();
  PrintControl probe;
  const QRectF reach = PrnProbe(probe, [] {
    SetScaleMm();
    SetLineWidth(0);
    PrnLine(0, 0, 100, 50);
  });
  EXPECT_NEAR(reach.right(), 100 * 56.7 + 1.5, 1e-9);
  EXPECT_NEAR(reach.bottom(), 50 * 56.7 + 1.5, 1e-9);
  EXPECT_NEAR(reach.left(), -1.5, 1e-9);
  EXPECT_EQ(Prog().PrnDest, "DXF");
  EXPECT_EQ(Prn().PrnTarget, &other);
  EXPECT_EQ(Prn().PrnOffsetX, before.PrnOffsetX);
  EXPECT_EQ(Prn().PrnOffsetY, before.PrnOffsetY);
  EXPECT_EQ(Prn().PrnScaleX, before.PrnScaleX);
  EXPECT_EQ(other.Doc().PageCount(), 0);
}
