/*
 * Replays a page's recorded items as QPainter calls and measures their texts, all in twips. Fonts
 * get a pixel size counted in twips, so a width measured here fits what a painter scaled by
 * ScaleToTwips draws. RenderPageImage prepares an image and such a painter for RenderPage, which
 * passes over items outside the visible area and changes pen or font when an item needs another.
 * Measures stay in a shared cache until it fills up or ForgetResolvedFonts drops them and raises
 * the age.
 */
#include "output/PageRender.h"

#include <QPainter>
#include <QPen>
#include <QTransform>
#include <array>
#include <cmath>
#include <mutex>
#include <utility>

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerMm = kTwipsPerInch / 25.4;
constexpr double kHairline = 3; // twips drawn for pen width 0, the thinnest line

} // namespace

void InstallFontSubstitutes() {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::pair<const char16_t*, const char*> subs[] = {
        {u"ＭＳ 明朝", "IPAMincho"},         {u"MS Mincho", "IPAMincho"},
        {u"ＭＳ Ｐ明朝", "IPAPMincho"},      {u"MS PMincho", "IPAPMincho"},
        {u"ＭＳ ゴシック", "IPAGothic"},     {u"MS Gothic", "IPAGothic"},
        {u"ＭＳ Ｐゴシック", "IPAPGothic"},  {u"MS PGothic", "IPAPGothic"},
        {u"ＭＳ ＵＩ Gothic", "IPAPGothic"}, {u"MS UI Gothic", "IPAPGothic"},
    };
    for (const auto& [from, to] : subs) QFont::insertSubstitution(QString::fromUtf16(from), QString::fromLatin1(to));
  });
}

