#include "shell/ui/mfmMain.h"

#include "route/RosData.h"

#include <QMenuBar>

mfmMain::mfmMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(Prog().AppTitle);
  resize(900, 600);
  QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  file->addAction(QStringLiteral("QX-MOKの終了(&X)"), this, &QWidget::close);
}
