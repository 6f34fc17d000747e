#include "output/PrevHost.h"

#include <QDir>
#include <QTemporaryDir>

namespace {
std::function<void(double)>& showHandler() {
  static std::function<void(double)> handler;
  return handler;
}
} // namespace

PrintControl& PrevVp() {
  static PrintControl vp;
  static const bool workFile = (vp.setWorkFile(PrevWorkFile()), true);
  Q_UNUSED(workFile);
  return vp;
}

QString PrevWorkFile() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qxmok-XXXXXX"));
  return dir.filePath(QStringLiteral("work"));
}

void PrevShow(double PCNT) {
  if (showHandler()) showHandler()(PCNT);
}

void SetPrevShowHandler(std::function<void(double)> handler) { showHandler() = std::move(handler); }
