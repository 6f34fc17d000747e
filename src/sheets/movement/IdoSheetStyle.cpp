/*
 * Checks a movement sheet's style file step by step, first its presence, then its reference and
 * layout number, and gives up at the first step that fails.
 */
#include "sheets/movement/IdoSheetStyle.h"

#include "output/StyleFile.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/MsgNoYosiki.h"
#include "volume/VolDoc.h"

std::optional<IdoSheetStyleRef> IdoSheet_StyleRef(const QString& pfile, Integer first, Integer last) {
  if (pfile.isEmpty() || !FileExists(StylePath(pfile))) {
    MsgNoYosiki();
    return std::nullopt;
  }
  const std::optional<VolStyleRef> ref = VolDoc_StyleRef(pfile);
  if (!ref) return std::nullopt;
  const std::optional<Integer> layout = VolDoc_Layout(*ref, {{first, last}});
  if (!layout) return std::nullopt;
  return IdoSheetStyleRef{ref->path, *layout};
}
