#include "route/common/ui/QtDialogs.h"
#include "shell/ui/mfmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallQtDialogs();
  mfmMain window;
  window.show();
  return app.exec();
}
