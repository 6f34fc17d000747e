#include "route/ImportText.h"

#include <QRegularExpression>
#include <cmath>

QString TrimBlanks(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && text[b] == u' ') ++b;
  while (e > b && text[e - 1] == u' ') --e;
  return text.mid(b, e - b);
}

QString RTrimBlanks(const QString& text) {
  qsizetype e = text.size();
  while (e > 0 && text[e - 1] == u' ') --e;
  return text.left(e);
}

bool TextToNumber(const QString& text, double& value) {
  static const QRegularExpression number(
      QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)? *$"));
  if (!number.match(text).hasMatch()) return false;
  bool ok = false;
  double v = TrimBlanks(text).toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  value = v;
  return true;
}

void SplitSokName(const QString& text, SokRec& sok) {
  qsizetype dot = text.indexOf(u'.');
  if (dot < 0) {
    sok.NAME1 = text;
    sok.NAME2.clear();
  } else {
    sok.NAME1 = text.left(dot + 1);
    sok.NAME2 = TrimBlanks(text.mid(dot + 1));
  }
}

QString ListElementText(const QString& text) {
  QString out = text;
  out.replace(u',', QChar(0xFF0C));
  out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  out.replace(u'\r', u' ');
  out.replace(u'\n', u' ');
  return out;
}

QString NumberText(double value) {
  return QString::number(value, 'g', 15);
}
