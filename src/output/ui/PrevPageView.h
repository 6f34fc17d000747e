#pragma once
// The page of the preview window's print control that the preview shows, at its zoom.
#include <QWidget>

class PrintControl;

class PrevPageView : public QWidget {
public:
  PrevPageView(PrintControl& vp, QWidget* parent);
  void refresh(); // takes the page and zoom of the control

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  double scale() const; // device pixels per twip
  PrintControl& vp_;
};
