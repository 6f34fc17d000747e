/*
 * Formats, checks and stores the cells of the centroid input grid, apart from the window that
 * shows them. Stored texts become cells through JusinRCell and JusinXCell, and edited ones pass
 * JusinCheckCell. JusinColumns fixes the column order on which JusinStore relies to put each cell
 * back under its item and value set.
 */
#include "sheets/centroid/JusinInput.h"

#include "route/common/Format.h"
#include "route/common/Lookups.h"
#include "volume/JusinKyori.h"

namespace {

bool isMark(const QString& text) { return text == kSimpleCurveStart || text == kClothoidEnd; }

} // namespace

QString JusinRCell(const RosData& ros, const QString& jusinR) {
  if (IsNumeric(jusinR)) return FormatNum(Val(jusinR), 0, ros.JHANKETA);
  return isMark(jusinR) ? jusinR : QString();
}

QString JusinXCell(const QString& stored) { return IsNumeric(stored) ? FormatNum(Val(stored), 0, 3) : QString(); }

QString JusinCheckCell(const RosData& ros, const QString& text, bool radius) {
  if (radius) return JusinRCell(ros, text);
  return isMark(text) ? text : JusinXCell(text);
}

// The mark rule is tested first and speaks for the column as a whole (row 0). Any text that is
// neither blank nor a mark counts as a value there; the zero test then reports the first matching
// row, counted from 1.
std::optional<JusinRRefusal> JusinCheckR(const QStringList& radii) {
  bool mark = false, value = false;
  for (const QString& r : radii) {
    if (isMark(r)) mark = true;
    else if (!r.trimmed().isEmpty()) value = true;
  }
  if (mark && !value)
    return JusinRRefusal{QStringLiteral("[単ｶｰﾌﾞ始]または[ｸﾛｿｲﾄﾞ終]を指定した場合はＲの値が必要です"), 0};
  for (qsizetype i = 0; i < radii.size(); ++i)
    if (IsNumeric(radii[i]) && Val(radii[i]) == 0) return JusinRRefusal{QStringLiteral("半径に０は設定できません"), int(i + 1)};
  return std::nullopt;
}

std::vector<JusinColumn> JusinColumns(const RosData& ros) {
  std::vector<JusinColumn> columns;
  // The set is the outer loop, so the columns form two halves of equal length with the same item
  // order.
  for (Integer s = 1; s <= 2; ++s)
    for (Long y = 1; y <= ros.KOUCNT; ++y) {
      const Long k = GetKouByYjun(ros, y);
      if (k > 0) columns.push_back({k, s});
    }
  return columns;
}

void JusinStore(RosData& ros, const QStringList& radii, const std::vector<JusinColumn>& columns,
                const std::vector<QStringList>& cells) {
  // Station records count from 1, so the last usable index is one below the array size.
  const Long stations = std::min<Long>(ros.SOKCNT, Long(ros.SokData.size()) - 1);
  for (Long i = 1; i <= stations && i <= radii.size(); ++i) ros.SokData[size_t(i)].JUSIN_R = radii[i - 1];
  for (size_t c = 0; c < columns.size() && c < cells.size(); ++c) {
    const JusinColumn& col = columns[c];
    for (Long i = 1; i <= stations && i <= cells[c].size(); ++i) {
      auto& mencho = ros.SokData[size_t(i)].MENCHO;
      if (Long(mencho.size()) <= col.item) mencho.resize(size_t(col.item) + 1);
      auto& strokes = mencho[size_t(col.item)].SIDE[col.set].STROKE;
      // Strokes count from 1 as well; the first one needs an array of two.
      if (strokes.size() < 2) strokes.resize(2);
      strokes[1].JUSIN.Y = cells[c][i - 1];
    }
  }
}
