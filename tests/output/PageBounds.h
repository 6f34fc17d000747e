#pragma once
// What of a recorded page reaches outside a rectangle: lines and boxes with half their pen,
// circles, and texts by their measured boxes, turned with the text (PageItemBounds).
#include "output/PageDoc.h"
#include "output/PageRender.h"

#include <QRectF>
#include <QStringList>
#include <string>

// The items of page `page` (from 1) not wholly inside `inside`, a line each.
inline std::string ItemsOutside(const PageDoc& doc, int page, const QRectF& inside) {
  QStringList out;
  for (const PageItem& it : doc.pages[size_t(page - 1)]) {
    const QRectF r = PageItemBounds(doc, it);
    if (r.isNull() || inside.contains(r)) continue;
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
