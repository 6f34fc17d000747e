#pragma once
// The sketch of a cross-section that the tilt and centre dialogs show: a horizontal line
// (Line1), a vertical line rising from its middle (Line2) and circular markers (Shape1) on
// the points the digitizer is to read.
#include <QWidget>
#include <vector>

class DigiSketch : public QWidget {
  Q_OBJECT
public:
  explicit DigiSketch(QWidget* parent = nullptr);

  // A marker at a point of the sketch given as fractions of its width and height; hidden
  // while the point is not awaited.
  QWidget* addMarker(double fx, double fy);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  struct Marker {
    QWidget* w;
    double fx, fy;
  };
  void place();
  std::vector<Marker> markers_;
};

// Fractions of the sketch: the horizontal line's height and ends, the vertical line's top.
inline constexpr double kSketchLineY = 0.75, kSketchLeft = 0.1, kSketchRight = 0.9, kSketchTop = 0.15;
