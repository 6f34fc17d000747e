/*
 * Trims and splits station texts, reads a file whole and builds the list that ends a message; the
 * functions share no state.
 */
#include "route/ImportText.h"

#include "route/common/Format.h"

#include <QFile>

QString RTrimBlanks(const QString& text) {
  qsizetype e = text.size();
  while (e > 0 && text[e - 1] == u' ') --e;
  return text.left(e);
}

void SplitSokName(const QString& text, SokRec& sok) {
  // "NO.12.5" gives "NO." and "12.5": a later dot stays in NAME2.
  qsizetype dot = text.indexOf(u'.');
  if (dot < 0) {
    sok.NAME1 = text;
    sok.NAME2.clear();
  } else {
    sok.NAME1 = text.left(dot + 1);
    sok.NAME2 = VTrim(text.mid(dot + 1));
  }
}

std::optional<QByteArray> ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  // readAll hands back whatever it got before a failure, so the error state must tell a broken
  // read from a complete one.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

QString ListedLines(const QString& heading, const QStringList& lines, int shown) {
  if (lines.isEmpty()) return QString();
  QString text = QStringLiteral("\n\n") + heading;
  for (qsizetype i = 0; i < lines.size() && i < shown; ++i) text += QStringLiteral("\n  ") + lines[i];
  if (lines.size() > shown) text += QStringLiteral("\n  ほか %1 件").arg(lines.size() - shown);
  return text;
}
