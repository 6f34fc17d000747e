/*
 * Labels the palette's function keys and finds each key's text by a linear search through the
 * registered prefixes, after ruling out the reserved keys.
 */
#include "entry/SkmPalet.h"

#include "route/common/Lookups.h"

Integer FunctionKeyCount() { return 12; }

bool PalReserved(Integer key) { return key == 1 || key == 2 || key == 10; }

QString PalKeyLabel(Integer key) {
  return (GetKbType() == u"AT" ? QStringLiteral("F") : QStringLiteral("f･")) + QString::number(key);
}

QString PalText(const RosData& ros, Integer key) {
  if (PalReserved(key)) return QStringLiteral("(ｼｽﾃﾑ予約)");
  // Prefixes start at element 1; the size test guards against SKMCNT exceeding the array.
  for (Integer i = 1; i <= ros.SKMCNT && std::size_t(i) < ros.SkmData.size(); ++i)
    if (ros.SkmData[std::size_t(i)].FUNC == key) return ros.SkmData[std::size_t(i)].SNAME;
  return QString();
}
