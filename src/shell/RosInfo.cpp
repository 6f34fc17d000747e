/*
 * Splits a stored date into its label parts and finds the memo line that the route file could not
 * give back.
 */
#include "shell/RosInfo.h"

#include <QStringList>

std::array<QString, 3> SplitDate(const QString& yyyymmdd) {
  if (yyyymmdd.isEmpty()) return {};
  return {yyyymmdd.left(4), yyyymmdd.mid(4, 2), yyyymmdd.right(2)};
}

int BadMemoLine(const QString& memo) {
  QString text = memo;
  // Pairs are replaced first; otherwise one CR LF would count as two breaks and shift the returned
  // index.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  const QStringList lines = text.split(u'\n');
  for (int i = 1; i < lines.size(); ++i) {
    QStringView line = lines[i];
    while (line.startsWith(u' ')) line = line.sliced(1);
    while (line.endsWith(u' ')) line.chop(1);
    if (lines[i].contains(u'=') || (line.startsWith(u'[') && line.endsWith(u']'))) return i;
  }
  return -1;
}
