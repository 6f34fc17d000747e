#pragma once
// The monitor's drawing surface as the monitor, the figure measurement and the reading draw
// on it: a user coordinate system given by its four edges, clearing, a foreground colour and
// pen, points and lines from the current drawing position.
#include <QRgb>

// The colours drawn on the monitor.
inline constexpr QRgb kMonWhite = 0xffffffff;
inline constexpr QRgb kMonYellow = 0xffffff00;

class MonSurface {
public:
  virtual ~MonSurface() = default;
  // Left, top, right and bottom edge in user coordinates (the vertical axis may run upward).
  virtual void SetScale(double left, double top, double right, double bottom) = 0;
  // Fills the surface with its background and puts the current position at (0, 0).
  virtual void Cls() = 0;
  virtual void SetForeColor(QRgb colour) = 0;
  virtual void SetDrawStyle(int style) = 0; // 0 solid
  virtual void SetDrawWidth(int width) = 0; // pixels
  // A point at (x, y); the current position moves there.
  virtual void PSet(double x, double y) = 0;
  // A line from the current position to (x, y); the current position moves there.
  virtual void LineTo(double x, double y) = 0;
  // A line from (x1, y1) to (x2, y2); the current position moves to its end.
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
};
