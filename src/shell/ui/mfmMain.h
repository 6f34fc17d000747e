#pragma once
#include <QMainWindow>

// The main window of the program.
class mfmMain : public QMainWindow {
  Q_OBJECT
public:
  explicit mfmMain(QWidget* parent = nullptr);
};
