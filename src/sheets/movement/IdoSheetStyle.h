#pragma once
// The style file of a tabular movement sheet as its entry checks it: named, present in the SCR
// folder and carrying CALCNO.
#include "route/RosData.h"

#include <QString>
#include <optional>

struct IdoSheetStyleRef {
  QString path;
  Integer CALCNO = 0;
};

// The style file `pfile` names and its CALCNO, one of the sheet's layouts first to last.
// Empty after a report: MsgNoYosiki when no file is named or the file is missing,
// "パラメータファイル … に誤りがあります" without CALCNO or with a number outside the layouts.
std::optional<IdoSheetStyleRef> IdoSheet_StyleRef(const QString& pfile, Integer first, Integer last);
