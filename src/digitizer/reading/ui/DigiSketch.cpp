/*
 * Paints a cross-section sketch in fractions of the widget's size, with black lines drawn at each
 * repaint and red rings as child widgets that place() moves when one is added or the sketch is
 * resized.
 */
#include "digitizer/reading/ui/DigiSketch.h"

#include <QPainter>

namespace {

constexpr int kMarker = 12; // pixels

class MarkerWidget : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::red, 2));
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
  }
};

} // namespace

DigiSketch::DigiSketch(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 100);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

// The ring is a child of the sketch and is deleted with it.
QWidget* DigiSketch::addMarker(double fx, double fy) {
  auto* w = new MarkerWidget(this);
  w->resize(kMarker, kMarker);
  markers_.push_back({w, fx, fy});
  place();
  return w;
}

void DigiSketch::place() {
  for (const Marker& m : markers_)
    m.w->move(int(m.fx * width()) - kMarker / 2, int(m.fy * height()) - kMarker / 2);
}

void DigiSketch::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void DigiSketch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(Qt::black, 2));
  const double w = width(), h = height();
  p.drawLine(QPointF(kSketchLeft * w, kSketchLineY * h), QPointF(kSketchRight * w, kSketchLineY * h));
  p.drawLine(QPointF(w / 2, kSketchLineY * h), QPointF(w / 2, kSketchTop * h));
}
