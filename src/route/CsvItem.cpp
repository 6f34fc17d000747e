/*
 * Cuts comma fields out of a text by searching from one comma to the next, giving either a single
 * field or the leading ones as a list.
 */
#include "route/CsvItem.h"

QString GetCsvItem(const QString& text, int n) {
  if (n < 1) return QString();
  qsizetype start = 0;
  for (int i = 1; i < n; ++i) {
    qsizetype comma = text.indexOf(u',', start);
    if (comma < 0) return QString();
    start = comma + 1;
  }
  qsizetype end = text.indexOf(u',', start);
  return text.mid(start, end < 0 ? -1 : end - start);
}

QStringList SplitCsv(const QString& text, int n) {
  QStringList fields;
  qsizetype start = 0;
  for (int i = 1; i <= n; ++i) {
    qsizetype comma = text.indexOf(u',', start);
    if (comma >= 0) {
      fields.append(text.mid(start, comma - start));
      start = comma + 1;
    } else {
      // With n = 3, "a,b" gives a and b, while "a,b," gives a third, empty field.
      if (!text.isEmpty()) fields.append(text.mid(start));
      break;
    }
  }
  // Also covers n below 1, when the loop does not run.
  if (fields.isEmpty()) fields.append(QString());
  return fields;
}
