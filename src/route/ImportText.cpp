#include "route/ImportText.h"

#include "route/common/Format.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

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
  double v = VTrim(text).toDouble(&ok);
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
    sok.NAME2 = VTrim(text.mid(dot + 1));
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

std::optional<QByteArray> ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}
