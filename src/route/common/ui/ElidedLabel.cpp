/*
 * Paints a label's text shortened to the width it has at that moment. The shortened text is worked
 * out anew on each call and not stored, so the painting and the test for the tip agree after a
 * resize, a new text or a new font.
 */
#include "route/common/ui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode) {}

// Measuring and painting share this rectangle, so the text cut to its width also fits where it is
// drawn.
QRect ElidedLabel::textRect() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

QString ElidedLabel::shownText() const { return fontMetrics().elidedText(text(), mode_, textRect().width()); }

QSize ElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
  return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")), fontMetrics().height())
      .grownBy(m);
}

QSize ElidedLabel::sizeHint() const { return minimumSizeHint(); }

bool ElidedLabel::event(QEvent* event) {
  // The whole text as the tip of a shortened one, unless the label was given a tip of its own.
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    if (shownText() != text())
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // QLabel::paintEvent is not called, so the frame has to be drawn here.
  drawFrame(&painter);
  style()->drawItemText(&painter, textRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                        isEnabled(), shownText(), foregroundRole());
}
