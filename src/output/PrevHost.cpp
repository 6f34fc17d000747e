#include "output/PrevHost.h"

#include "route/common/PrivateFolder.h"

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
  static PrivateFolder dir;
  return dir.filePath(QStringLiteral("work"));
}

void PrevShow(double PCNT) {
  if (showHandler()) showHandler()(PCNT);
}

void SetPrevShowHandler(std::function<void(double)> handler) { showHandler() = std::move(handler); }
