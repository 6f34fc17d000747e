#include "sheets/movement/IdoSheetStyle.h"

#include "output/StyleFile.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/MsgNoYosiki.h"
#include "volume/VolDoc.h"

std::optional<IdoSheetStyleRef> IdoSheet_StyleRef(const QString& pfile) {
  if (pfile.isEmpty() || !FileExists(StylePath(pfile))) {
    MsgNoYosiki();
    return std::nullopt;
  }
  const std::optional<VolStyleRef> ref = VolDoc_StyleRef(pfile);
  if (!ref) return std::nullopt;
  if (ref->calcNo == QString(kNoParam)) {
    VolDoc_StyleFaulty(ref->path);
    return std::nullopt;
  }
  IdoSheetStyleRef out{ref->path, 0};
  StyleToInteger(ref->calcNo, out.CALCNO);
  return out;
}
