/*
 * Draws into an off-screen image that paintEvent copies to the widget, so strokes survive
 * repaints. PSet, LineTo and Line share a current position in user coordinates, and toPixel maps
 * it through the edges in force at that moment. Mouse positions take the reverse path through
 * toUser before they are emitted.
 */
#include "digitizer/monitor/ui/MonPicture.h"

#include "route/common/VirtualKey.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

int buttonMask(Qt::MouseButtons buttons) {
  return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
         (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

} // namespace

MonPicture::MonPicture(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
  // Qt then skips erasing the background, so paintEvent must cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MonPicture::SetScale(double left, double top, double right, double bottom) {
  // Only later drawing uses the new edges; pixels already in the image stay where they are.
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

void MonPicture::Cls() {
  ensureImage();
  image_.fill(Qt::black);
  current_ = QPointF(0, 0);
  update();
}

void MonPicture::SetForeColor(QRgb colour) { colour_ = colour; }
void MonPicture::SetDrawStyle(int style) { style_ = style; }
void MonPicture::SetDrawWidth(int width) { width_ = width; }

void MonPicture::PSet(double x, double y) {
  ensureImage();
  current_ = QPointF(x, y);
  const QPointF p = toPixel(x, y);
  QPainter painter(&image_);
  painter.setPen(QPen(QColor::fromRgb(colour_), std::max(width_, 1)));
  painter.drawPoint(p);
  update();
}

void MonPicture::LineTo(double x, double y) {
  // Copied before current_ is overwritten, because drawLine takes references.
  const QPointF from = current_;
  current_ = QPointF(x, y);
  drawLine(from, current_);
}

void MonPicture::Line(double x1, double y1, double x2, double y2) {
  current_ = QPointF(x2, y2);
  drawLine(QPointF(x1, y1), current_);
}

void MonPicture::drawLine(const QPointF& from, const QPointF& to) {
  ensureImage();
  QPainter painter(&image_);
  QPen pen(QColor::fromRgb(colour_), std::max(width_, 1));
  pen.setStyle(style_ == 0 ? Qt::SolidLine : Qt::DashLine);
  painter.setPen(pen);
  painter.drawLine(toPixel(from.x(), from.y()), toPixel(to.x(), to.y()));
  update();
}

QPointF MonPicture::toPixel(double x, double y) const {
  // With top 105, bottom -5 and height 550, y 50 gives -55 / -110 * 550 = 275; a zero span maps to
  // 0 instead of dividing.
  const double w = right_ - left_, h = bottom_ - top_;
  return {w == 0 ? 0 : (x - left_) / w * width(), h == 0 ? 0 : (y - top_) / h * height()};
}

QPointF MonPicture::toUser(const QPointF& pixel) const {
  return {left_ + pixel.x() / std::max(width(), 1) * (right_ - left_),
          top_ + pixel.y() / std::max(height(), 1) * (bottom_ - top_)};
}

const QImage& MonPicture::image() {
  ensureImage();
  return image_;
}

// Follows the widget's size, at least 1 by 1. Old pixels are kept unscaled from the top left, new
// area is black, and shrinking crops for good.
void MonPicture::ensureImage() {
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (image_.size() == size) return;
  QImage grown(size, QImage::Format_RGB32);
  grown.fill(Qt::black);
  if (!image_.isNull()) QPainter(&grown).drawImage(0, 0, image_);
  image_ = grown;
}

void MonPicture::paintEvent(QPaintEvent*) {
  ensureImage();
  QPainter(this).drawImage(0, 0, image_);
}

void MonPicture::mousePressEvent(QMouseEvent* event) {
  const QPointF at = toUser(event->position());
  emit mouseDown(buttonMask(event->button()), ShiftMask(event->modifiers()), at.x(), at.y());
}

void MonPicture::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = toUser(event->position());
  // buttons() is the set held during the move, so left with middle gives 5; a press reports just
  // the button that changed.
  emit mouseMove(buttonMask(event->buttons()), ShiftMask(event->modifiers()), at.x(), at.y());
}

void MonPicture::keyReleaseEvent(QKeyEvent* event) {
  // A held key repeats release events too; dropping them leaves the real release.
  if (event->isAutoRepeat()) return;
  emit keyUp(VirtualKey(event->key()), ShiftMask(event->modifiers()));
}
