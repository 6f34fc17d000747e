/*
 * Formats the sheet's figures, rate captions and class names, so that table and text file show
 * them alike.
 */
#include "sheets/accumulation/DskFigures.h"

#include "route/ImportText.h"
#include "route/common/Format.h"

QString DskNum(double v, Integer decimals) { return FmtNumR(v, 12, decimals).trimmed(); }

QString DskCut12(double v, Integer decimals) {
  const QString t = FmtNumR(v, 12, decimals);
  return t.startsWith(u' ') ? t.mid(1) : t;
}

QString DskRateText(const QString& ritu, bool rates) {
  const QString r = IsNumeric(ritu) ? FmtNum(Val(ritu), 2) : ritu;
  if (!rates || r.trimmed().isEmpty()) return {};
  return QStringLiteral("C= ") + r;
}

// A class number out of range, such as the 0 of a placeholder column, gives an empty name.
QString DskKubName(const RosData& ros, Long kub) {
  if (kub < 1 || kub >= Long(ros.KubData.size())) return {};
  return RTrimBlanks(ros.KubData[std::size_t(kub)].DKNAME);
}
