#pragma once
// What of a recorded page reaches outside a rectangle: lines and boxes with half their pen,
// circles, and texts by their measured boxes.
#include "output/PageDoc.h"
#include "output/PageRender.h"

#include <QRectF>
#include <QStringList>
#include <string>

inline QRectF PageItemBounds(const PageDoc& doc, const PageItem& it) {
  if (it.kind == PageItem::Text) {
    const QFontMetricsF m = DocFontMetrics(doc.fonts[it.font]);
    return QRectF(it.x1, it.y1, m.horizontalAdvance(it.text), m.height());
  }
  const double pen = std::max(it.penWidth, 3.0) / 2; // a hairline is drawn 3 twips wide
  const QRectF r = it.kind == PageItem::Circle ? QRectF(it.x1 - it.x2, it.y1 - it.x2, 2 * it.x2, 2 * it.x2)
                                               : QRectF(QPointF(it.x1, it.y1), QPointF(it.x2, it.y2)).normalized();
  return r.adjusted(-pen, -pen, pen, pen);
}

// The items of page `page` (from 1) not wholly inside `inside`, a line each.
inline std::string ItemsOutside(const PageDoc& doc, int page, const QRectF& inside) {
  QStringList out;
  for (const PageItem& it : doc.pages[size_t(page - 1)]) {
    const QRectF r = PageItemBounds(doc, it);
    if (inside.contains(r)) continue;
    out << QStringLiteral("%1 %2 at %3,%4..%5,%6 mm")
               .arg(int(it.kind))
               .arg(it.text)
               .arg(r.left() * 25.4 / 1440, 0, 'f', 1)
               .arg(r.top() * 25.4 / 1440, 0, 'f', 1)
               .arg(r.right() * 25.4 / 1440, 0, 'f', 1)
               .arg(r.bottom() * 25.4 / 1440, 0, 'f', 1);
  }
  return out.join(u'\n').toStdString();
}
