/*
 * Turns route and movement data into the strings and list positions the windows display. Volumes
 * are rounded first and then formatted, with a fixed word in place of a figure that is not finite.
 * IdoListStations and IdoListPos both branch on PLSOUT and must agree, as one supplies the rows
 * and the other finds a station among them.
 */
#include "movement/IdoText.h"

#include "entry/SokFields.h"
#include "movement/IdoKouVol.h"
#include "route/common/Format.h"
#include "route/common/Rounding.h"

#include <cmath>

QString IdoFigureText(double v, Integer decimals) {
  if (!std::isfinite(v)) return QStringLiteral("オーバーフロー");
  return FmtNumR(v, 0, decimals);
}

QString IdoVolText(const RosData& ros, double v) {
  // The rounding mode packs two settings into one number, the rounding kind in the tens and the
  // decimals in the units: 2 and 1 give 21.
  return IdoFigureText(RoundByMode(v, Integer(ros.DORRUD * 10 + ros.DORKETA)), ros.DORKETA);
}

QString IdoSokEntry(const RosData& ros, Long station) {
  QString name;
  // A station without a record still gets its number in brackets, with no name after it.
  if (station >= 1 && station < Long(ros.SokData.size()))
    name = ros.SokData[size_t(station)].NAME1 + ros.SokData[size_t(station)].NAME2;
  return QStringLiteral("[%1] ").arg(station) + name;
}

std::vector<Long> IdoListStations(const RosData& ros, const IdoState& st) {
  std::vector<Long> list;
  if (ros.DSK_PRN.PLSOUT == 1) {
    for (Long i = 1; i <= ros.SOKCNT; ++i) list.push_back(i);
  } else {
    // The count is capped by what the list holds. When PLSOUT is not 1, a count of 0 gives an
    // empty list, not every station.
    const Long n = std::min<Long>(st.NoKuiCnt, Long(st.NoKuiList.size()) - 1);
    list.assign(st.NoKuiList.begin() + 1, st.NoKuiList.begin() + 1 + std::max<Long>(n, 0));
  }
  return list;
}

int IdoListPos(const RosData& ros, const IdoState& st, Long station) {
  if (ros.DSK_PRN.PLSOUT == 1) return station >= 1 && station <= ros.SOKCNT ? int(station - 1) : -1;
  // Ido_NoKuiIndex counts from 1 and gives 0 for an unlisted station, so subtracting 1 yields both
  // the row and the -1.
  return int(Ido_NoKuiIndex(st, station)) - 1;
}

QString IdoActText(const RosData& ros, const ActRec& op) {
  switch (op.ACT) {
  case ActReceive: return IdoSokEntry(ros, op.SOK) + QStringLiteral(" →");
  case ActSend: return QStringLiteral("→ ") + IdoSokEntry(ros, op.SOK);
  case ActWaste: return QStringLiteral("（-)＞");
  case ActNetFill: return QStringLiteral("＞(+)");
  default: return {};
  }
}

QString IdoKubHead(const RosData& ros, Long k, bool cut) {
  if (k < 1 || k >= Long(ros.KubData.size())) return {};
  const KubRec& kub = ros.KubData[size_t(k)];
  if (kub.DKNAME.isEmpty()) return {};
  // Tested before backfill, so a class with both flags is shown in round brackets.
  if (kub.RYU_FUKA == 1) return QLatin1Char('(') + kub.DKNAME + QLatin1Char(')');
  if (cut && kub.UME_MODOSHI == 1) return QLatin1Char('<') + kub.DKNAME + QLatin1Char('>');
  return kub.DKNAME;
}

QString IdoSokCell(const RosData& ros, Long station, int col) {
  if (col != 4) return SokCellText(ros, station, col);
  if (station < 1 || station >= Long(ros.SokData.size())) return {};
  const QString r = VTrim(ros.SokData[size_t(station)].JUSIN_R);
  if (r.isEmpty()) return {};
  // Text that is not a number is shown as a rounded 0; only a blank field stays blank.
  const double v = IsNumeric(r) ? Val(r) : 0;
  return FmtNum(RoundByMode(v, Integer(40 + ros.JHANKETA)), ros.JHANKETA);
}

double J_Data(const RosData& ros, Long station, Long item, Integer set) {
  if (station < 1 || station >= Long(ros.SokData.size()) || set < 1 || set > 2) return 0;
  const SokRec& s = ros.SokData[size_t(station)];
  if (item < 0 || item >= Long(s.MENCHO.size())) return 0;
  const MenchoSide& side = s.MENCHO[size_t(item)].SIDE[size_t(set)];
  // Stroke 1 is element 1, so at least two elements are needed.
  if (side.STROKE.size() < 2) return 0;
  const QStringView y = side.STROKE[1].JUSIN.Y;
  return IsNumeric(y) ? Val(y) : 0;
}

bool IdoKouShown(const KouRec& k) { return k.IDOPJUN > 0 && k.SHU != ShuSlope && k.SHU != ShuBase; }
