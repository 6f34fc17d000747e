/*
 * Turns the text of four settings keys into a rectangle, checking that each begins with a number
 * before Val converts it.
 */
#include "route/common/WinRect.h"

#include "route/RosValue.h"
#include "route/common/Format.h"
#include "route/common/Ini.h"

#include <limits>

double PlaceValue(QStringView text) {
  const QStringView t = text.trimmed();
  qsizetype i = !t.isEmpty() && (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
  if (i < t.size() && t[i] == u'.') ++i;
  // A digit must follow the optional sign and point: "-.5" passes with i at 2, while "-" and "inf"
  // give NaN.
  const bool number = i < t.size() && t[i] >= u'0' && t[i] <= u'9';
  if (!number || BeyondDouble(t)) return std::numeric_limits<double>::quiet_NaN();
  return Val(t);
}

TwipsRect ReadWinRect(const QString& file, const QString& section) {
  auto read = [&](const char* key) { return PlaceValue(GetIni(file, section, QLatin1String(key), QString())); };
  return {read("Top"), read("Left"), read("Height"), read("Width")};
}
