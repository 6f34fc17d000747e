#include "output/PrevHost.h"

#include "route/common/PrivateFolder.h"

#include <optional>

namespace {
std::function<void(double)>& showHandler() {
  static std::function<void(double)> handler;
  return handler;
}
} // namespace

PrintControl& PrevVp() {
  static PrintControl vp;
  static const bool workFile = (vp.setWorkFile(PrevWorkFile), true);
  Q_UNUSED(workFile);
  return vp;
}

// The folder is made anew when the one held is gone (removed with what the temporary folder
// held) or could not be made before.
QString PrevWorkFile() {
  static std::optional<PrivateFolder> dir;
  if (!dir || !dir->stillThere()) dir.emplace();
  return dir->filePath(QStringLiteral("work"));
}

void PrevShow(double PCNT) {
  if (showHandler()) showHandler()(PCNT);
}

void SetPrevShowHandler(std::function<void(double)> handler) { showHandler() = std::move(handler); }
