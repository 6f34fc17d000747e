#pragma once
// A label of one line for a text the user gave (a path, a printer's or a font's name) that
// never widens its window: a text longer than the label is shown shortened with "…" where its
// mode says, and whole in the label's tip. text() stays the whole text.
#include <QLabel>

class ElidedLabel : public QLabel {
  Q_OBJECT
public:
  explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

  // The text as the label shows it.
  QString shownText() const;
  // One line high, whatever the text; narrow, so that the label takes the width it is given.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QRect textRect() const;

  Qt::TextElideMode mode_;
};
