#pragma once
// The monitor's picture: a black surface with a user coordinate system given by its four
// edges, on which points and lines are drawn and kept until it is cleared or resized.
#include "digitizer/MonSurface.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

class MonPicture : public QWidget, public MonSurface {
  Q_OBJECT
public:
  explicit MonPicture(QWidget* parent = nullptr);

  void SetScale(double left, double top, double right, double bottom) override;
  void Cls() override;
  void SetForeColor(QRgb colour) override;
  void SetDrawStyle(int style) override;
  void SetDrawWidth(int width) override;
  void PSet(double x, double y) override;
  void LineTo(double x, double y) override;
  void Line(double x1, double y1, double x2, double y2) override;

  // A point of the surface in user coordinates.
  QPointF toUser(const QPointF& pixel) const;
  // What the surface shows.
  const QImage& image();

signals:
  // Mouse and key events: button (1 left, 2 right, 4 middle, or the buttons held), shift
  // state and the position in user coordinates; key codes as VirtualKey gives them.
  void mouseDown(int button, int shift, double x, double y);
  void mouseMove(int buttons, int shift, double x, double y);
  void keyUp(int keyCode, int shift);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

private:
  QPointF toPixel(double x, double y) const;
  void ensureImage();
  void drawLine(const QPointF& from, const QPointF& to);

  QImage image_;
  double left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
  QRgb colour_ = 0xffffffff;
  int style_ = 0, width_ = 1;
  QPointF current_; // current drawing position, user coordinates
};
