#include "shell/ui/mfmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  mfmMain window;
  window.show();
  return app.exec();
}