namespace {

// Dash patterns in millimetres for line styles 1 to 4 (dashed, dotted, dash-dot, dash-dot-dot).
const std::array<QList<double>, 4> kDashesMm{{
    {2.0, 1.0},
    {0.4, 0.6},
    {2.0, 0.6, 0.4, 0.6},
    {2.0, 0.6, 0.4, 0.6, 0.4, 0.6},
}};

QPen itemPen(int style, double width) {
  if (style == 5) return QPen(Qt::NoPen);
  const double w = width > 0 ? width : kHairline;
  QPen pen(Qt::black, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  if (style >= 1 && style <= 4) {
    QList<double> dashes = kDashesMm[style - 1];
    // A 2 mm dash is 113.4 twips, so a pen 20 twips wide gets a dash of 5.67; without the division
    // the pattern would grow with the pen.
    for (double& d : dashes) d = d * kTwipsPerMm / w; // the pattern counts in pen widths
    pen.setDashPattern(dashes);
    // Square caps lengthen a dash by a whole pen width: at 40 twips they would close the 0.6 mm
    // gap, which is 34 twips.
    pen.setCapStyle(Qt::FlatCap);
  }
  return pen;
}

// A rectangle that holds everything the item draws; `textExtent` bounds a text's reach
// from its anchor in any direction.
QRectF itemBounds(const PageItem& it, double textExtent) {
  QRectF r;
  switch (it.kind) {
  case PageItem::Text: {
    // A square around the anchor serves for every angle: ten characters, with 12 points as the
    // largest font, give 10 x 360 = 3600 twips each way.
    const double reach = textExtent * static_cast<double>(std::max<qsizetype>(1, it.text.size()));
    r = QRectF(it.x1 - reach, it.y1 - reach, 2 * reach, 2 * reach);
    break;
  }
  case PageItem::Circle:
    r = QRectF(it.x1 - it.x2, it.y1 - it.x2, 2 * it.x2, 2 * it.x2);
    break;
  default:
    r = QRectF(QPointF(it.x1, it.y1), QPointF(it.x2, it.y2)).normalized();
  }
  // The margin also gives level and upright lines an area, without which QRectF::intersects
  // reports no overlap and they would be skipped. Square caps on slanting lines reach about 0.71
  // of the pen width.
  const double m = std::max(it.penWidth, kHairline);
  return r.adjusted(-m, -m, m, m);
}

} // namespace

QFont DocQFont(const DocFont& font) {
  InstallFontSubstitutes();
  QFont f(font.Name);
  // 12 points become 240 pixels, one per twip; the floor of 1 is there because Qt refuses a pixel
  // size of 0.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * 20)))); // 20 twips a point
  f.setUnderline(font.Underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

namespace {

std::vector<std::pair<DocFont, QFontMetricsF>>& metricsCache() {
  static std::vector<std::pair<DocFont, QFontMetricsF>> cache;
  return cache;
}

int& fontsAge() {
  static int age = 0;
  return age;
}

} // namespace

QFontMetricsF DocFontMetrics(const DocFont& font) {
  auto& cache = metricsCache();
  for (const auto& [key, metrics] : cache)
    if (key == font) return metrics;
  // Dropping everything at 64 fonts keeps the search above short; measures already returned are
  // copies and stay usable.
  if (cache.size() >= 64) cache.clear();
  cache.emplace_back(font, QFontMetricsF(DocQFont(font)));
  return cache.back().second;
}

void ForgetResolvedFonts() {
  metricsCache().clear();
  QFont::cleanup(); // Qt's font cache of this thread, made afresh when a font is next resolved
  ++fontsAge();
}

int ResolvedFontsAge() { return fontsAge(); }

double PenReach(double penWidth) { return std::max(penWidth, kHairline) / 2; }

QRectF TextBox(double x, double y, double w, double h, int angle) {
  if (angle == 0) return QRectF(x, y, w, h);
  QTransform turn;
  turn.translate(x, y);
  // Qt turns clockwise for positive angles with y downwards, hence the minus. A box of 400 x 100
  // at 1000, 1000 turned by 900 covers x 1000 to 1100 and y 600 to 1000.
  turn.rotate(-angle / 10.0);
  return turn.mapRect(QRectF(0, 0, w, h));
}

QRectF PageItemBounds(const PageDoc& doc, const PageItem& it) {
  if (it.kind == PageItem::Text) {
    if (it.text.isEmpty()) return {};
    // The item's font index must lie within doc.fonts; PageDoc::load checks this for files.
    const QFontMetricsF m = DocFontMetrics(doc.fonts[it.font]);
    return TextBox(it.x1, it.y1, m.horizontalAdvance(it.text), m.height(), it.angle);
  }
  if (it.penStyle == 5) return {};
  const double pen = PenReach(it.penWidth);
  const QRectF r = it.kind == PageItem::Circle ? QRectF(it.x1 - it.x2, it.y1 - it.x2, 2 * it.x2, 2 * it.x2)
                                               : QRectF(QPointF(it.x1, it.y1), QPointF(it.x2, it.y2)).normalized();
  return r.adjusted(-pen, -pen, pen, pen);
}

void ScaleToTwips(QPainter& painter, double dpiX, double dpiY) {
  painter.scale(dpiX / kTwipsPerInch, dpiY / kTwipsPerInch);
}

void RenderPage(QPainter& painter, const PageDoc& doc, int page, const QRectF& visible) {
  if (page < 1 || page > doc.PageCount()) return;
  std::vector<QFont> fonts;
  std::vector<double> ascents;
  double textExtent = 0; // no text reaches further from its anchor than this
  for (const DocFont& f : doc.fonts) {
    fonts.push_back(DocQFont(f));
    ascents.push_back(DocFontMetrics(f).ascent());
    textExtent = std::max(textExtent, f.Size * 20 * 1.5); // a character is at most 1.5 em
  }

  painter.save();
  painter.setBrush(Qt::NoBrush);
  // What the painter is set to now; the start values match no item, so the first one sets what it
  // needs. Style -2 stands for the text pen and makes the next line or shape set its own again.
  int font = -1, style = -1;
  double width = -1;
  for (const PageItem& it : doc.pages[page - 1]) {
    if (!visible.isEmpty() && !itemBounds(it, textExtent).intersects(visible)) continue;
    if (it.kind == PageItem::Text) {
      if (it.font != font) {
        font = it.font;
        painter.setFont(fonts[font]);
      }
      if (style != -2) {
        painter.setPen(Qt::black);
        style = -2;
      }
      if (it.angle == 0) {
        // drawText wants the baseline, while y1 is the top of the line cell: the ascent lies
        // between them.
        painter.drawText(QPointF(it.x1, it.y1 + ascents[font]), it.text);
      } else {
        // Pen and font are set before this save, so the restore undoes the turn alone and the
        // tracked values stay true.
        painter.save();
        painter.translate(it.x1, it.y1);
        painter.rotate(-it.angle / 10.0);
        painter.drawText(QPointF(0, ascents[font]), it.text);
        painter.restore();
      }
      continue;
    }
    if (it.penStyle != style || it.penWidth != width) {
      style = it.penStyle;
      width = it.penWidth;
      painter.setPen(itemPen(style, width));
    }
    switch (it.kind) {
    case PageItem::Line:
      painter.drawLine(QPointF(it.x1, it.y1), QPointF(it.x2, it.y2));
      break;
    case PageItem::Box:
      painter.drawRect(QRectF(QPointF(it.x1, it.y1), QPointF(it.x2, it.y2)).normalized());
      break;
    case PageItem::Circle:
      if (it.x2 > 0)
        painter.drawEllipse(QPointF(it.x1, it.y1), it.x2, it.x2);
      else
        painter.drawPoint(QPointF(it.x1, it.y1));
      break;
    case PageItem::Text:
      break;
    }
  }
  painter.restore();
}

QImage RenderPageImage(const PageDoc& doc, int page, double dpi) {
  const QSize size = (doc.PageSize * dpi / kTwipsPerInch).toSize();
  // A4 at 100 dpi gives 827 x 1169 pixels; at least one pixel is kept because QPainter cannot draw
  // on a null image.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  ScaleToTwips(painter, dpi, dpi);
  RenderPage(painter, doc, page);
  return image;
}
