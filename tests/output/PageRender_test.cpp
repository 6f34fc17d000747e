/*
 * Renders small recorded pages to images and checks where the ink falls, and checks that fonts
 * resolve and measure as expected. Positions are in twips, 1440 to the inch, so the expected
 * pixels are twips times dpi / 1440. The tests search the pixels for dark ones, with tolerances
 * for glyph shapes and rounding.
 */
#include "output/PageRender.h"

#include "output/PrintControl.h"

#include <QFontInfo>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The bounding box of the non-white pixels.
QRect ink(const QImage& image) {
  // A null rectangle joined with a pixel gives that pixel, so a blank image returns a null box;
  // callers test for that before reading its edges.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 160) box |= QRect(x, y, 1, 1);
  return box;
}

PageDoc smallPage(QSizeF size) {
  PageDoc doc;
  doc.PageSize = size;
  doc.pages.resize(1);
  return doc;
}

TEST(PageRender, WindowsJapaneseFontsPrintInIpaFonts) {
  const struct {
    const char16_t* name;
    const char* family;
  } cases[] = {{u"ＭＳ 明朝", "IPAMincho"},   {u"ＭＳ Ｐ明朝", "IPAPMincho"}, {u"ＭＳ ゴシック", "IPAGothic"},
               {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"MS Mincho", "IPAMincho"}};
  for (const auto& c : cases) {
    // QFontInfo tells the font really found, not the one asked for, so this needs the IPA fonts to
    // be installed.
    const QFont font = DocQFont({QString::fromUtf16(c.name), 10, false});
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << QString::fromUtf16(c.name).toStdString();
  }
}

TEST(PageRender, TextIsMeasuredInTwipsAlikeOnEveryDevice) {
  const DocFont font{QStringLiteral("ＭＳ 明朝"), 12, false};
  const QString text = QStringLiteral("土量計算表 No.123");
  const double w = DocFontMetrics(font).horizontalAdvance(text);
  EXPECT_NEAR(DocFontMetrics(font).horizontalAdvance(QStringLiteral("土")), 12 * 20, 1); // one em
  for (int dpi : {72, 96, 300, 600, 1200}) {
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    // Exact equality holds only if the font's size in twips does not follow the device's
    // resolution.
    EXPECT_DOUBLE_EQ(QFontMetricsF(DocQFont(font), &device).horizontalAdvance(text), w) << dpi;
  }
}

// What is measured is what is drawn, at any resolution.
TEST(PageRender, TextIsDrawnWhereItWasMeasured) {
  PrintControl vp;
  vp.Action(PrintControl::ActStartDoc);
  vp.FontName = QStringLiteral("ＭＳ ゴシック");
  vp.FontSize = 20;
  const QString text = QStringLiteral("土量計算表");
  const double w = vp.TextWidth(text), h = vp.TextHeight(text);
  vp.CurrentX = 1000;
  vp.CurrentY = 2000;
  vp.Text(text);
  EXPECT_DOUBLE_EQ(vp.CurrentX, 1000 + w);
  PageDoc doc = vp.Doc();
  // A small page keeps the images small: at 1440 dpi it is 4000 x 3000 pixels.
  doc.PageSize = QSizeF(4000, 3000);
  const double em = 20 * 20;
  for (double dpi : {96.0, 300.0, 1440.0}) {
    const double k = dpi / 1440;
    const QRect box = ink(RenderPageImage(doc, 1, dpi));
    ASSERT_FALSE(box.isNull()) << dpi;
    EXPECT_GE(box.left(), (1000 - 2) * k - 1) << dpi;
    // Glyphs may start inside their measured box, here by up to a fifth of an em: 0.2 * 400 = 80
    // twips. The right edge gets the same room.
    EXPECT_LE(box.left(), (1000 + 0.2 * em) * k + 1) << dpi;
    EXPECT_LE(box.right(), (1000 + w + 2) * k + 1) << dpi;
    EXPECT_GE(box.right(), (1000 + w - 0.2 * em) * k - 1) << dpi;
    EXPECT_GE(box.top(), 2000 * k - 1) << dpi;
    EXPECT_LE(box.bottom(), (2000 + h) * k + 1) << dpi;
  }
}

