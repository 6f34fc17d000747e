#pragma once
// Interval distances corrected by the lateral centroid offsets of the items on curves: one
// table per build, per item position, station and value set. The volume summary, the earth
// accumulation and the movement calculation build it right before they read it.
#include "route/RosData.h"

#include <QString>
#include <optional>
#include <vector>

// The two radius marks a station's JUSIN_R may hold instead of a number.
inline const QString kSimpleCurveStart = QStringLiteral("単ｶｰﾌﾞ始");
inline const QString kClothoidEnd = QStringLiteral("ｸﾛｿｲﾄﾞ終");

// The first numeric JUSIN_R from station `from` in steps of `step` (1 or -1) while the
// station lies within 1..SOKCNT.
std::optional<double> Jusin_SearchRadius(const RosData& ros, Long from, Long step);

// The centroid offset text of an item side: Y of the centroid kept in its first stroke; ""
// when the station, the item or the stroke does not exist.
QString Jusin_CentroidText(const RosData& ros, Long st, Long k, Integer s);

struct JusinData {
  // JusinKyori: cells (position 1..positions, station JusinSokSt..JusinSokEd, value set 1..2);
  // a cell the build did not fill is empty.
  std::vector<std::optional<double>> cells;
  Long positions = 0;
  // The item at each position 1..JusinKouCnt of the last sheet build, -1 where none.
  std::vector<Long> JusinKouNo;
  Integer JusinKouCnt = 0;
  Long JusinSokSt = 0, JusinSokEd = 0;

  // The cell, empty when it was not filled or lies outside the table.
  std::optional<double> cell(Long p, Long st, Integer s) const;
  // The corrected distance of the interval into station st; an empty cell reads as 0.
  double JusinKyori(Long p, Long st, Integer s) const { return cell(p, st, s).value_or(0); }
};

// The table of the last build.
JusinData& Jusin();

// Builds the table over stations from..to for the items placed on a sheet (positions of the
// sheet's output order). Returns the first curve station whose radius is 0, whose distances
// cannot be formed; the build stops there and the caller must not use the table.
std::optional<Long> Jusin_KyoriCalc(const RosData& ros, Long from, Long to, Integer sheetType,
                                    JusinData& out = Jusin());

// The same for every item, the position being the item number; radius marks count as
// straight stations. Leaves JusinKouNo and JusinKouCnt as the last sheet build left them.
std::optional<Long> Jusin_KyoriCalcIdo(const RosData& ros, Long from, Long to, JusinData& out = Jusin());

// The first position of the last sheet build that holds the item, or -1.
Long Jusin_KouPos(Long item, const JusinData& table = Jusin());

// The refusal of a sheet whose station st has a curve radius of 0.
QString Jusin_NoRadiusMsg(const RosData& ros, Long st);
