/*
 * Paints one page of the print control at its zoom, in a widget sized to the scaled page.
 */
#include "output/ui/PrevPageView.h"

#include "output/PageRender.h"
#include "output/PrintControl.h"

#include <QPaintEvent>
#include <QPainter>

PrevPageView::PrevPageView(PrintControl& vp, QWidget* parent) : QWidget(parent), vp_(vp) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// At 100% zoom and 96 dpi this is 1/15, so 1500 twips take 100 pixels.
double PrevPageView::scale() const { return vp_.Zoom() / 100.0 * logicalDpiX() / 1440.0; }

void PrevPageView::refresh() {
  setFixedSize((vp_.Doc().PageSize * scale()).toSize().expandedTo(QSize(1, 1)));
  update();
}

void PrevPageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The widget is marked opaque, so Qt clears nothing before this.
  painter.fillRect(event->rect(), Qt::white);
  const double s = scale();
  painter.scale(s, s);
  const QRectF visible(event->rect().x() / s, event->rect().y() / s, event->rect().width() / s,
                       event->rect().height() / s);
  RenderPage(painter, vp_.Doc(), vp_.PreviewPage(), visible);
}
