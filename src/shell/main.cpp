#include "output/ui/QtPrinting.h"
#include "shell/ui/mfmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallOutputUi();
  mfmMain window;
  window.show();
  return app.exec();
}