TEST(PageRender, TurnedTextReadsUpwardFromItsAnchor) {
  PageDoc doc = smallPage(QSizeF(3000, 3000));
  const int f = doc.fontIndex({QStringLiteral("ＭＳ 明朝"), 10, false});
  // The angle is in tenths of a degree, so 900 is a quarter turn.
  doc.pages[0].push_back({PageItem::Text, 0, quint16(f), 900, 1000, 2000, 0, 0, 0, QStringLiteral("累加土量")});
  const QRect box = ink(RenderPageImage(doc, 1, 1440));
  ASSERT_FALSE(box.isNull());
  EXPECT_GE(box.left(), 998);
  EXPECT_LE(box.right(), 1000 + 230);
  EXPECT_LE(box.bottom(), 2002);
  // At one pixel per twip, four characters of 10 points, 200 twips each, rise 800 from the anchor:
  // 2000 - 800 = 1200.
  EXPECT_NEAR(box.top(), 2000 - 4 * 200, 30);
}

TEST(PageRender, LineStylesAndDots) {
  PageDoc doc = smallPage(QSizeF(2000, 1000));
  // The lines lie at 100 to 600 twips. At 720 dpi a twip is half a pixel, so they fall on rows 50
  // to 300, and the circle at 800 on row 400.
  for (quint8 style = 0; style <= 5; ++style)
    doc.pages[0].push_back({PageItem::Line, style, 0, 0, 100, 100.0 + style * 100, 1900, 100.0 + style * 100, 0, {}});
  doc.pages[0].push_back({PageItem::Circle, 0, 0, 0, 500, 800, 0, 0, 20, {}});
  const QImage image = RenderPageImage(doc, 1, 720);
  auto inkRuns = [&](int y) { // stretches of ink along a row
    int runs = 0;
    bool inInk = false;
    for (int x = 0; x < image.width(); ++x) {
      const bool dark = qGray(image.pixel(x, y)) < 160;
      // A run is counted where light turns to dark, so a solid line counts once however long it
      // is.
      if (dark && !inInk) ++runs;
      inInk = dark;
    }
    return runs;
  };
  EXPECT_EQ(inkRuns(50), 1);     // solid
  EXPECT_GT(inkRuns(100), 5);    // dashed
  EXPECT_GT(inkRuns(150), 20);   // dotted
  EXPECT_GT(inkRuns(200), 5);    // dash-dot
  EXPECT_GT(inkRuns(250), 5);    // dash-dot-dot
  EXPECT_EQ(inkRuns(300), 0);    // no line
  EXPECT_EQ(inkRuns(400), 1);    // a circle of radius 0 is a dot
}

TEST(PageRender, OnlyTheVisiblePartIsDrawnWhenAsked) {
  PageDoc doc = smallPage(QSizeF(2000, 2000));
  doc.pages[0].push_back({PageItem::Box, 0, 0, 0, 100, 100, 300, 300, 10, {}});
  // This line would start at pixel 150, inside the image but outside the visible rectangle, so
  // only the rectangle can keep it out.
  doc.pages[0].push_back({PageItem::Line, 0, 0, 0, 1500, 1000, 1900, 1000, 10, {}});
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  ScaleToTwips(painter, 144, 144); // 0.1 pixel per twip
  RenderPage(painter, doc, 1, QRectF(0, 0, 1000, 1000));
  painter.end();
  // The box from 100 to 300 twips covers pixels 10 to 30, both included, hence 21.
  EXPECT_EQ(ink(image), QRect(10, 10, 21, 21));
}

} // namespace
