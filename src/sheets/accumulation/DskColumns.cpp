/*
 * Sorts correction classes into cut and fill columns by a walk over the items for each class. A
 * column comes into being at the class's first matching item, so classes without one leave no gap.
 * Refusals are decided before placeholders are added, because the counts alone tell whether a
 * group is truly empty.
 */
#include "sheets/accumulation/DskColumns.h"

namespace {

// KUBUN counts from 0 and classes from 1, so KUBUN 2 belongs to class 3. The sheetKind range is
// tested before it indexes PJUN.
bool takesPart(const KouRec& k, Integer sheetKind, Long kub) {
  const bool kind = k.SHU == ShuCut || k.SHU == ShuFill || k.SHU == ShuCutDeduct || k.SHU == ShuFillDeduct;
  return sheetKind >= 1 && sheetKind <= 9 && k.PJUN[std::size_t(sheetKind)] > 0 && kind && k.KUBUN + 1 == kub;
}

} // namespace

std::optional<QString> Dsk_Group(const RosData& ros, Integer sheetKind, DskColumns& out) {
  out = DskColumns{};
  for (Integer g = 1; g <= 2; ++g) {
    out.COL[g].resize(1);
    out.DskKubNo[g].assign(1, 0);
  }
  const Long kouCnt = std::min<Long>(ros.KOUCNT, Long(ros.KouData.size()) - 1);
  const Long kubCnt = std::min<Long>(ros.KUBCNT, Long(ros.KubData.size()) - 1);
  for (Long i = 1; i <= kubCnt; ++i) {
    const KubRec& kub = ros.KubData[std::size_t(i)];
    if (kub.SHU != 0 && kub.SHU != 1) continue;
    const Integer g = Integer(kub.SHU + 1);
    // Stays valid through the item loop, since the vector grows at most once per class, at the
    // moment this pointer is set.
    DskColRec* column = nullptr;
    for (Long k = 0; k <= kouCnt; ++k) {
      if (!takesPart(ros.KouData[std::size_t(k)], sheetKind, i)) continue;
      if (!column) {
        column = &out.COL[g].emplace_back();
        out.DskKubNo[g].push_back(i);
        if (g == 1) {
          ++out.DskKiriCnt;
          column->UME = kub.UME_MODOSHI == 1 ? 1 : 0;
        } else {
          ++out.DskMoriCnt;
        }
      }
      column->KOU.push_back(k);
    }
  }
  if (out.DskKubCnt() == 0) return QStringLiteral("補正区分が設定されていません");
  if (out.DskKiriCnt == 0 && ros.KIRIHOSE != 0) return QStringLiteral("切土補正区分が設定されていません");
  if (out.DskMoriCnt == 0 && ros.MORIHOSE != 0) return QStringLiteral("盛土補正区分が設定されていません");
  for (Integer g = 1; g <= 2; ++g)
    if (out.count(g) == 0) out.COL[g].push_back(DskColRec{{0, 0}, 0}), out.DskKubNo[g].push_back(0);
  for (Integer n = 1; n <= out.DskKiriCnt; ++n)
    if (out.col(1, n).UME == 1) {
      out.DskUmeCol = n;
      ++out.DskUmeCnt;
    }
  return std::nullopt;
}
