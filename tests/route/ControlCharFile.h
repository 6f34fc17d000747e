#pragma once
// Route files written elsewhere with control characters in their texts, laid out where the
// reader parts them: it reads 64 KiB at a time and decodes each piece up to its last line feed.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

inline constexpr qsizetype kReadPiece = 1 << 16;

// The file's bytes with each marker "<09>" as the control character it names.
inline QByteArray WithControls(QByteArray bytes) {
  for (const char c : {'\x01', '\t', '\x1a', '\x1c', '\x7f'})
    bytes.replace(QByteArray("<") + QByteArray(1, c).toHex().toUpper() + ">", QByteArray(1, c));
  return bytes;
}

// A text as the reader reads it back: each marker a blank.
inline QString MarkersAsBlanks(QString text) {
  static const QRegularExpression marker(QStringLiteral("<[0-9A-F]{2}>"));
  return text.replace(marker, QStringLiteral(" "));
}

// The file's bytes with a section the reader does not know put in before the section of the
// line that holds mark, filled so that this line ends the first piece.
inline QByteArray EndFirstPieceAt(const QByteArray& file, const QByteArray& mark) {
  const qsizetype at = file.indexOf(mark);
  const qsizetype lineEnd = file.indexOf('\n', at) + 1;
  const qsizetype section = file.lastIndexOf("\r\n[", at) + 2;
  const qsizetype want = kReadPiece - lineEnd;
  QByteArray fill = "[PAD]\r\n";
  while (want - fill.size() > 104) fill += "P=" + QByteArray(94, 'x') + "\r\n";
  fill += "P=" + QByteArray(want - fill.size() - 4, 'x') + "\r\n";
  return file.first(section) + fill + file.sliced(section);
}
