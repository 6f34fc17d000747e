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
  // The furthest right and down the items of the document cover, as the tests measure them.
  QPointF covered() const {
    QPointF far;
    for (const Page& page : vp.Doc().pages)
      for (const PageItem& it : page) {
        const QRectF r = PageItemBounds(vp.Doc(), it);
        if (r.isNull()) continue;
        far = {std::max(far.x(), r.right()), std::max(far.y(), r.bottom())};
      }
    return far;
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
  EXPECT_NEAR(vp.Reach().x(), 6000 + 200 + 15, 1e-9);
  EXPECT_LT(vp.Reach().y(), 8000);
  vp.Action(PrintControl::ActStartDoc);
  EXPECT_EQ(vp.Reach(), QPointF());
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

// What the margins push past the printable page: nothing while the drawing stays on it, the
// overrun while the margin alone pushes it over, and nothing when it would reach past without
// the margin too (as its style lays it out).
TEST_F(MarginRoomTest, OnlyWhatTheMarginsPushPastThePrintablePageIsAnOverrun) {
  const struct {
    double right, bottom; // mm from the paper's corner the drawing reaches, margins included
    float top, left;
    double overRight, overBottom; // mm
  } cases[] = {
      {205, 292, 10, 10, 0, 0},       // on the edges
      {212, 300, 10, 10, 7, 8},       // pushed over by less than the margins
      {215, 302, 10, 10, 10, 10},     // by the whole margins
      {216, 303, 10, 10, 0, 0},       // past without margins too
      {216, 303, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    vp.Action(PrintControl::ActStartDoc);
    vp.PenWidth = 3; // a hairline covers 1.5 twips beyond its ends
    vp.Drawline(0, 0, c.right * kMm - 1.5, c.bottom * kMm - 1.5);
    const MarginOverrun over = MarginOverrunOf(vp, c.top, c.left);
    EXPECT_NEAR(over.right, c.overRight * kMm, 1e-6) << c.right;
    EXPECT_NEAR(over.bottom, c.overBottom * kMm, 1e-6) << c.bottom;
    EXPECT_EQ(over.any(), c.overRight > 0 || c.overBottom > 0);
  }
}

// The largest margin is named in whole tenths of a millimetre that keep the drawing on the
// page, never below 0; a drawing past the edge without margins has no limit.
TEST_F(MarginRoomTest, TheLargestMarginIsNamedInTenthsThatFit) {
  EXPECT_DOUBLE_EQ(LargestMargin(30, 17.57 * kMm), 12.4);
  EXPECT_DOUBLE_EQ(LargestMargin(15, 0.04 * kMm), 14.9);
  EXPECT_DOUBLE_EQ(LargestMargin(5, 6 * kMm), 0);
  EXPECT_EQ(MarginLimit(100 * kMm, 87.66 * kMm), std::optional<double>(12.3));
  EXPECT_EQ(MarginLimit(100 * kMm, 100 * kMm), std::optional<double>(0));
  EXPECT_EQ(MarginLimit(100 * kMm, 100.01 * kMm), std::nullopt);
}

TEST_F(MarginRoomTest, TheRefusalNamesEachSideWithItsLargestMargin) {
  EXPECT_EQ(MarginRefusalText(30, 1, {12.3, {}}),
            "上ﾏｰｼﾞﾝ 30 mm では計算表が用紙の印刷できる範囲に収まりません。\n上ﾏｰｼﾞﾝは 12.3 mm 以下にして下さい。");
  EXPECT_EQ(MarginRefusalText(1, 17.5, {{}, 0}),
            "左ﾏｰｼﾞﾝ 17.5 mm では計算表が用紙の印刷できる範囲に収まりません。\n左ﾏｰｼﾞﾝは 0 mm 以下にして下さい。");
  EXPECT_EQ(MarginRefusalText(20, 25, {7, 5.5}),
            "上ﾏｰｼﾞﾝ 20 mm では計算表が用紙の印刷できる範囲に収まりません。\n上ﾏｰｼﾞﾝは 7 mm 以下にして下さい。\n"
            "左ﾏｰｼﾞﾝ 25 mm では計算表が用紙の印刷できる範囲に収まりません。\n左ﾏｰｼﾞﾝは 5.5 mm 以下にして下さい。");
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  MarginRefused({0, MmToTwip(3.05)}, 20, 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "上ﾏｰｼﾞﾝ 20 mm では計算表が用紙の印刷できる範囲に収まりません。\n上ﾏｰｼﾞﾝは 16.9 mm 以下にして下さい。\n"
            "（ﾏｰｼﾞﾝは［計算表設定］の［帳票］で変更できます）");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(dialogs.messages[0].caption, "印刷");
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
  const QPointF reach = PrnProbe(probe, [] {
    SetScaleMm();
    SetLineWidth(0);
    PrnLine(0, 0, 100, 50);
  });
  EXPECT_NEAR(reach.x(), 100 * 56.7 + 1.5, 1e-9);
  EXPECT_NEAR(reach.y(), 50 * 56.7 + 1.5, 1e-9);
  EXPECT_EQ(Prog().PrnDest, "DXF");
  EXPECT_EQ(Prn().PrnTarget, &other);
  EXPECT_EQ(Prn().PrnOffsetX, before.PrnOffsetX);
  EXPECT_EQ(Prn().PrnOffsetY, before.PrnOffsetY);
  EXPECT_EQ(Prn().PrnScaleX, before.PrnScaleX);
  EXPECT_EQ(other.Doc().PageCount(), 0);
}
